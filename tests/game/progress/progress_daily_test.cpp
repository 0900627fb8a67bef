// Today's task inside Progress: which matches and events advance it, completion, streak and paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

using test::ProgressBox;
using test::report;

// 2025-01-01 + n days.
std::string january(int day) {
    char buf[32];
    // The argument is the day of the month, so january(1) gives 2025-01-01. The zero padding
    // yields the fixed-width form that day_number reads.
    std::snprintf(buf, sizeof buf, "2025-01-%02d", day);
    return buf;
}

// A date whose task is the given id.
std::string date_of(const char* id) {
    // The table repeats after 22 days, so the 31 days of January reach each of its tasks at least
    // once. The first match wins.
    for (int d = 1; d <= 31; ++d) {
        std::string date = january(d);
        if (DAILY[size_t(daily_row_for_day(*day_number(date)))].id == id) return date;
    }
    // This marks the test as failed but does not leave it; the caller goes on with an empty date.
    ADD_FAILURE() << "no January date for " << id;
    return "";
}

TEST(ProgressDaily, TheTaskOfTheDay) {
    ProgressBox box;
    box.date = "2025-01-01";
    box.start();
    EXPECT_EQ(box->daily_def().id, "d_win2");
    EXPECT_EQ(box->daily_goal(), 2);
    // The service reads the date through a callback, so assigning it moves the clock without a
    // restart.
    box.date = "2025-01-02";
    EXPECT_EQ(box->daily_def().id, "d_workbench");  // a date change is settled at the next question
}

TEST(ProgressDaily, WhatAdvancesEachKindOfTask) {
    struct Case {
        const char* name;
        const char* task;
        std::vector<eng::Dictionary> matches;
        int64_t progress;
        bool done;
    };
    auto with = [](eng::Dictionary d, std::initializer_list<std::pair<const char*, eng::Variant>> kv) {
        for (auto& [k, v] : kv) d.set(k, v);
        return d;
    };
    // Progress stops at the goal: 7 + 5 knockouts give 10 for d_ko10. The limit for d_fast
    // includes 90.0 s itself. For d_teams the mode must be multi and multi_mode must be teams;
    // soccer or a tournament does not count. A loss advances tasks about playing or knockouts, but
    // not those about winning.
    const Case cases[] = {
        {"fast win at 90.0 s", "d_fast", {report(true, 90.0)}, 1, true},
        {"fast win at 90.5 s", "d_fast", {report(true, 90.5)}, 0, false},
        {"knockouts add up and cap", "d_ko10", {report(false, 100, 7), report(false, 100, 5)}, 10, true},
        {"football is no team game",
         "d_teams",
         {with(report(true), {{"mode", "multi"}, {"multi_mode", "soccer"}})},
         0,
         false},
        {"a tournament is no team game", "d_teams", {with(report(true), {{"mode", "tournament"}})}, 0, false},
        {"a team game",
         "d_teams",
         {with(report(true), {{"mode", "multi"}, {"multi_mode", "teams"}})},
         1,
         true},
        {"a lost match plays", "d_play3", {report(false)}, 1, false},
        {"a lost match wins nothing", "d_win1", {report(false)}, 0, false},
        {"a lost match without boost", "d_noboost", {with(report(false), {{"used_boost", false}})}, 0, false},
        {"the right table", "d_workbench", {with(report(true), {{"table_id", "workbench"}})}, 1, true},
        {"the wrong table", "d_workbench", {report(true)}, 0, false},
        {"the right car", "d_boer", {with(report(true), {{"car_id", "tractor"}})}, 1, true},
        {"an event task ignores matches", "d_pockets", {report(true)}, 0, false},
    };
    for (const Case& c : cases) {
        ProgressBox box;
        box.date = date_of(c.task);
        box.start();
        // Makes sure the chosen date really brought the wanted task; otherwise a case expecting 0
        // could pass for the wrong reason.
        ASSERT_EQ(box->daily_def().id, c.task) << c.name;
        for (const auto& m : c.matches) box->on_match_end(m);
        EXPECT_EQ(box->daily_progress(), c.progress) << c.name;
        EXPECT_EQ(box->daily_done(), c.done) << c.name;
    }
}

TEST(ProgressDaily, EventTasksCountTheirOwnEvent) {
    ProgressBox box;
    box.date = date_of("d_pockets");
    box.start();
    // An event without "human" counts as the player's, so this one is ignored for its kind. The
    // pocket on the next line has the right kind but comes from a computer car.
    box->on_event("goal", {});
    box->on_event("pocket", {{"human", false}});
    EXPECT_EQ(box->daily_progress(), 0);
    for (int i = 0; i < 3; ++i) box->on_event("pocket", {{"human", true}});
    EXPECT_TRUE(box->daily_done());
}

TEST(ProgressDaily, StreakAcrossDays) {
    ProgressBox box;
    box.date = "2025-01-03";
    box.start();
    box->reset_all();
    // Completed on the two days before.
    auto& p = *box.progress;
    box.date = "2025-01-01";
    p.on_match_end(report(true));
    p.on_match_end(report(true));  // d_win2
    box.date = "2025-01-02";
    // This win is on the kitchen table and leaves d_workbench open; the bench match below
    // completes it.
    p.on_match_end(test::report(true));
    eng::Dictionary bench = report(true);
    bench.set("table_id", "workbench");
    p.on_match_end(bench);  // d_workbench
    box.date = "2025-01-03";
    // Today is still open, so the streak counts back from yesterday: the 2nd and the 1st give 2.
    // Completing today makes it 3.
    EXPECT_EQ(p.streak(), 2);
    EXPECT_FALSE(p.daily_done());
    eng::Dictionary boer = report(true);
    boer.set("car_id", "tractor");
    p.on_match_end(boer);
    EXPECT_EQ(p.streak(), 3);
    EXPECT_EQ(p.counter("best_streak"), 3);
    EXPECT_EQ(p.daily_total(), 3);
    // Three completed days reach the total for this paint. An unknown id simply answers false.
    EXPECT_TRUE(p.daily_paint_unlocked("middernacht"));
    EXPECT_FALSE(p.daily_paint_unlocked("lava"));
    EXPECT_FALSE(p.daily_paint_unlocked("nope"));

    ProgressBox gap;
    gap.date = "2025-01-01";
    gap.start();
    gap->on_match_end(report(true));
    gap->on_match_end(report(true));
    // The 2nd was skipped, so neither today nor yesterday is done and the streak falls to 0.
    gap.date = "2025-01-03";
    EXPECT_EQ(gap->streak(), 0);
}

// Meets whatever today's task asks, with matches and events that suit every kind of task.
void complete_today(ProgressBox& box) {
    const DailyInfo& row = box->daily_def();
    // One report meets many conditions at once: a win in 10 s with 10 knockouts and no boost. The
    // table, car and mode are changed only when the row names them, and the scale of 1.5 makes it
    // a big win too.
    eng::Dictionary m = report(true, 10.0, 10);
    m.set("used_boost", false);
    if (!row.table.empty()) m.set("table_id", std::string(row.table));
    if (!row.car.empty()) m.set("car_id", std::string(row.car));
    if (!row.mode.empty()) {
        m.set("mode", "multi");
        m.set("multi_mode", "teams");
    }
    box.scale = 1.5;
    // Stops as soon as the task is done, so no surplus match is played. The limit of 10 keeps a
    // task that never advances from looping forever.
    for (int i = 0; i < 10 && !box->daily_done(); ++i) {
        if (row.type == "event")
            box->on_event(std::string(row.event), {});
        else
            box->on_match_end(m);
    }
    // A fatal assert in a helper returns from the helper only; the calling test carries on after
    // the failure.
    ASSERT_TRUE(box->daily_done()) << row.id;
}

int paint_toasts(ProgressBox& box, const std::string& paint) {
    int n = 0;
    for (const Toast& t : box->toasts()->queued())
        if (t.title == "NIEUWE LAK: " + paint) ++n;
    // The toast on screen is no longer in the queue, so it has to be counted separately.
    if (box->toasts()->showing() && box->toasts()->current_toast().title == "NIEUWE LAK: " + paint) ++n;
    return n;
}

TEST(ProgressDaily, PaintsAreAnnouncedAtTheirCompletion) {
    ProgressBox box;
    box.date = "2025-01-01";
    box.start();
    int completions = 0;
    box->daily_completed.connect([&] { ++completions; });
    complete_today(box);
    EXPECT_EQ(paint_toasts(box, "ZUURSTOK"), 1);
    // The completion's own notice comes first, the paint right behind it.
    std::vector<Toast> all{box->toasts()->current_toast()};
    all.insert(all.end(), box->toasts()->queued().begin(), box->toasts()->queued().end());
    auto done = std::find_if(all.begin(), all.end(),
                             [](const Toast& t) { return t.title == "DAGELIJKSE UITDAGING GEHAALD!"; });
    // Must hold before the iterator is read; the same goes for the check on done + 1.
    ASSERT_NE(done, all.end());
    EXPECT_EQ(done->line, "Reeks: 1 dag");
    ASSERT_NE(done + 1, all.end());
    EXPECT_EQ((done + 1)->title, "NIEUWE LAK: ZUURSTOK");
    EXPECT_EQ((done + 1)->line, "Te vinden in de garage onder KLEUR");
    box.date = "2025-01-02";
    complete_today(box);
    // The second completion brings no paint: the total of 2 has none, and the earlier one is not
    // announced again.
    EXPECT_EQ(paint_toasts(box, "ZUURSTOK"), 1);
    EXPECT_EQ(paint_toasts(box, "MIDDERNACHT"), 0);
    box.date = "2025-01-03";
    complete_today(box);
    EXPECT_EQ(paint_toasts(box, "MIDDERNACHT"), 1);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(std::count(box.sounds.begin(), box.sounds.end(), "daily_done"), 3);
}

TEST(ProgressDaily, ADayAlreadyCompletedDoesNotReopen) {
    ProgressBox box;
    box.date = "2025-01-01";
    box.start();
    box->on_match_end(report(true));
    box->on_match_end(report(true));
    ASSERT_TRUE(box->daily_done());
    box.date = "2025-01-02";
    // Asking settles the 2nd of January, so going back below is a real change of day.
    EXPECT_FALSE(box->daily_done());
    // Drops the sound of the first completion, so the count of 0 at the end covers only the
    // repeated day.
    box.sounds.clear();
    // The clock is set back a day: that day's task stays done, with no second completion.
    box.date = "2025-01-01";
    EXPECT_TRUE(box->daily_done());
    box->on_match_end(report(true));
    box->on_match_end(report(true));
    EXPECT_EQ(box->counter("daily_done"), 1);
    EXPECT_EQ(std::count(box.sounds.begin(), box.sounds.end(), "daily_done"), 0);
    EXPECT_EQ(box->daily_total(), 1);
}

}  // namespace
}  // namespace pf
