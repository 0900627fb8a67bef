// Achievements unlock once, in table order, with their notice; the six records read as finished texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

using test::ProgressBox;
using test::report;

TEST(ProgressAchievements, TheFirstWinUnlocksInTableOrderWithItsNotice) {
    ProgressBox box;
    box.date = "2025-01-02";  // d_workbench: the kitchen win below leaves it open
    box.start();
    std::vector<std::string> ids;
    // The handler can only be connected after start(), which creates the service. The two ids
    // collected below show that one match can emit the signal more than once.
    box->achievement_unlocked.connect([&](std::string id) { ids.push_back(id); });
    box->on_match_end(report(true, 45.0));
    EXPECT_EQ(ids, (std::vector<std::string>{"first_win", "fast_win"}));
    EXPECT_EQ(box->record().unlocked.at("first_win"), box.now);
    EXPECT_EQ(std::count(box.sounds.begin(), box.sounds.end(), "achievement"), 2);
    EXPECT_EQ(box->toasts()->current_toast().title, "PRESTATIE: EERSTE ZEGE");
    EXPECT_EQ(box->toasts()->current_toast().line, "Win je eerste wedstrijd");
    // Notices show one at a time: the first unlock is the current toast and the second waits at
    // the head of the queue.
    EXPECT_EQ(box->toasts()->queued().at(0).title, "PRESTATIE: BLIKSEMSNEL");
    ids.clear();
    box->on_match_end(report(true, 45.0));
    EXPECT_TRUE(ids.empty());  // nothing unlocks twice
}

TEST(ProgressAchievements, ProgressOfEachMeasure) {
    struct Case {
        const char* name;
        const char* id;
        std::vector<const char*> tables;
        double play_time;
        std::pair<int, int> progress;
    };
    // The pair is the value reached and the goal. Table counts stop at the goal, so five tables
    // for ROUTINE give 3 of 3, while minutes run past it. Minutes are rounded down: 3725 s is 62
    // and 3590 s is 59.
    const Case cases[] = {
        {"two tables for ROUTINE", "tables3", {"kitchen", "desk"}, 0, {2, 3}},
        {"five tables for ROUTINE", "tables3", {"kitchen", "desk", "pool", "picnic", "workbench"}, 0, {3, 3}},
        {"tables won of nine", "all_tables", {"kitchen", "desk"}, 0, {2, 9}},
        {"over an hour, minutes uncapped", "hour", {}, 3725, {62, 60}},
        {"just under an hour", "hour", {}, 3590, {59, 60}},
    };
    for (const Case& c : cases) {
        ProgressBox box;
        box.start();
        for (const char* t : c.tables) {
            eng::Dictionary m = report(true);
            m.set("table_id", t);
            box->on_match_end(m);
        }
        // The match is lost so that it adds play time without adding a won table.
        if (c.play_time > 0) box->on_match_end(report(false, c.play_time));
        EXPECT_EQ(box->achievement_progress(*achievement_by_id(c.id)), c.progress) << c.name;
    }
}

TEST(ProgressAchievements, RecordsReadAsFinishedTexts) {
    ProgressBox none;
    none.start();
    EXPECT_EQ(none->records().at(0), (std::pair<std::string, std::string>{"SNELSTE OVERWINNING", "-"}));

    ProgressBox box;
    box.start();
    box->on_match_end(report(true, 75.4, 4));
    // The two durations add up to 3725 s, which reads as 1:02 uur. The knockouts 4 and 1 separate
    // the two records: the best match stays at 4 while the total becomes 5.
    box->on_match_end(report(false, 3725.0 - 75.4, 1));
    const auto rec = box->records();
    // The size is asserted first because the lines below index rec without a bounds check.
    ASSERT_EQ(rec.size(), 6u);
    EXPECT_EQ(rec[0].second, "1:15");
    EXPECT_EQ(rec[1], (std::pair<std::string, std::string>{"MEESTE KO'S IN 1 WEDSTRIJD", "4"}));
    EXPECT_EQ(rec[2].first, "LANGSTE DAGREEKS");
    EXPECT_EQ(rec[3], (std::pair<std::string, std::string>{"TOTALE SPEELTIJD", "1:02 uur"}));
    EXPECT_EQ(rec[4], (std::pair<std::string, std::string>{"AUTO'S PLOFRAND", "5"}));
    EXPECT_EQ(rec[5].first, "DOELPUNTEN");
}

TEST(ProgressAchievements, AStrayIdStaysButIsNoBadge) {
    ProgressBox box;
    box.start();
    box->on_match_end(report(true, 120.0));
    ASSERT_EQ(box->unlocked_count(), 1);
    // A file that knows an achievement this build does not.
    ProgressFile file;
    ProgressRecord rec = box->record();
    rec.unlocked["from_the_future"] = 5;
    // The extra id goes into the file that the second box loads. That box needs its path set
    // before start(), since the path is handed over there.
    ASSERT_TRUE(file.save(box.file, rec));
    ProgressBox again;
    again.file = box.file;
    again.start();
    // The two questions differ on purpose: unlocked_count leaves out ids without a table entry,
    // while is_unlocked answers for the stored id.
    EXPECT_EQ(again->unlocked_count(), 1);
    EXPECT_TRUE(again->is_unlocked("from_the_future"));
    // This match makes the service save again. The record is then read from disk with a separate
    // reader, so the check covers the written file and not just the memory of the running service.
    again->on_match_end(report(false));
    EXPECT_TRUE(eng::ConfigFile().load(box.file) == eng::ConfigFile::LoadResult::Ok);
    ProgressRecord back;
    ProgressFile reader;
    reader.load(box.file, back);
    EXPECT_EQ(back.unlocked.count("from_the_future"), 1u);
}

TEST(ProgressAchievements, StreakAchievementsFollowTheBestStreak) {
    ProgressBox box;
    box.start();
    ProgressRecord rec;
    // The counter is written straight into the file, with no completed days behind it, so only
    // best_streak can bring the unlock.
    rec.counters["best_streak"] = 3;
    ProgressFile file;
    ASSERT_TRUE(file.save(box.file, rec));
    ProgressBox again;
    again.file = box.file;
    again.start();
    EXPECT_FALSE(again->is_unlocked("streak3"));  // never checked on loading
    // The event has nothing to do with streaks; it merely sets off the check. The stored 3 is
    // enough for streak3 and too little for streak7.
    again->on_event("knockout", {});
    EXPECT_TRUE(again->is_unlocked("streak3"));
    EXPECT_FALSE(again->is_unlocked("streak7"));
}

}  // namespace
}  // namespace pf
