// Plays the special modes (bomb, race, football) to their end headless, four computer cars (two in the
// one-against-one football), on every table for several seeds, and checks each match: it must end with
// a winner, no round may hang, no car or ball may leave the numbers.
//   mode_soak [seeds per table] [--sizes] [mode ...]   (modes: bomb race soccer soccer1; all by default;
//   --sizes plays every table at each of its three sizes)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/modes/mode_base.h"
#include "game/match/modes/soccer_mode.h"
#include "game/match/quick_match.h"

namespace {

// Plays whole matches in a scene tree without drawing and turns what goes wrong into a failing
// exit code. main walks the modes, tables, sizes and seeds and calls play for each combination;
// play builds a fresh tree and game, steps them by fixed sixtieths of a second and returns a
// Result at the first verdict. The current screen steers the checks: a new Arena means a new
// round, and no Arena after one means that the match is over. Limits count simulated seconds, so a
// slow machine does not change a result.
bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ok starts false and is set only once a match has ended, so an early return needs to fill in
// nothing but failure.
struct Result {
    bool ok = false;
    int rounds = 0;
    double game_seconds = 0;
    std::string winner;
    std::string failure;
};

Result play(const std::string& mode, int table, int size, uint64_t seed) {
    Result r;
    eng::SceneTree tree;
    pf::ArenaOptions options;
    options.computer_only = true;
    options.seed = seed;
    pf::register_match_screens(tree, options);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("mode_soak"))));
    tree.advance(1.0 / 60);
    game->seed_random(seed);
    game->setup().mode = "multi";
    game->setup().multi_mode = mode;
    game->setup().selected_table = table;
    game->settings().table_size_idx = size;
    game->reset_match();
    game->goto_screen(pf::Arena::SCREEN);

    const double dt = 1.0 / 60;
    // Seconds of game time one round may take, counted from the frame in which its Arena first
    // shows up.
    const double round_limit = mode == "bomb" ? 150.0 : 330.0;
    pf::Arena* arena = nullptr;
    double round_start = 0;
    // Caps the whole match at 108000 frames, which is 1800 s. This catches a match whose rounds
    // each end in time but which never finishes, and one that never opens an Arena.
    for (long frame = 0; frame < long(60 * 60 * 30); ++frame) {
        tree.advance(dt);
        r.game_seconds += dt;
        auto* a = dynamic_cast<pf::Arena*>(tree.current_screen());
        // Both pointers are null before the first round, so the frames until then are not taken
        // for the end of the match.
        if (a != arena) {
            arena = a;
            round_start = r.game_seconds;
            if (a) {
                ++r.rounds;
            } else {
                r.winner = game->match().match_winner;
                // rfind from position 0 is a prefix test, so it holds for both soccer and soccer1.
                if (mode.rfind("soccer", 0) == 0)
                    r.winner += " (" + std::to_string(game->match().team_scores[0]) + ":" +
                                std::to_string(game->match().team_scores[1]) + ")";
                r.ok = !r.winner.empty();
                if (!r.ok) r.failure = "the match ended without a winner";
                // A winner alone is not enough in a race: the results must list all four cars.
                if (mode == "race" && game->match().race_results.size() != 4) {
                    r.ok = false;
                    r.failure =
                        "race results list " + std::to_string(game->match().race_results.size()) + " cars";
                }
                // Football is won by a team, so a negative team number fails the match whatever
                // the winner text says.
                if (mode.rfind("soccer", 0) == 0 && game->match().match_winner_team < 0) {
                    r.ok = false;
                    r.failure = "no winning team";
                }
                return r;
            }
        }
        // Reached without an Arena only before the first round; later a missing one has already
        // returned above.
        if (!a) continue;
        if (r.game_seconds - round_start > round_limit) {
            r.failure = "round " + std::to_string(r.rounds) + " still running after " +
                        std::to_string(int(round_limit)) + " s";
            // Prints where each car stands and whether it can drive, to show what kept the round
            // from ending.
            for (pf::Car* c : a->cars) {
                eng::Vec3 p = c->global_position();
                std::printf("    %-10s alive=%d ctl=%d pos=(%.1f %.1f %.1f)\n", c->car_id.c_str(), c->alive,
                            c->controls_enabled, p.x, p.y, p.z);
            }
            return r;
        }
        for (pf::Car* c : a->cars)
            if (!finite(c->global_position()) || !finite(c->linear_velocity())) {
                r.failure = c->car_id + " is not a number";
                return r;
            }
        // The cast gives null in the other modes, and the ball may be absent, so both are tested
        // before the position is read.
        if (auto* s = dynamic_cast<pf::SoccerMode*>(a->mode_ctrl);
            s && s->ball && !finite(s->ball->global_position())) {
            r.failure = "the ball is not a number";
            return r;
        }
    }
    r.failure = "no end after 30 minutes";
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // When arguments are given, the seed count must come first: atoi turns a word into 0, which
    // the range check below rejects with exit code 2.
    int seeds = argc > 1 ? std::atoi(argv[1]) : 2;
    std::vector<std::string> modes;
    bool sizes = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--sizes")
            sizes = true;
        else
            modes.emplace_back(argv[i]);
    }
    if (modes.empty()) modes = {"bomb", "race", "soccer", "soccer1"};
    if (seeds < 1 || seeds > 100) {
        std::fprintf(stderr, "usage: mode_soak [seeds per table] [mode ...]\n");
        return 2;
    }
    int failures = 0;
    for (const std::string& mode : modes) {
        int matches = 0;
        double total = 0, longest = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int table = 0; table < int(pf::TABLES.size()); ++table)
            for (int size = 0; size < (sizes ? 3 : 1); ++size)
                for (int s = 1; s <= seeds; ++s) {
                    // Table, size and seed number fix the random seed, so a failing match can be
                    // played again. Table 2, size 1, seed 3 gives 23757 + 2 + 101 = 23860.
                    Result r =
                        play(mode, table, size, uint64_t(s) * 7919 + uint64_t(table) + uint64_t(size) * 101);
                    ++matches;
                    total += r.game_seconds;
                    longest = std::max(longest, r.game_seconds);
                    std::printf("%-8s %-10s size %d seed %d: %s%s, %d rounds, %.0f s of game\n", mode.c_str(),
                                std::string(pf::TABLES[size_t(table)].id).c_str(), size, s,
                                r.ok ? "won by " : "FAIL: ", r.ok ? r.winner.c_str() : r.failure.c_str(),
                                r.rounds, r.game_seconds);
                    if (!r.ok) ++failures;
                }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("== %s: %d matches, %.0f s of game in all (longest %.0f s), %.0f s wall\n", mode.c_str(),
                    matches, total, longest, wall);
    }
    std::printf("%d failures\n", failures);
    return failures ? 1 : 0;
}
