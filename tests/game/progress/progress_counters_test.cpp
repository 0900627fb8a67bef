// How finished matches and in-match events fold into the lifetime counters.
#include <gtest/gtest.h>

#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

using test::ProgressBox;
using test::report;

TEST(ProgressCounters, AWonMatchCountsItsKinds) {
    struct Case {
        const char* name;
        eng::Dictionary info;
        double scale;
        std::vector<std::pair<const char*, double>> expect;  // counter -> value (0: absent or 0)
    };
    auto with = [](eng::Dictionary d, std::initializer_list<std::pair<const char*, eng::Variant>> kv) {
        for (auto& [k, v] : kv) d.set(k, v);
        return d;
    };
    // A win without a duration still counts as a win, but sets neither fast_wins nor fastest_win,
    // where 0 means no time yet. Exactly 60 s is still fast. A scale of 1.25 is too small for
    // big_wins and 1.5 is enough. Mode names match in any case, as MULTI with Bomb shows. The lost
    // match adds its knockouts, falls and time, but no win of any kind, not even at scale 1.5.
    const Case cases[] = {
        {"won in no time",
         with(report(true), {{"duration", 0.0}}),
         1.0,
         {{"wins", 1}, {"fast_wins", 0}, {"fastest_win", 0}}},
        {"won in exactly a minute",
         with(report(true), {{"duration", 60.0}}),
         1.0,
         {{"fast_wins", 1}, {"fastest_win", 60}}},
        {"ffa at 1,25x",
         with(report(true), {{"mode", "multi"}, {"multi_mode", "ffa"}}),
         1.25,
         {{"team_wins", 0}, {"duel_wins", 0}, {"big_wins", 0}}},
        {"teams at 1,5x",
         with(report(true), {{"mode", "multi"}, {"multi_mode", "teams"}}),
         1.5,
         {{"team_wins", 1}, {"big_wins", 1}}},
        {"bomb survived",
         with(report(true), {{"mode", "MULTI"}, {"multi_mode", "Bomb"}}),
         1.0,
         {{"bombs_survived", 1}}},
        {"no boost", with(report(true), {{"used_boost", false}}), 1.0, {{"noboost_wins", 1}}},
        {"no boost key counts as boosted",
         [] {
             // An absent key is not the same as false: false gives one noboost win in the case
             // above, absence gives none.
             eng::Dictionary d = report(true);
             d.erase("used_boost");
             return d;
         }(),
         1.0,
         {{"noboost_wins", 0}}},
        {"lost",
         with(report(false, 80.0, 2), {{"falls", 1}}),
         1.5,
         {{"matches", 1},
          {"knockouts", 2},
          {"falls", 1},
          {"play_time", 80},
          {"best_ko_match", 2},
          {"wins", 0},
          {"big_wins", 0},
          {"fast_wins", 0}}},
    };
    for (const Case& c : cases) {
        ProgressBox box;
        box.start();
        // Setting the scale after start() works because the service asks for it through a callback
        // instead of keeping a copy from start-up.
        box.scale = c.scale;
        box->on_match_end(c.info);
        for (auto [key, value] : c.expect) EXPECT_EQ(box->counter(key), value) << c.name << ": " << key;
    }
}

TEST(ProgressCounters, ALostMatchStillNotesItsCar) {
    ProgressBox box;
    box.start();
    box->on_match_end(report(false));
    // The car is noted for playing, the table only for winning.
    EXPECT_EQ(box->record().cars_played, std::vector<std::string>{"rally"});
    EXPECT_TRUE(box->record().tables_won.empty());
}

TEST(ProgressCounters, FastestWinKeepsTheShortest) {
    ProgressBox box;
    box.start();
    box->on_match_end(report(true, 90.0));
    // The shortest time sits in the middle, so keeping either the first or the last win would
    // fail.
    box->on_match_end(report(true, 70.0));
    box->on_match_end(report(true, 80.0));
    EXPECT_EQ(box->counter("fastest_win"), 70.0);
}

TEST(ProgressCounters, AnEventOfAComputerCarChangesNothingAndWritesNothing) {
    ProgressBox box;
    box.start();
    // start() has already written the file. Removing it lets its mere existence show whether an
    // event caused a save.
    std::filesystem::remove(box.file);
    int changes = 0;
    // Connected after start(), so changes made while starting up are not counted.
    box->changed.connect([&] { ++changes; });
    box->on_event("pocket", eng::Dictionary{{"human", false}});
    EXPECT_EQ(box->counter("pockets"), 0);
    EXPECT_FALSE(std::filesystem::exists(box.file));
    EXPECT_EQ(changes, 0);
    box->on_event("pocket", eng::Dictionary{});  // no "human": it counts (also in a challenge round)
    EXPECT_EQ(box->counter("pockets"), 1);
    EXPECT_TRUE(std::filesystem::exists(box.file));
    EXPECT_EQ(changes, 1);
}

TEST(ProgressCounters, HattrickCountsOnlyTheRecordedMatchesGoals) {
    ProgressBox box;
    box.start();
    const eng::Dictionary human{{"human", true}, {"team", 0}};
    for (int i = 0; i < 3; ++i) box->on_event("goal", human);
    // That football match was left before its end; the next match starts afresh.
    box->on_match_start();
    box->on_event("goal", human);
    // One goal since on_match_start is too few for a hattrick, although the lifetime counter keeps
    // the three from the abandoned match: 3 + 1 = 4.
    box->on_match_end(report(true));
    EXPECT_EQ(box->counter("hattricks"), 0);
    EXPECT_EQ(box->counter("goals"), 4);

    // No on_match_start is needed here, because on_match_end also sets the match goals back to 0.
    // These three count even though the match is lost.
    for (int i = 0; i < 3; ++i) box->on_event("goal", human);
    box->on_match_end(report(false));
    EXPECT_EQ(box->counter("hattricks"), 1);
    EXPECT_EQ(box->match_goals(), 0);
}

TEST(ProgressCounters, ResetAllForgetsEverythingAndTheTutorial) {
    ProgressBox box;
    box.start();
    // A win of 30 s fills both the counters and the unlocks, so finding them empty afterwards
    // proves the reset.
    box->on_match_end(report(true, 30.0));
    box->set_tutorial_seen(true);
    box->reset_all();
    EXPECT_TRUE(box->record().counters.empty());
    EXPECT_TRUE(box->record().unlocked.empty());
    EXPECT_FALSE(box->tutorial_seen());
    EXPECT_EQ(box->daily_state().date, box.date);  // today's task settled anew
}

}  // namespace
}  // namespace pf
