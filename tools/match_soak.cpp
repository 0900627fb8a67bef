// Plays quick matches headless, with no input, and prints what happens each round: when each car went out
// and whether anyone had hit it, who won each match, the slowest frame; it stops with an error on a round
// that never ends, a computer car that stays stuck, or a position that is not a number.
//   match_soak [minutes of game time] [seed] [--human] [--table <id>] [--size 0|1|2]
//   (--human: player 1's car, never driven; --table: every match on that table, and every loose body of the
//   table and its hazards is checked for positions that are not numbers too)
//   SOAK_HITS=1 also prints every hit.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/quick_match.h"

namespace {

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
    std::vector<std::string> args;
    int table = -1;
    int size = 0;
    bool human = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--human") == 0) {
            human = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            size = std::clamp(std::atoi(argv[++i]), 0, int(pf::TABLE_SIZES.size()) - 1);
        } else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
            const std::string id = argv[++i];
            auto it =
                std::find_if(pf::TABLES.begin(), pf::TABLES.end(), [&](const auto& t) { return t.id == id; });
            if (it == pf::TABLES.end()) {
                std::fprintf(stderr, "unknown table %s\n", id.c_str());
                return 2;
            }
            table = int(it - pf::TABLES.begin());
        } else {
            args.emplace_back(argv[i]);
        }
    }
    double minutes = args.size() > 0 ? std::atof(args[0].c_str()) : 10.0;
    uint64_t seed = args.size() > 1 ? std::strtoull(args[1].c_str(), nullptr, 10) : 7;
    if (!(minutes > 0 && minutes < 1000)) {
        std::fprintf(stderr, "usage: match_soak [minutes] [seed] [--human] [--table <id>]\n");
        return 2;
    }

    eng::SceneTree tree;
    pf::ArenaOptions options;
    options.computer_only = !human;
    options.seed = seed;
    pf::register_match_screens(tree, options);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("match_soak"))));
    tree.advance(1.0 / 60);
    game->seed_random(seed);
    if (table >= 0) game->selected_table = table;
    game->table_size_idx = size;
    pf::start_quick_match(*game);

    const double dt = 1.0 / 60;
    const long frames = long(minutes * 60 * 60);
    pf::Arena* arena = nullptr;
    double round_start = 0, t = 0, longest = 0;
    int rounds = 0, matches = 0, falls_first_5s = 0, unforced = 0;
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
        // Between matches the quick game moves on to the next table: one before the chosen one lands on it.
        const int n_tables = int(pf::TABLES.size());
        if (!a && table >= 0) game->selected_table = (table + n_tables - 1) % n_tables;
        if (a && table >= 0 && i % 60 == 0)
            if (const eng::RigidBody3D* bad = broken_body(*a)) {
                std::printf("FAIL: %s is not a number\n", bad->path().c_str());
                return 1;
            }
        if (a != arena) {
            arena = a;
            round_start = t;
            slow_since.clear();
            if (a) {
                ++rounds;
                if (table >= 0 && game->selected_table != table) {
                    std::printf("FAIL: round %d is on table %d, not %d\n", rounds, game->selected_table,
                                table);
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
                        std::printf("  r%d %-10s out at %5.1f s%s%s%s\n", rounds, c->car_id.c_str(), at,
                                    c->is_player ? " (player)" : "",
                                    a->_sudden_death ? " [sudden death]" : "", pushed ? "" : " [by itself]");
                    });
                }
            } else {
                ++matches;
                if (!game->match_winner.empty()) wins[game->match_winner]++;
                std::printf("match %d won by %s\n", matches, game->match_winner.c_str());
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
        if (in_round > 120) {
            std::printf("FAIL: round %d still running after 120 s\n", rounds);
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
                    std::printf("FAIL: %s stuck at (%.1f %.1f %.1f) for 10 s\n", c->car_id.c_str(), p.x, p.y,
                                p.z);
                    return 1;
                }
            } else {
                slow_since.erase(c);
            }
        }
    }
    std::printf(
        "%.0f min: %d rounds, %d matches, longest round %.1f s, %d falls in the first 5 s of a round, "
        "%d with no hit in the 3 s before\n",
        minutes, rounds, matches, longest, falls_first_5s, unforced);
    std::printf("slowest frame (game logic only): %.1f ms at %.1f s\n", slowest_ms, slowest_at);
    for (const auto& [id, n] : wins) std::printf("  %s won %d\n", id.c_str(), n);
    return 0;
}
