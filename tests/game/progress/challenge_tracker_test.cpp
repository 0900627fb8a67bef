// The challenge tracker in real challenge rounds: what counts as a knockout or a pocket, when the goal is
// reached, which failure ends an attempt, how stars are judged, stored and rewarded, and the way on to the
// result screen.
#include "game/progress/challenge_tracker.h"

#include <gtest/gtest.h>

#include "engine/physics/animatable_body_3d.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/match/hud.h"
#include "game/world/hazards/vise.h"
#include "tracker_fixture.h"

namespace pf::test {
namespace {

// Keeps the order of the list, so comparing the result with a literal checks how many conditions
// were judged as well as which of them were met.
std::vector<bool> oks(const eng::Array& list) {
    std::vector<bool> out;
    for (const eng::Variant& v : list) out.push_back(v.as_dict().get_bool("ok"));
    return out;
}

// The last opponent leaving the table ends the round as a win. Three stars come from one for the
// goal plus one for each of the two star conditions.
TEST(ChallengeTracker, ThirdKnockoutEndsTheRoundAndReachesTheGoal) {
    TrackerWorld t;
    t.play("drie_in_een");
    EXPECT_EQ(t.arena()->banners().front(), "DRIE IN ÉÉN KLAP") << "the title opens the round";
    // The second argument is how many seconds ago the player hit the car. 0.5 lies well inside the
    // knockout window, so each push counts.
    for (int k = 0; k < 3; ++k) t.out(t.opponent(k), 0.5);
    t.w.run.step(2);
    ChallengeTracker* tr = t.tracker();
    EXPECT_EQ(tr->kos, 3);
    EXPECT_TRUE(tr->goal_done);
    EXPECT_TRUE(tr->finished);
    EXPECT_TRUE(t.result().get_bool("success"));
    // The reason is filled for failures and stays empty on success.
    EXPECT_EQ(t.result().get_string("reason"), "");
    EXPECT_EQ(t.result().get_int("stars"), 3);
    // The best count is written to the record as part of ending the round. An id that was not
    // stored would read as 0 here, because operator[] inserts a default.
    EXPECT_EQ(t.game().record().challenge_stars["drie_in_een"], 3);
}

// Pins two separate time windows after a hit by the player: a knockout counts at 2.9 s but not at
// 3.1 s, a pocket still at 4.0 s but not at 4.6 s.
TEST(ChallengeTracker, WhatCountsAsAKnockoutOrAPocket) {
    struct Case {
        const char* name;
        double hit_age;  // < 0: never hit by the player
        bool pocket;
        int kos, pockets;
    };
    // The windows are judged independently. A pocket at 2.0 s raises both counters, one at 4.0 s
    // raises pockets alone, and one at 4.6 s raises neither, although the car did leave the table.
    const Case cases[] = {
        {"falls by itself", -1.0, false, 0, 0},        {"3.1 s after the hit", 3.1, false, 0, 0},
        {"2.9 s after the hit", 2.9, false, 1, 0},     {"pocket 2 s after the hit", 2.0, true, 1, 1},
        {"pocket 4 s after the hit", 4.0, true, 0, 1}, {"pocket 4.6 s after the hit", 4.6, true, 0, 0},
    };
    // A new world per case starts both counters at zero; a shared one would carry hits and counts
    // over from the case before.
    for (const Case& c : cases) {
        TrackerWorld t;
        t.play("pocket_meester");
        t.out(t.opponent(0), c.hit_age, c.pocket);
        EXPECT_EQ(t.tracker()->kos, c.kos) << c.name;
        EXPECT_EQ(t.tracker()->pockets, c.pockets) << c.name;
        // One car out leaves two opponents on the table and the goal of two pockets open, so no
        // row may end the round.
        EXPECT_FALSE(t.tracker()->finished) << c.name;
    }
}

// The goal is to stay on the table for 45 seconds. Clearing the table after about 10 seconds ends
// the round with that goal unmet, so a won round can still be a failed challenge.
TEST(ChallengeTracker, SurvivalWonTooEarlyIsNoSurvival) {
    TrackerWorld t;
    t.play("overleven");
    t.wait(10.0);
    for (int k = 0; k < 3; ++k) t.out(t.opponent(k), 0.5);
    t.w.run.step(2);
    EXPECT_TRUE(t.tracker()->won);
    EXPECT_FALSE(t.result().get_bool("success"));
    EXPECT_EQ(t.result().get_string("reason"), "Doel niet gehaald");
    // Stars hang on the goal: without it the count is 0, not the number of star conditions that
    // happened to be met.
    EXPECT_EQ(t.result().get_int("stars"), 0);
    EXPECT_EQ(oks(t.result().get_array("star_conds")), (std::vector<bool>{false, false}));
}

// With a survival goal the clock alone ends the round, while the opponents are still on the table.
TEST(ChallengeTracker, SurvivingTheTimeSucceedsAtOnce) {
    TrackerWorld t;
    t.play("wespennest");
    t.wait(39.9);
    EXPECT_FALSE(t.tracker()->finished);
    // The remaining time is rounded up: with 0.1 s to go the line still says 1, so it does not
    // show 0 before the round is over.
    EXPECT_EQ(t.tracker()->progress_line()->text(), "NOG 1 SECONDEN");
    t.wait(0.2);
    EXPECT_TRUE(t.result().get_bool("success"));
    // The tolerance is a little more than one frame of 1/60 s, since the clock moves in whole
    // frames and can pass 40 by part of one.
    EXPECT_NEAR(t.result().get_real("time"), 40.0, 0.02);
    // No knockout; no hard hit: one bonus star of two.
    EXPECT_EQ(t.result().get_int("stars"), 2);
}

// Reaching the goal and finishing the round are separate states here. The goal is stamped with its
// own time, and that stamp decides both the time star and the reported time, whatever happens
// later in the round.
TEST(ChallengeTracker, PocketMasterReachesItsGoalAtTheSecondPocketAndPlaysOn) {
    TrackerWorld t;
    t.play("pocket_meester");
    t.wait(10.0);
    t.out(t.opponent(0), 1.0, true);
    t.out(t.opponent(1), 1.0, true);
    ChallengeTracker* tr = t.tracker();
    EXPECT_TRUE(tr->goal_done);
    // One opponent is still on the table, so neither a win nor a failure has ended the round.
    EXPECT_FALSE(tr->finished) << "the round goes on after the goal";
    EXPECT_EQ(t.arena()->banners().back(), "DOEL GEHAALD!");
    EXPECT_EQ(t.count("unlock"), 1);
    // rfind with position 0 is a test for a prefix: it matches at the start or not at all, which
    // leaves the rest of the line free.
    EXPECT_EQ(tr->progress_line()->text().rfind("DOEL GEHAALD!  IN DE POCKET: 2 / 2", 0), 0u);
    // Copied before the clock runs on, so that the comparison at the end would show a goal time
    // that was overwritten later.
    const double goal_at = tr->goal_time;
    EXPECT_NEAR(goal_at, 10.0, 0.1);
    t.wait(45.0);  // past the star's 50 s: it is judged by the moment of the goal
    // The last opponent leaves at about 55 s, which ends the round. Judged by that moment the 50 s
    // star would be lost; judged by the goal at about 10 s it is earned.
    t.out(t.opponent(2), 1.0, true);
    t.w.run.step(2);
    EXPECT_TRUE(t.result().get_bool("success"));
    EXPECT_EQ(oks(t.result().get_array("star_conds")), (std::vector<bool>{true, true}));
    EXPECT_EQ(t.result().get_int("stars"), 3);
    // The result reports the moment of the goal, about 10 s, and not the length of the round.
    EXPECT_DOUBLE_EQ(t.result().get_real("time"), goal_at);
    EXPECT_EQ(t.count("unlock"), 1) << "the goal is reached once";
}

// Two limits act on one clock: past 25 s the attempt fails, and below 18 s a win earns an extra
// star. Each half uses its own world, so each clock starts from zero.
TEST(ChallengeTracker, QuickTimeFailsPastItsLimitAndEarnsItsStarUnder18Seconds) {
    {
        TrackerWorld t;
        t.play("snelle_tijd");
        t.wait(24.9);
        EXPECT_FALSE(t.tracker()->finished);
        EXPECT_EQ(t.tracker()->progress_line()->text(), "TIJD: 24.9 s   ·   LIMIET 25 s");
        t.wait(0.2);
        EXPECT_TRUE(t.tracker()->finished);
        // The limit itself is still allowed; the failure falls on the first frame whose clock has
        // gone past 25.
        EXPECT_GT(t.tracker()->time, 25.0);
        EXPECT_EQ(t.result().get_string("reason"), "De tijd is om");
    }
    {
        TrackerWorld t;
        t.play("snelle_tijd");
        // Three push-offs of two frames are 6/60 = 0.1 s, so the wait is 17.8 s and the last car
        // goes at about 17.9 s, just under the star's limit.
        t.wait(17.9 - 3.0 * 2.0 / 60.0);  // each push-off below takes two frames
        for (int k = 0; k < 3; ++k) t.out(t.opponent(k));
        t.w.run.step(1);
        EXPECT_TRUE(t.result().get_bool("success"));
        EXPECT_NEAR(t.result().get_real("time"), 17.9, 0.02);
        EXPECT_EQ(oks(t.result().get_array("star_conds")), (std::vector<bool>{true, false}));
        // The goal list has two entries here, so both have to be true for success; a plain goal
        // such as that of eerste_rit has one.
        EXPECT_EQ(oks(t.result().get_array("goal")), (std::vector<bool>{true, true}));
        EXPECT_EQ(t.result().get_int("stars"), 2);
    }
}

// The limit is exclusive: strength 6.0 leaves the player undamaged and 6.01 does not. The flag
// does not fail this challenge, it costs one star.
TEST(ChallengeTracker, OnlyAHitAboveSixIsHard) {
    struct Case {
        double strength;
        bool damaged;
    };
    for (Case c : {Case{6.0, false}, Case{6.01, true}}) {
        TrackerWorld t;
        t.play("een_tegen_een");
        Car* beer = t.opponent(0);
        // Emitted on the opponent's own signal with the player as the second argument, so the
        // strength is exact and no collision has to be staged.
        beer->hit.emit(beer, t.player(), c.strength);
        EXPECT_EQ(t.tracker()->damaged, c.damaged) << c.strength;
        // The duel has a single opponent, so this one push-off wins the round and lets the stars
        // be judged.
        t.out(beer, 0.5);
        t.w.run.step(2);
        EXPECT_EQ(t.result().get_int("stars"), c.damaged ? 2 : 3) << c.strength;
    }
}

// Covers three failures that do not wait for the time limit: using boost under a no-boost rule,
// touching the cake, and falling off. Each carries its own reason text.
TEST(ChallengeTracker, BrokenRulesFailAtOnce) {
    {
        TrackerWorld t;
        t.play("zonder_turbo");
        // Switched on first so that the check after the failure means something: the flag has to
        // go from true to false, and not merely have been false from the start.
        t.player()->controls_enabled = true;
        t.game().touch().touch_boost = true;
        t.w.run.step(3);
        EXPECT_TRUE(t.tracker()->used_boost);
        EXPECT_EQ(t.result().get_string("reason"), "Je gebruikte turbo");
        EXPECT_FALSE(t.player()->controls_enabled) << "every car stops at the end";
        EXPECT_EQ(t.arena()->banners().back(), "MISLUKT!");
        EXPECT_EQ(t.count("fall"), 1);
    }
    {
        TrackerWorld t;
        t.play("taartwacht");
        auto* cake = t.arena()->add_child(std::make_unique<eng::Node3D>("Cake"));
        // The icing is a child of the cake node. The touch below reports the child, so the tracker
        // has to recognise the cake from a part of it.
        auto* icing = cake->add_child(std::make_unique<eng::Node3D>("Icing"));
        t.player()->touched.emit(t.opponent(0));
        EXPECT_FALSE(t.tracker()->finished) << "another car is no cake";
        // No frame is stepped between this signal and the checks, so the failure and its result
        // have to be complete when emit returns.
        t.player()->touched.emit(icing);
        EXPECT_TRUE(t.tracker()->touched_cake);
        EXPECT_EQ(t.result().get_string("reason"), "Je raakte de taart");
    }
    {
        TrackerWorld t;
        t.play("eerste_rit");
        t.out(t.player());
        EXPECT_EQ(t.result().get_string("reason"), "Je viel plofrand");
        EXPECT_EQ(oks(t.result().get_array("goal")), (std::vector<bool>{false}));
    }
}

// Until the round runs, signals from the cars must leave no trace. A flag remembered from the
// countdown would fail this challenge for the cake or cost a star later.
TEST(ChallengeTracker, FlagsRaisedBeforeGoCountForNothing) {
    TrackerWorld t;
    // enter stops before the start signal, as the assertion on running confirms, which leaves time
    // to raise the flags too early.
    t.enter("taartwacht");
    ChallengeTracker* tr = t.tracker();
    ASSERT_FALSE(tr->running);
    auto* cake = t.arena()->add_child(std::make_unique<eng::Node3D>("Cake"));
    t.player()->touched.emit(cake);
    t.player()->powerup_taken.emit("battery");
    Car* other = t.opponent(0);
    // Strength 9 is above the hard-hit limit of 6, so it would set damaged if the round were
    // running.
    other->hit.emit(other, t.player(), 9.0);
    EXPECT_FALSE(tr->touched_cake || tr->used_powerup || tr->damaged);
    EXPECT_FALSE(tr->finished);
    // Waits at most 300 frames, or 5 s, for the start, so a countdown that hangs fails the test
    // instead of blocking it.
    ASSERT_TRUE(t.w.run.step_until([&] { return tr->running; }, 60 * 5));
    t.hold_cars();
    for (int k = 0; k < 3; ++k) t.out(t.opponent(k));
    t.w.run.step(2);
    EXPECT_TRUE(t.result().get_bool("success"));
    // Full stars show that the early signals were dropped and not merely kept back until the
    // start.
    EXPECT_EQ(t.result().get_int("stars"), 3);
}

// At 90 seconds the round ends whether or not the goal was reached; what differs is the verdict. A
// goal reached earlier keeps its success.
TEST(ChallengeTracker, TheRoundEndsNinetySecondsAfterGo) {
    struct Case {
        bool vise;
        bool success;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        TrackerWorld t;
        t.play("bankschroef");
        // Has to come before the clock is moved. The goal is then stamped near 0 s and meets the
        // 40 s star; with the clock at 89 it would be too late for it.
        if (c.vise) t.vise_out(t.opponent(0));
        EXPECT_EQ(t.tracker()->goal_done, c.vise);
        EXPECT_EQ(t.tracker()->vise_kos, c.vise ? 1 : 0);
        t.tracker()->time = 89.0;  // the clock as after 89 s of standing still
        // 89 + 0.9 is 89.9 s, still inside the round; the next 0.2 s brings the clock to about
        // 90.1 s.
        t.wait(0.9);
        EXPECT_FALSE(t.tracker()->finished);
        t.wait(0.2);
        ASSERT_TRUE(t.tracker()->finished);
        EXPECT_EQ(t.result().get_bool("success"), c.success);
        // A success carries no reason, though the time limit ended it.
        EXPECT_EQ(t.result().get_string("reason"), c.success ? "" : "De tijd is om");
        // Not won; the goal came in time for the star "time" 40.
        EXPECT_EQ(t.result().get_int("stars"), c.success ? 2 : 0);
    }
}

// The workbench's own vise marks the car it shoves on the clock the tracker reads.
TEST(ChallengeTracker, ACarTheRealViseShovesOffCounts) {
    TrackerWorld t;
    t.enter("bankschroef");
    ASSERT_TRUE(t.w.run.step_until([&] { return t.tracker()->running; }, 60 * 5));
    t.hold_cars();
    Vise* vise = t.arena()->table()->find_child_of_type<Vise>();
    ASSERT_NE(vise, nullptr);
    Car* victim = t.opponent(0);
    const eng::Vec3 jaw = vise->jaw()->global_position();
    // Starts from the car's own transform and replaces the origin alone, so the car keeps its
    // orientation.
    eng::Transform xf = victim->global_transform();
    // Puts the car 1.25 units from the jaw along negative x and level with it in z.
    xf.origin = eng::Vec3(jaw.x - 0.75f - 0.5f, 0.4f, jaw.z);
    victim->teleport(xf);
    // One frame passes between the teleport and the shove, so the shove meets the car at its new
    // place.
    t.w.run.step(1);
    vise->shove();
    // Read directly after shove, with no frame between, so the mark is set within that call.
    // Without it the count below could not be credited to the vise.
    ASSERT_EQ(victim->last_hazard, "vise");
    // The car leaves a full second after the shove, so the mark has to outlast the shove itself.
    t.w.run.step(60);
    t.out(victim);
    EXPECT_EQ(t.tracker()->vise_kos, 1);
    EXPECT_TRUE(t.tracker()->goal_done);
    EXPECT_EQ(t.tracker()->progress_line()->text().rfind("DOEL GEHAALD!  BANKSCHROEF: 1 / 1", 0), 0u);
}

// Every case wins the same ride with 2 stars; what varies is the record beforehand. The stored
// best, the rewards and the new group all follow from the total before and after.
TEST(ChallengeTracker, StarsAreStoredOnlyWhenBetterAndTheirTotalOpensRewardsAndGroups) {
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        int stars_now;  // eerste_rit with a win: 1, with the time star 2
        int best;
        std::vector<std::string> rewards;
        bool new_group;
    };
    // In the second case 4 + 2 = 6 passes 5 stars, where a reward and a group both open. In the
    // third 13 + 2 = 15 passes the group at 14, but no reward lies between, so the list stays
    // empty. In the first, 2 stars against a stored 3 leave the total unchanged.
    const Case cases[] = {
        {"fewer stars keep the best", {{"eerste_rit", 3}}, 2, 3, {}, false},
        {"four to six", {{"zonder_turbo", 3}, {"drie_in_een", 1}}, 2, 2, {"GOUDLAK"}, true},
        {"thirteen to fifteen",
         {{"zonder_turbo", 3}, {"drie_in_een", 3}, {"snelle_tijd", 3}, {"overleven", 3}, {"taartwacht", 1}},
         2,
         2,
         {},
         true},
        {"a first three stars from nothing", {}, 2, 2, {}, false},
    };
    for (const Case& c : cases) {
        TrackerWorld t;
        // Set before the round starts, so that the tracker compares its new stars with this
        // record.
        t.game().record().challenge_stars = c.stored;
        t.play("eerste_rit");
        for (int k = 0; k < 3; ++k) t.out(t.opponent(k));
        t.w.run.step(2);
        ASSERT_TRUE(t.result().get_bool("success")) << c.name;
        EXPECT_EQ(t.result().get_int("stars"), c.stars_now) << c.name;
        EXPECT_EQ(t.result().get_int("best"), c.best) << c.name;
        EXPECT_EQ(t.game().record().challenge_stars["eerste_rit"], c.best) << c.name;
        std::vector<std::string> rewards;
        for (const eng::Variant& r : t.result().get_array("rewards")) rewards.push_back(r.as_string());
        EXPECT_EQ(rewards, c.rewards) << c.name;
        EXPECT_EQ(t.result().get_bool("new_group"), c.new_group) << c.name;
        // Once for the goal, once more for new rewards.
        EXPECT_EQ(t.count("unlock"), c.rewards.empty() ? 1 : 2) << c.name;
        EXPECT_EQ(t.count("match_win"), 1) << c.name;
    }
}

// Nothing in the test asks for a save, so the round's end must have written the record itself.
// Clearing the copy in memory before loading proves that the 2 comes from storage.
TEST(ChallengeTracker, TheStoredBestSurvivesARestart) {
    TrackerWorld t;
    t.play("eerste_rit");
    for (int k = 0; k < 3; ++k) t.out(t.opponent(k));
    t.w.run.step(2);
    t.game().record().challenge_stars.clear();
    t.game().load_progress();
    EXPECT_EQ(t.game().record().challenge_stars["eerste_rit"], 2);
}

TEST(ChallengeTracker, APauseStopsTheClockAndTheWaitForTheResult) {
    TrackerWorld t;
    t.play("eerste_rit");
    t.wait(2.0);
    const double before = t.tracker()->time;
    t.w.run.tree.paused = true;
    // Two seconds' worth of frames. The clock is then compared without a tolerance, as not even
    // one frame may have been added.
    t.w.run.step(120);
    EXPECT_DOUBLE_EQ(t.tracker()->time, before);
    t.w.run.tree.paused = false;
    t.wait(1.0);
    EXPECT_NEAR(t.tracker()->time, before + 1.0, 0.02);

    for (int k = 0; k < 3; ++k) t.out(t.opponent(k));
    t.w.run.step(2);
    ASSERT_TRUE(t.tracker()->finished);
    t.w.run.tree.paused = true;
    // Four seconds, clearly longer than the wait for the result, so a timer that ignored the pause
    // would have changed the screen by now.
    t.w.run.step(60 * 4);
    EXPECT_EQ(t.w.run.tree.current_screen_name(), Arena::SCREEN) << "the wait holds while paused";
    t.w.run.tree.paused = false;
    ASSERT_TRUE(t.w.run.step_until(
        [&] { return t.w.run.tree.current_screen_name() == ChallengeTracker::RESULT_SCENE; }, 120));
    EXPECT_FALSE(t.w.run.tree.paused);
}

// Brackets the wait after a failure: 1.7 s is 102 frames and the arena still shows, and 10 frames
// later, at 112, the result has to be open. A change to the wait has to stay in that gap.
TEST(ChallengeTracker, ResultOpensAfterTheWait) {
    TrackerWorld t;
    t.play("eerste_rit");
    t.out(t.player());
    ASSERT_TRUE(t.tracker()->finished);
    t.w.run.step(int(1.7 * 60));
    EXPECT_EQ(t.w.run.tree.current_screen_name(), Arena::SCREEN);
    t.w.run.step(10);
    EXPECT_EQ(t.w.run.tree.current_screen_name(), ChallengeTracker::RESULT_SCENE);
}

TEST(ChallengeTracker, GoalPanelLines) {
    struct Case {
        const char* id;
        std::string goal, progress, rules;
    };
    // The texts are read before the start, so counters stand at 0 and remaining time at its full
    // value. A goal without a counter shows the running time instead, and a rule such as no boost
    // gets its own line.
    const Case cases[] = {
        {"drie_in_een", "DOEL: DUW 3 AUTO'S PLOFRAND", "PLOFRAND GEDUWD: 0 / 3", ""},
        {"overleven", "DOEL: BLIJF 45 SECONDEN OP TAFEL", "NOG 45 SECONDEN", ""},
        {"zonder_turbo", "DOEL: WIN DE RONDE", "TIJD: 0.0 s", "GEEN TURBO GEBRUIKEN"},
        {"bankschroef", "DOEL: 1 AUTO DOOR DE BANKSCHROEF ERAF", "BANKSCHROEF: 0 / 1", ""},
    };
    for (const Case& c : cases) {
        TrackerWorld t;
        t.enter(c.id);
        ChallengeTracker* tr = t.tracker();
        EXPECT_EQ(tr->goal_line()->text(), c.goal);
        EXPECT_EQ(tr->progress_line()->text(), c.progress);
        EXPECT_EQ(tr->rule_line()->text(), c.rules);
        // An empty rule line is hidden and not merely blank.
        EXPECT_EQ(tr->rule_line()->visible, !c.rules.empty());
    }
}

// The banner moves aside for the corner panels (on the desktop window it stands right of the middle);
// the goal panel hangs centred under it and clear below its score row at every window.
TEST(ChallengeTracker, GoalPanelHangsCentredUnderTheBanner) {
    TrackerWorld t;
    // Installed before the arena is entered; the cast below then confirms that the arena's hud
    // really is this type, whose rectangles the test needs.
    Hud::install(t.w.run.tree);
    t.enter("zonder_turbo");
    eng::ui::UiRoot& root = t.w.run.tree.ext<eng::ui::UiRoot>();
    auto* hud = dynamic_cast<Hud*>(t.arena()->hud);
    ASSERT_TRUE(hud);
    for (eng::Vec2 window : {eng::Vec2(1280, 720), eng::Vec2(844, 390), eng::Vec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        root.fit_to_window(window);
        // Step and layout alternate three times after a resize, because a position worked out from
        // another control's rectangle can be one pass behind.
        for (int i = 0; i < 3; ++i) {
            t.w.run.step(1);
            root.layout();
        }
        const eng::ui::Rect2 banner =
            dynamic_cast<eng::ui::Control*>(hud->top_column()->child(0))->global_rect();
        const eng::ui::Rect2 scores = hud->scores_row()->global_rect();
        const eng::ui::Rect2 panel = t.tracker()->goal_panel()->global_rect();
        // Compares the centres, left edge plus half the width, so the panel and the banner may
        // differ in width.
        EXPECT_NEAR(panel.position.x + panel.size.x / 2, banner.position.x + banner.size.x / 2, 1.0f);
        EXPECT_GE(panel.position.y, scores.end().y);
        // Together with the check above this gives a band: the panel's top lies from 0 to just
        // under 20 units below the score row.
        EXPECT_LT(panel.position.y, scores.end().y + 20.0f) << "right under the scores, not adrift";
    }
}

}  // namespace
}  // namespace pf::test
