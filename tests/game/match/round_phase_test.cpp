// The phases a round moves through: the timeline's own rules, and the match scene walking through them
// from the countdown to the change of screen in each way a round can end.
#include "game/match/round_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/match/modes/round_rules.h"
#include "game/match/quick_match.h"
#include "match_fixture.h"

using pf::Arena;
using pf::Car;
using pf::RoundPhase;
using pf::RoundTimeline;
using pf::test::MatchWorld;

// enter() refuses the current phase and any earlier one, and a refusal leaves the clock alone.
// Skipping ahead is allowed, as from Countdown to Decided and from Decided to Ended.
TEST(RoundTimeline, OnlyMovesForwardAndRestartsItsClock) {
    RoundTimeline t;
    EXPECT_EQ(t.phase(), RoundPhase::Countdown);
    t.advance(1.0);
    EXPECT_FALSE(t.enter(RoundPhase::Countdown));
    EXPECT_DOUBLE_EQ(t.time_in_phase(), 1.0);
    EXPECT_TRUE(t.enter(RoundPhase::Decided));  // a round can be decided before "GO!"
    EXPECT_DOUBLE_EQ(t.time_in_phase(), 0.0);
    EXPECT_FALSE(t.enter(RoundPhase::Play));
    EXPECT_EQ(t.phase(), RoundPhase::Decided);
    EXPECT_TRUE(t.enter(RoundPhase::Ended));
    EXPECT_FALSE(t.enter(RoundPhase::Waiting));
}

// reached() is true only for the advance that crosses the moment, so a caller can act on it
// without a flag of its own. A single frame of 5 s still reports the moment at 2.4 s, once, with
// the clock at 5.
TEST(RoundTimeline, EachMomentIsReachedByExactlyOneAdvance) {
    struct Case {
        const char* name;
        double frame;
        double moment;
    };
    const Case cases[] = {
        {"sixty frames a second", 1.0 / 60, 3.05},
        {"slow motion frames", 0.3 / 60, 0.6},
        {"one long frame", 5.0, 2.4},
        {"frame landing on the moment", 0.05, 1.1},
    };
    for (const Case& c : cases) {
        RoundTimeline t;
        t.enter(RoundPhase::Decided);
        int hits = 0;
        double at = 0;
        // Running a full second past the moment would expose a second hit. The cap of 4000 ends
        // the loop if the clock should stand still.
        for (int i = 0; i < 4000 && t.time_in_phase() < c.moment + 1.0; ++i) {
            t.advance(c.frame);
            if (t.reached(c.moment)) {
                ++hits;
                at = t.time_in_phase();
            }
        }
        EXPECT_EQ(hits, 1) << c.name;
        // The small margin absorbs rounding: adding 0.05 over and over need not land exactly on
        // 1.1.
        EXPECT_GE(at + 1e-9, c.moment) << c.name;
        EXPECT_LT(at, c.moment + c.frame + 1e-9) << c.name;
    }
}

namespace {

// The phases a scene enters, with the frame time of each.
struct PhaseLog {
    // The list starts with Countdown because the scene is already in that phase when the log
    // connects and will not announce it again.
    std::vector<RoundPhase> seen{RoundPhase::Countdown};
    std::vector<double> at{0.0};
    double t = 0;
    // The handler keeps a pointer to this log, so the log must not be copied, moved or destroyed
    // while the scene can still enter phases.
    explicit PhaseLog(Arena* a) {
        a->round_phase_entered.connect([this](RoundPhase p) {
            seen.push_back(p);
            at.push_back(t);
        });
    }
    // Gives the time of the first entry, or -1 for a phase that was never entered.
    double when(RoundPhase p) const {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == p) return at[i];
        return -1;
    }
};

// Steps frame by frame while the same scene stands.
void run_round(MatchWorld& w, Arena* a, PhaseLog& log, double limit, const std::function<void()>& each) {
    // The scene is compared by address only, so the loop stays valid when the old scene is gone.
    // The limit stops it if the round never ends.
    while (w.arena() == a && log.t < limit) {
        each();
        w.run.step(1);
        // The time is added after the step, so a phase entered during a step is logged with the
        // time at which that step began. The checks allow two frames for this.
        log.t += 1.0 / 60;
    }
}

// Standing cars cannot drive off the table and decide the round before the case does.
void freeze(Arena* a) {
    for (Car* c : a->cars) c->set_physics_process(false);
}

}  // namespace

// The ways of ending differ only in how the decision is made and how long the score waits; the
// order of phases is the same. A controller that ends its own match goes from Decided to Waiting
// without a delay.
TEST(RoundPhases, TheSceneWalksFromCountdownToTheNextScreen) {
    const std::vector<RoundPhase> full{RoundPhase::Countdown, RoundPhase::Play, RoundPhase::Decided,
                                       RoundPhase::Waiting, RoundPhase::Ended};
    struct Case {
        const char* name;
        const char* multi_mode;  // "" a quick game
        std::function<void(Arena*)> decide;
        std::vector<RoundPhase> phases;
        double decided_to_waiting;  // seconds from the decision to the score
    };
    const Case cases[] = {
        {"last car standing", "",
         [](Arena* a) {
             // All the cars are marked out first and reported by one call, so the scene sees a
             // finished round at once instead of one loss after another.
             for (size_t i = 1; i < a->cars.size(); ++i) a->cars[i]->alive = false;
             a->_on_car_eliminated(a->cars[1]);
         },
         full, Arena::WAIT_BEFORE_SCORE},
        {"last team standing", "teams",
         [](Arena* a) {
             for (Car* c : a->cars)
                 if (c->team == 1) c->alive = false;
             a->_on_car_eliminated(a->cars.back());
         },
         full, Arena::WAIT_BEFORE_SCORE},
        {"a controller that ends its match", "",
         [](Arena* a) {
             // This goes past the usual end of a round and straight to what follows it, which is
             // why no time is expected before Waiting.
             a->_round_over = true;
             a->_after_match_or_next_round();
         },
         full, 0.0},
    };
    for (const Case& c : cases) {
        MatchWorld w(pf::ArenaOptions{true, 77});
        w.game->settings().slowmo_enabled = false;  // the waits below are told in frame time
        if (*c.multi_mode) {
            pf::start_mode_match(*w.game, c.multi_mode);
            // One frame lets the change of screen happen, so that w.arena() gives the new scene.
            w.run.step(1);
        } else {
            w.start();
        }
        Arena* a = w.arena();
        ASSERT_NE(a, nullptr) << c.name;
        freeze(a);
        PhaseLog log(a);
        bool decided = false;
        run_round(w, a, log, 10.0, [&] {
            // 3.5 s is safely after "GO!", and the flag makes the decision fall once only.
            if (!decided && a->phase() == RoundPhase::Play && log.t > 3.5) {
                c.decide(a);
                decided = true;
            }
        });
        EXPECT_EQ(log.seen, c.phases) << c.name;
        // The countdown is one first wait and three steps, and Play begins at the end of the
        // third.
        EXPECT_NEAR(log.when(RoundPhase::Play), Arena::COUNTDOWN_FIRST + 3 * Arena::COUNTDOWN_STEP, 2.0 / 60)
            << c.name;
        EXPECT_NEAR(log.when(RoundPhase::Waiting) - log.when(RoundPhase::Decided), c.decided_to_waiting,
                    2.0 / 60)
            << c.name;
        EXPECT_NEAR(log.when(RoundPhase::Ended) - log.when(RoundPhase::Waiting), Arena::WAIT_BEFORE_NEXT,
                    2.0 / 60)
            << c.name;
        EXPECT_NE(w.arena(), a) << c.name << ": a new round's scene";
    }
}

// The tree stays paused throughout. 3.1 s reach Play, 0.7 s more reach Waiting with the score
// given, and another 2.5 s bring the next round's scene.
TEST(RoundPhases, PausingDoesNotHoldTheCountdownOrTheWaitsAfterARound) {
    MatchWorld w(pf::ArenaOptions{true, 78});
    w.start();
    Arena* a = w.arena();
    w.run.tree.paused = true;
    w.run.step_seconds(3.1);
    EXPECT_EQ(a->phase(), RoundPhase::Play);
    a->_end_round(a->cars[0]);
    EXPECT_EQ(a->phase(), RoundPhase::Decided);
    w.run.step_seconds(0.7);
    EXPECT_EQ(a->phase(), RoundPhase::Waiting);
    EXPECT_EQ(w.game->match().scores[a->cars[0]->car_id], 1);
    w.run.step_seconds(2.5);
    // From here on a serves only as an address to compare with, as its scene has been replaced.
    EXPECT_NE(w.arena(), a);
    EXPECT_EQ(w.game->match().round_number, 2);
}

// The round is decided at 1.5 s and watched until 3.2 s, past the point where "GO!" would have
// come. Ending it with no winner gives the banner for a draw.
TEST(RoundPhases, ARoundDecidedDuringTheCountdownNeverSaysGo) {
    MatchWorld w(pf::ArenaOptions{true, 79});
    w.start();
    Arena* a = w.arena();
    w.run.step_seconds(1.5);
    a->_end_round(nullptr);
    w.run.step_seconds(1.7);
    for (Car* c : a->cars) EXPECT_FALSE(c->controls_enabled);
    EXPECT_EQ(std::count(a->banners().begin(), a->banners().end(), "GO!"), 0);
    EXPECT_EQ(a->banners().back(), "GELIJKSPEL!");
}

// The first call settles the round. The second comes before the score is given, yet it neither
// adds a point nor changes the winner.
TEST(RoundPhases, ARoundIsScoredOnce) {
    MatchWorld w(pf::ArenaOptions{true, 80});
    w.start();
    Arena* a = w.arena();
    w.run.step_seconds(3.2);
    a->_end_round(a->cars[0]);
    a->_end_round(a->cars[1]);
    w.run.step_seconds(0.7);
    EXPECT_EQ(w.game->match().scores[a->cars[0]->car_id], 1);
    EXPECT_EQ(w.game->match().scores[a->cars[1]->car_id], 0);
}

// Of these modes only king brings cars back by its rules, and it alone has neither sudden death
// nor slow motion. "soccer1" shares the rules of "soccer". Race answers false to respawns_cars
// although fallen cars do return in a race, so that flag alone does not tell whether a car can
// come back.
TEST(RoundRules, EachModePicksItsRulesOnce) {
    struct Case {
        const char* mode;
        const char* multi_mode;
        const char* rules;
        bool sudden_death, slow_motion, respawns;
    };
    const Case cases[] = {
        {"quick", "ffa", "ffa", true, true, false},       {"tournament", "ffa", "ffa", true, true, false},
        {"multi", "ffa", "ffa", true, true, false},       {"multi", "teams", "teams", true, true, false},
        {"multi", "duel", "duel", true, true, false},     {"multi", "king", "king", false, false, true},
        {"multi", "bomb", "bomb", true, true, false},     {"multi", "race", "race", true, true, false},
        {"multi", "soccer", "soccer", true, true, false}, {"multi", "soccer1", "soccer", true, true, false},
    };
    for (const Case& c : cases) {
        // A new game for each row keeps the setup of one case from leaking into the next.
        pf::Game g;
        g.setup().mode = c.mode;
        g.setup().multi_mode = c.multi_mode;
        auto rules = pf::make_round_rules(g.setup());
        const std::string name = std::string(c.mode) + "/" + c.multi_mode;
        EXPECT_EQ(rules->id(), c.rules) << name;
        EXPECT_EQ(rules->has_sudden_death(), c.sudden_death) << name;
        EXPECT_EQ(rules->has_slow_motion(), c.slow_motion) << name;
        EXPECT_EQ(rules->respawns_cars(), c.respawns) << name;
    }
}
