/*
 * Checks the lookups behind the daily task: date text becomes a day number, the day number a row
 * index, and the index an entry of DAILY. The first two tests follow that chain; the rest take
 * refused dates, goals, streaks and paints on their own. No Progress service or file is involved,
 * so dates go in as plain text.
 */
#include "game/progress/daily_table.h"

#include <gtest/gtest.h>

#include <set>

namespace pf {
namespace {

struct DateCase {
    const char* date;
    int64_t day;
    const char* task;
};

TEST(DailyTable, TheTaskFollowsTheDate) {
    const DateCase cases[] = {
        {"1970-01-01", 0, "d_ko5"},
        {"2025-01-01", 20089, "d_win2"},
        {"2025-01-02", 20090, "d_workbench"},
        {"2025-01-03", 20091, "d_boer"},
    };
    for (const DateCase& c : cases) {
        auto day = day_number(c.date);
        // The assert leaves the test before an empty result would be dereferenced on the next
        // line.
        ASSERT_TRUE(day) << c.date;
        EXPECT_EQ(*day, c.day) << c.date;
        EXPECT_EQ(DAILY[size_t(daily_row_for_day(*day))].id, c.task) << c.date;
    }
}

TEST(DailyTable, TwentyTwoDaysBringEveryTaskOnce) {
    std::set<int> rows;
    // Days 100 to 121 are 22 in a row; a set as large as DAILY means no row came up twice.
    for (int64_t d = 100; d < 122; ++d) rows.insert(daily_row_for_day(d));
    EXPECT_EQ(rows.size(), DAILY.size());
    EXPECT_GE(daily_row_for_day(-5), 0);  // a date before 1970 still picks a row
}

TEST(DailyTable, TextThatIsNoDateHasNoDayNumber) {
    for (const char* bad :
         {"", "2025-1-01", "2025-13-01", "2025-02-30", "2023-02-29", "abcd-ef-gh", "2025/01/01"})
        EXPECT_FALSE(day_number(bad)) << bad;
    EXPECT_TRUE(day_number("2024-02-29"));
}

TEST(DailyTable, GoalOfAFastWinIsOne) {
    EXPECT_EQ(daily_goal_of(DAILY[size_t(*daily_row_of("d_fast"))]), 1);
    EXPECT_EQ(daily_goal_of(DAILY[size_t(*daily_row_of("d_win2"))]), 2);
    EXPECT_FALSE(daily_row_of("d_nope"));
}

TEST(DailyTable, StreakCountsBackFromTodayOrYesterday) {
    struct Case {
        const char* name;
        std::vector<std::string> done;
        const char* today;
        int streak;
    };
    // A streak may end yesterday: with today the 3rd, the 1st and 2nd give 2, while the 1st alone
    // gives 0.
    const Case cases[] = {
        {"none", {}, "2025-01-03", 0},
        {"two before today", {"2025-01-01", "2025-01-02"}, "2025-01-03", 2},
        {"three with today", {"2025-01-01", "2025-01-02", "2025-01-03"}, "2025-01-03", 3},
        {"a gap yesterday", {"2025-01-01"}, "2025-01-03", 0},
        {"across a month", {"2025-01-31", "2025-02-01"}, "2025-02-01", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(daily_streak(c.done, c.today), c.streak) << c.name;
}

TEST(DailyTable, PaintsComeAtTheirTotal) {
    EXPECT_EQ(daily_paint_reached_at(1)->name, "ZUURSTOK");
    // The total must match exactly: 2 gives null although the paint at 1 has already been passed.
    EXPECT_EQ(daily_paint_reached_at(2), nullptr);
    EXPECT_EQ(daily_paint_reached_at(3)->name, "MIDDERNACHT");
    EXPECT_EQ(daily_paint_reached_at(7)->name, "MUNT");
}

}  // namespace
}  // namespace pf
