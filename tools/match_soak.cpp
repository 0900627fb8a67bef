// Plays matches headless, with no input, and prints what happens each round: when each car went out
// and whether anyone had hit it, who won each match, the slowest frame; it stops with an error on a round
// that never ends, a computer car that stays stuck, a position that is not a number, or a match that ends
// without a winner.
//   match_soak [minutes of game time] [seed] [--human] [--mode <mode>] [--table <id>|all] [--matches <n>]
//   [--size 0|1|2] [--stuck-warn]
//   --human: player 1's car, never driven. --mode: one of ffa, teams, duel, king, soccer, soccer1, bomb,
//   race (a quick game without it). --table: the table played (the first unless given; a quick game moves
//   on to the next table after each match); "all": the next table after each match in any mode.
//   --size 0|1|2: the table size. --matches: stop after that many matches. --stuck-warn: a computer car
//   standing still for 10 s is told and counted instead of ending the soak. Every loose body of the table and
//   its hazards is checked for positions that are not numbers too. SOAK_HITS=1 also prints every hit.
//   SOAK_KEEP_GOING=1 counts stuck cars instead of stopping at the first, and prints each one with what
//   it touches and what its driver was doing, for finding where and why computer cars stop.
//   SOAK_TRACE=<car id> prints that car's position, football goal and inputs every 0.1 s of a round's first
//   30 s.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/ai_driver.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/modes/soccer_rules.h"
#include "game/match/quick_match.h"

namespace {

// What one computer car did while it stood (nearly) still.
struct SlowWatch {
    double since = 0;
    int reversals = 0;
    bool was_reversing = false;
    int grounded_steps = 0, steps = 0;
    bool reported = false;
};

const pf::AiDriver* driver_of(const pf::Car* c) {
    for (const auto& ch : c->children())
        if (auto* d = dynamic_cast<const pf::AiDriver*>(ch.get())) return d;
    return nullptr;
}

std::string table_name(const pf::Game& g) {
    return std::string(pf::table_at(g.setup().selected_table).id);
}

// Where a computer car has been lately: it makes no progress while it stays near one spot.
struct SpotWatch {
    eng::Vec3 anchor{0.0f};
    double since = 0;
    bool reported = false;
};
constexpr float SPOT_RADIUS = 1.5f;
constexpr double SPOT_TIME = 15.0;

void print_stuck(const char* what, const pf::Game& g, const pf::Arena& a, const pf::Car* c,
                 const SlowWatch& w, double in_round) {
    eng::Vec3 p = c->global_position();
    const eng::Mat3& b = c->global_transform().basis;
    eng::Vec3 fwd = -b[2];
    const pf::AiDriver* d = driver_of(c);
    // What the driver decided last, which the car carries out next.
    const pf::CarCommand cmd = d ? d->command() : c->current_command();
    std::printf(
        "%s table=%s car=%s t=%.1f pos=(%.2f %.2f %.2f) fwd=(%.2f %.2f) up_y=%.2f v=%.2f "
        "grounded=%d/%d reversals=%d steer=%.2f throttle=%.2f boost=%d sd=%d\n",
        what, table_name(g).c_str(), c->car_id.c_str(), in_round, p.x, p.y, p.z, fwd.x, fwd.z, b[1].y,
        glm::length(c->linear_velocity()), w.grounded_steps, w.steps, w.reversals, cmd.steer, cmd.throttle,
        cmd.boost, c->sudden_death);
    if (d) {
        const pf::Car* tg = d->target();
        std::printf("    driver stuck_time=%.2f reverse_time=%.2f target=%s", d->stuck_time(),
                    d->reverse_time(), tg ? tg->car_id.c_str() : "-");
        if (tg) {
            eng::Vec3 q = tg->global_position();
            std::printf(" at (%.2f %.2f %.2f) v=%.2f", q.x, q.y, q.z, glm::length(tg->linear_velocity()));
        }
        std::printf(" pickup=%d mode_goal=%d\n", d->goal_pickup() != nullptr, c->has_meta("mode_goal"));
    }
    for (const eng::ContactPoint& cp : c->get_contacts()) {
        const eng::Node* n = cp.collider;
        std::string name = n ? n->name() : "?";
        if (n && n->parent()) name = n->parent()->name() + "/" + name;
        eng::Vec3 local = glm::transpose(b) * (cp.position - p);
        std::printf("    touches %-24s at local (%.2f %.2f %.2f) normal (%.2f %.2f %.2f) impulse %.2f\n",
                    name.c_str(), local.x, local.y, local.z, cp.normal.x, cp.normal.y, cp.normal.z,
                    cp.impulse);
    }
    for (const pf::Car* o : a.cars)
        if (o != c && o->alive && glm::length(o->global_position() - p) < 3.5f) {
            eng::Vec3 q = o->global_position();
            std::printf("    near %s at (%.2f %.2f %.2f) v=%.2f alive=%d\n", o->car_id.c_str(), q.x, q.y, q.z,
                        glm::length(o->linear_velocity()), o->alive);
        }
}

bool finite(const eng::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The first body below `root` whose place or speed is not a number; nullptr when all are.
const eng::RigidBody3D* broken_body(const eng::Node& root) {
    const eng::RigidBody3D* bad = nullptr;
    root.visit_descendants(true, [&](eng::Node* n) {
        auto* b = dynamic_cast<eng::RigidBody3D*>(n);
        if (b && (!finite(b->global_position()) || !finite(b->linear_velocity()))) bad = b;
        return bad == nullptr;
    });
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    uint64_t seed = 7;
    bool human = false, all_tables = false, stuck_warn = false, bad = false;
    std::string mode;
    int table = 0, fixed_table = -1, size = 0;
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
            if (found) fixed_table = *found;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            size = std::clamp(std::atoi(argv[++i]), 0, int(pf::TABLE_SIZES.size()) - 1);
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
                     "[--size 0|1|2] [--stuck-warn]\n");
        return 2;
    }
    const bool keep_going = stuck_warn || std::getenv("SOAK_KEEP_GOING") != nullptr;
    // King of the table is one long round; a football match is one round of two minutes' play, the
    // golden goal and the pauses after goals; every other round is over in well under two minutes.
    const bool football = mode == "soccer" || mode == "soccer1";
    const double round_limit = mode == "king" ? 600.0
                               : football     ? pf::SOCCER_TIME + pf::soccer::GOLDEN_MAX + 30.0
                                              : 120.0;

    eng::SceneTree tree;
    pf::ArenaOptions options;
    options.computer_only = !human;
    options.seed = seed;
    pf::register_match_screens(tree, options);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("match_soak"))));
    tree.advance(1.0 / 60);
    game->seed_random(seed);
    game->setup().selected_table = table;
    game->settings().table_size_idx = size;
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
    int rounds = 0, matches = 0, falls_first_5s = 0, unforced = 0;
    double slowest_ms = 0, slowest_at = 0;
    std::map<const pf::Car*, SlowWatch> slow_since;
    int stuck_events = 0, trapped_events = 0;
    std::map<const pf::Car*, SpotWatch> spots;
    std::map<std::string, int> stuck_by_table;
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
        // Between matches the quick game moves on to the next table: one before the chosen one lands on it.
        const int n_tables = int(pf::TABLES.size());
        if (!a && fixed_table >= 0)
            game->setup().selected_table =
                game->setup().mode == "quick" ? (fixed_table + n_tables - 1) % n_tables : fixed_table;
        if (a && i % 60 == 0)
            if (const eng::RigidBody3D* bad = broken_body(*a)) {
                std::printf("FAIL: %s is not a number\n", bad->path().c_str());
                return 1;
            }
        if (a != arena) {
            arena = a;
            round_start = t;
            slow_since.clear();
            spots.clear();
            if (a) {
                ++rounds;
                if (!in_match) match_start = t;
                in_match = true;
                if (keep_going) std::printf("  r%d table %s\n", rounds, table_name(*game).c_str());
                if (fixed_table >= 0 && game->setup().selected_table != fixed_table) {
                    std::printf("FAIL: round %d is on table %d, not %d\n", rounds,
                                game->setup().selected_table, fixed_table);
                    return 1;
                }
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
                        const eng::Vec3 p = c->global_position();
                        std::printf("  r%d %-10s out at %5.1f s%s%s%s%s near (%.1f %.1f)\n", rounds,
                                    c->car_id.c_str(), at, c->is_player ? " (player)" : "",
                                    a->_sudden_death ? " [sudden death]" : "", pushed ? "" : " [by itself]",
                                    c->_in_pocket ? " [pocket]" : "", p.x, p.z);
                    });
                }
            } else {
                ++matches;
                in_match = false;
                if (game->match().match_winner.empty()) {
                    std::printf("FAIL: match %d ended without a winner\n", matches);
                    return 1;
                }
                wins[game->match().match_winner]++;
                std::printf("match %d on %s won by %s after %.1f s\n", matches,
                            std::string(pf::TABLES[game->setup().selected_table].id).c_str(),
                            game->match().match_winner.c_str(), t - match_start);
                // The stand-in victory screen starts the next match; a quick game moves on by itself.
                if (all_tables && game->setup().mode != "quick")
                    game->setup().selected_table =
                        (game->setup().selected_table + 1) % int(pf::TABLES.size());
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
        if (const char* who = std::getenv("SOAK_TRACE"); who && in_round < 30)
            for (pf::Car* c : a->cars)
                if (c->car_id == who && std::fmod(in_round, 0.1) < dt) {
                    eng::Vec3 p = c->global_position(), g = c->get_meta("mode_goal", eng::Vec3(0.0f)).as_vec3();
                    std::printf("    %5.1f %s pos=(%.2f %.2f) goal=(%.2f %.2f) steer=%.2f thr=%.2f ctl=%d\n",
                                in_round, who, p.x, p.z, g.x, g.z, c->steer_input, c->throttle_input,
                                c->controls_enabled);
                }
        for (pf::Car* c : a->cars) {
            eng::Vec3 p = c->global_position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                std::printf("FAIL: %s position is not a number\n", c->car_id.c_str());
                return 1;
            }
            if (!c->alive || !c->controls_enabled || c->is_player) {
                spots.erase(c);
                continue;
            }
            SpotWatch& spot = spots.try_emplace(c, SpotWatch{p, t}).first->second;
            if (glm::length(p - spot.anchor) > SPOT_RADIUS) {
                spot = SpotWatch{p, t};
            } else if (t - spot.since > SPOT_TIME && !spot.reported) {
                spot.reported = true;
                ++trapped_events;
                if (keep_going) print_stuck("TRAPPED", *game, *a, c, SlowWatch{}, in_round);
            }
            if (glm::length(c->linear_velocity()) < 0.3f) {
                SlowWatch& w = slow_since.try_emplace(c, SlowWatch{t}).first->second;
                const pf::AiDriver* d = driver_of(c);
                bool rev = d && d->reverse_time() > 0;
                if (rev && !w.was_reversing) ++w.reversals;
                w.was_reversing = rev;
                ++w.steps;
                w.grounded_steps += c->grounded();
                if (t - w.since > 10.0 && !w.reported) {
                    w.reported = true;
                    ++stuck_events;
                    ++stuck_by_table[table_name(*game)];
                    if (keep_going) {
                        print_stuck("STUCK", *game, *a, c, w, in_round);
                        continue;
                    }
                    std::printf("FAIL: %s stuck at (%.1f %.1f %.1f) for 10 s\n", c->car_id.c_str(), p.x, p.y,
                                p.z);
                    print_stuck("STUCK", *game, *a, c, w, in_round);
                    return 1;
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
    std::printf("slowest frame (game logic only): %.1f ms at %.1f s\n", slowest_ms, slowest_at);
    for (const auto& [id, n] : wins) std::printf("  %s won %d\n", id.c_str(), n);
    std::printf("%d stuck events (still for 10 s), %d trapped (within %.1f m for %.0f s)\n", stuck_events,
                trapped_events, SPOT_RADIUS, SPOT_TIME);
    for (const auto& [id, n] : stuck_by_table) std::printf("  stuck on %s: %d\n", id.c_str(), n);
    return stuck_events && !stuck_warn ? 1 : 0;
}
