// Plays matches headless, with no input, and prints what happens each round: when each car went out
// and whether anyone had hit it, who won each match, the slowest frame; it stops with an error on a round
// that never ends, a computer car that stays stuck, a position that is not a number, or a match that ends
// without a winner.
//   match_soak [minutes of game time] [seed] [--human] [--mode <mode>] [--table <id>|all] [--matches <n>]
//   --human: player 1's car, never driven. --mode: one of ffa, teams, duel, king, soccer, soccer1, bomb,
//   race (a quick game without it). --table: the table played (the first unless given; a quick game moves
//   on to the next table after each match); "all": the next table after each match in any mode.
//   --matches: stop after that many matches. --stuck-warn: a computer car standing still for 10 s is
//   told and counted instead of ending the soak.
//   SOAK_HITS=1 also prints every hit.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/ai_driver.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/quick_match.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    uint64_t seed = 7;
    bool human = false, all_tables = false, stuck_warn = false, bad = false;
    std::string mode;
    int table = 0;
    long max_matches = 0;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--human") == 0) {
            human = true;
        } else if (std::strcmp(argv[i], "--stuck-warn") == 0) {
            stuck_warn = true;
        } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            mode = argv[++i];
            bad = bad || !pf::is_match_mode(mode);
        } else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
            std::string id = argv[++i];
            all_tables = id == "all";
            std::optional<int> found = pf::table_index(id);
            bad = bad || (!found && !all_tables);
            table = found.value_or(0);
        } else if (std::strcmp(argv[i], "--matches") == 0 && i + 1 < argc) {
            max_matches = std::atol(argv[++i]);
            bad = bad || max_matches <= 0;
        } else if (positional == 0) {
            minutes = std::atof(argv[i]);
            ++positional;
        } else if (positional == 1) {
            seed = std::strtoull(argv[i], nullptr, 10);
            ++positional;
        } else {
            bad = true;
        }
    }
    if (bad || !(minutes > 0 && minutes < 1000)) {
        std::fprintf(stderr,
                     "usage: match_soak [minutes] [seed] [--human] [--mode m] [--table id|all] [--matches n] "
                     "[--stuck-warn]\n");
        return 2;
    }
    // King of the table is one long round; every other round is over in well under two minutes.
    const double round_limit = mode == "king" ? 600.0 : 120.0;

    eng::SceneTree tree;
    pf::ArenaOptions options;
    options.computer_only = !human;
    options.seed = seed;
    pf::register_match_screens(tree, options);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("match_soak"))));
    tree.advance(1.0 / 60);
    game->seed_random(seed);
    game->selected_table = table;
    if (mode.empty())
        pf::start_quick_match(*game);
    else
        pf::start_mode_match(*game, mode);
    auto wall_start = std::chrono::steady_clock::now();

    const double dt = 1.0 / 60;
    const long frames = long(minutes * 60 * 60);
    pf::Arena* arena = nullptr;
    double round_start = 0, match_start = 0, t = 0, longest = 0;
    bool in_match = false;
    int rounds = 0, matches = 0, falls_first_5s = 0, unforced = 0, stuck_cars = 0;
    double slowest_ms = 0, slowest_at = 0;
    std::map<const pf::Car*, double> slow_since;
    std::map<std::string, int> wins;
    for (long i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        tree.advance(dt);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms > slowest_ms) {
            slowest_ms = ms;
            slowest_at = t;
        }
        t += dt;
        auto* a = dynamic_cast<pf::Arena*>(tree.current_screen());
        if (a != arena) {
            arena = a;
            round_start = t;
            slow_since.clear();
            if (a) {
                ++rounds;
                if (!in_match) match_start = t;
                in_match = true;
                for (pf::Car* c : a->cars) {
                    if (std::getenv("SOAK_HITS"))
                        c->hit.connect(a, [&, a](pf::Car* by, pf::Car* o, double strength) {
                            eng::Vec3 p = o->global_position();
                            std::printf("    %5.2f s %s hits %s strength %.1f at (%.1f %.1f) v_after=%.1f\n",
                                        t - round_start, by->car_id.c_str(), o->car_id.c_str(), strength, p.x,
                                        p.z, glm::length(o->linear_velocity()));
                        });
                    c->eliminated.connect(a, [&, a, c](pf::Car*) {
                        double at = t - round_start;
                        if (at < 3.05 + 5.0) ++falls_first_5s;
                        pf::Car* by = c->last_hit_by();
                        bool pushed = by && tree.monotonic_seconds() - c->last_hit_time < 3.0;
                        if (!pushed) ++unforced;
                        std::printf("  r%d %-10s out at %5.1f s%s%s%s\n", rounds, c->car_id.c_str(), at,
                                    c->is_player ? " (player)" : "",
                                    a->_sudden_death ? " [sudden death]" : "", pushed ? "" : " [by itself]");
                    });
                }
            } else {
                ++matches;
                in_match = false;
                if (game->match_winner.empty()) {
                    std::printf("FAIL: match %d ended without a winner\n", matches);
                    return 1;
                }
                wins[game->match_winner]++;
                std::printf("match %d on %s won by %s after %.1f s\n", matches,
                            std::string(pf::TABLES[game->selected_table].id).c_str(),
                            game->match_winner.c_str(), t - match_start);
                // The stand-in victory screen starts the next match; a quick game moves on by itself.
                if (all_tables && game->mode != "quick")
                    game->selected_table = (game->selected_table + 1) % int(pf::TABLES.size());
                if (max_matches > 0 && matches >= max_matches) break;
            }
        }
        if (!a) continue;
        double in_round = t - round_start;
        longest = std::max(longest, in_round);
        if (in_round > 50 && std::fmod(in_round, 10.0) < dt) {
            std::printf("  r%d at %.0f s:\n", rounds, in_round);
            for (pf::Car* c : a->cars) {
                if (!c->alive) continue;
                eng::Vec3 p = c->global_position();
                eng::Vec3 up = c->global_transform().basis[1];
                std::printf("    %-10s ctl=%d pos=(%.2f %.2f %.2f) up_y=%.2f v=%.2f grounded=%d\n",
                            c->car_id.c_str(), c->controls_enabled, p.x, p.y, p.z, up.y,
                            glm::length(c->linear_velocity()), c->grounded());
            }
        }
        if (in_round > round_limit) {
            std::printf("FAIL: round %d still running after %.0f s\n", rounds, round_limit);
            for (pf::Car* c : a->cars) {
                eng::Vec3 p = c->global_position();
                std::printf("  %-10s alive=%d ctl=%d pos=(%.1f %.1f %.1f) v=%.2f\n", c->car_id.c_str(),
                            c->alive, c->controls_enabled, p.x, p.y, p.z, glm::length(c->linear_velocity()));
            }
            return 1;
        }
        for (pf::Car* c : a->cars) {
            eng::Vec3 p = c->global_position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                std::printf("FAIL: %s position is not a number\n", c->car_id.c_str());
                return 1;
            }
            if (!c->alive || !c->controls_enabled || c->is_player) continue;
            if (glm::length(c->linear_velocity()) < 0.3f) {
                double& since = slow_since.try_emplace(c, t).first->second;
                if (t - since > 10.0) {
                    std::printf("%s: %s stuck at (%.1f %.1f %.1f) for 10 s\n", stuck_warn ? "STUCK" : "FAIL",
                                c->car_id.c_str(), p.x, p.y, p.z);
                    auto* ai = dynamic_cast<pf::AiDriver*>(c->find_child("AiDriver", false));
                    std::printf(
                        "  steer %.2f throttle %.2f boost %d; driver: stuck %.2f s, reversing %.2f s\n",
                        c->steer_input, c->throttle_input, c->boost_input, ai ? ai->stuck_time() : -1.0,
                        ai ? ai->reverse_time() : -1.0);
                    for (eng::Node* n : c->colliding_bodies())
                        std::printf("  touching %s\n", n->name().c_str());
                    if (!stuck_warn) return 1;
                    ++stuck_cars;
                    since = t;  // told again after ten more seconds
                }
            } else {
                slow_since.erase(c);
            }
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf(
        "%.1f min of game time in %.1f s: %d rounds, %d matches, longest round %.1f s, %d falls in the first "
        "5 s "
        "of a round, %d with no hit in the 3 s before\n",
        t / 60.0, wall, rounds, matches, longest, falls_first_5s, unforced);
    if (stuck_warn) std::printf("%d times a computer car stood still for 10 s\n", stuck_cars);
    std::printf("slowest frame (game logic only): %.1f ms at %.1f s\n", slowest_ms, slowest_at);
    for (const auto& [id, n] : wins) std::printf("  %s won %d\n", id.c_str(), n);
    return 0;
}
