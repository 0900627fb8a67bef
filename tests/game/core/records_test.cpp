/*
 * Checks what a finished match does to the player's record: counters, tables won, newly unlocked
 * cars and the report to the progress service. The tests seed the statistics, usually call
 * reset_match() to note what is already unlocked, and then call record_match(), which returns what
 * the match added. Seeding has to come before reset_match(), or the seeded progress would count as
 * made during the match.
 */
#include <gtest/gtest.h>

#include "engine/scene/headless_runner.h"
#include "fake_platform.h"

using pf::test::GameBox;

namespace {
// Being both a node and a ProgressService lets the tree own it and Game reach it. It copies what
// it receives, so the tests can read it after the call has returned.
struct RecordingProgress : eng::Node, pf::ProgressService {
    RecordingProgress() : eng::Node("Progress") {}
    std::vector<eng::Dictionary> reports;
    std::vector<std::pair<std::string, eng::Dictionary>> events;
    void on_match_end(const eng::Dictionary& r) override { reports.push_back(r); }
    void on_event(const std::string& n, const eng::Dictionary& d) override { events.emplace_back(n, d); }
};
}  // namespace

TEST(Records, WonAndLostMatchesCountTheirCounters) {
    struct Case {
        bool won;
        std::vector<std::string> tables_before;
        int wins, matches;
        size_t tables_after;
    };
    const Case cases[] = {
        {true, {}, 1, 1, 1},
        {true, {"kitchen"}, 1, 1, 1},  // a table already won is not added again
        {false, {"desk"}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        GameBox g;
        g->record().tables_won = c.tables_before;
        // The number of tables is held twice, as a list and as a counter, so both are seeded alike
        // and both are checked after the match.
        g->record().stats["tables_won"] = int64_t(c.tables_before.size());
        g->record_match(c.won, "kitchen");
        EXPECT_EQ(g->record().stats["wins"], c.wins);
        EXPECT_EQ(g->record().stats["matches"], c.matches);
        EXPECT_EQ(g->record().tables_won.size(), c.tables_after);
        EXPECT_EQ(g->record().stats["tables_won"], int64_t(c.tables_after));
    }
}

TEST(Records, KnockoutsDuringTheMatchUnlockTheSchoolBus) {
    // Knockouts count towards the unlock whether the match is won or lost.
    for (bool won : {true, false}) {
        GameBox g;
        g->record().stats["knockouts"] = 14;
        g->reset_match();
        // 14 + 2 = 16 crosses the limit after the snapshot, so the car counts as unlocked by this
        // match.
        g->record().add_stat("knockouts", 2);
        std::vector<std::string> unlocked = g->record_match(won, "desk");
        EXPECT_EQ(unlocked, std::vector<std::string>{"schoolbus"});
        EXPECT_EQ(g->match().new_unlocks, unlocked);
        g->reset_match();
        EXPECT_TRUE(g->match().new_unlocks.empty());
    }
}

TEST(Records, ThirdWinUnlocksTheMonsterTruck) {
    GameBox g;
    g->record().stats["wins"] = 2;
    g->reset_match();
    // 2 + 1 = 3 wins unlocks the car. The next reset_match() notes it as already unlocked, so the
    // fourth win returns an empty list.
    EXPECT_EQ(g->record_match(true, "pool"), std::vector<std::string>{"monster"});
    g->reset_match();
    EXPECT_TRUE(g->record_match(true, "pool").empty());
}

TEST(Records, WithoutSnapshotTheCurrentUnlocksCount) {
    GameBox g;
    g->record().stats["matches"] = 9;
    // No reset_match: nothing was unlocked "before", so the match finds what it unlocks now.
    EXPECT_EQ(g->record_match(false, "pool"), std::vector<std::string>{"icecream"});
}

TEST(Records, AddStatStartsMissingCounters) {
    GameBox g;
    // Removing the key makes add_stat() create the counter from zero; its default amount is 1.
    g->record().stats.erase("rounds_won");
    g->record().add_stat("rounds_won");
    EXPECT_EQ(g->record().stats["rounds_won"], 1);
    g->record().add_stat("laps", 5);
    EXPECT_EQ(g->record().stats["laps"], 5);
}

TEST(Records, ReportReachesProgressWhenPresent) {
    eng::HeadlessRunner run;
    auto box = std::make_unique<pf::Game>(std::make_unique<pf::test::FakePlatform>());
    pf::Game* g = static_cast<pf::Game*>(run.tree.add_service(std::move(box)));
    // Progress joins after Game has started, so Game cannot rely on a search made at its own
    // start.
    auto* progress =
        static_cast<RecordingProgress*>(run.tree.add_service(std::make_unique<RecordingProgress>()));
    g->setup().mode = "tournament";
    g->setup().multi_mode = "teams";
    g->setup().selected_car = 4;
    g->reset_match();
    g->match().match_knockouts = 3;
    g->match().match_elapsed = 81.5;
    g->record_match(true, "bathroom");
    ASSERT_EQ(progress->reports.size(), 1u);
    const eng::Dictionary& r = progress->reports[0];
    EXPECT_EQ(r.get_string("mode"), "tournament");
    // "teams" is still in the setup, but the report leaves it blank unless the mode is "multi", as
    // the second report below shows.
    EXPECT_EQ(r.get_string("multi_mode"), "");
    EXPECT_EQ(r.get_string("table_id"), "bathroom");
    EXPECT_EQ(r.get_string("car_id"), "monster");
    EXPECT_TRUE(r.get_bool("won"));
    EXPECT_EQ(r.get_int("knockouts"), 3);
    EXPECT_DOUBLE_EQ(r.get_real("duration"), 81.5);
    // The fallback is true, so a report without this key fails here instead of passing as false.
    EXPECT_FALSE(r.get_bool("used_boost", true));

    g->setup().mode = "multi";
    EXPECT_EQ(g->match_report(false, "x").get_string("multi_mode"), "teams");

    g->progress_event("goal", eng::Dictionary{{"human", true}, {"team", 1}});
    ASSERT_EQ(progress->events.size(), 1u);
    EXPECT_EQ(progress->events[0].first, "goal");
}

TEST(Records, WithoutProgressStillCountsAndSaves) {
    eng::HeadlessRunner run;
    auto* g = static_cast<pf::Game*>(
        run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::test::FakePlatform>())));
    g->record().stats["wins"] = 2;
    g->reset_match();
    EXPECT_EQ(g->record_match(true, "kitchen"), std::vector<std::string>{"monster"});
    // With no progress service in the tree the event has no receiver, and the call must still
    // return normally.
    g->progress_event("lap");
    EXPECT_EQ(g->record().stats["matches"], 1);
}
