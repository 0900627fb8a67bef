/*
 * Checks that the tick counter never runs backwards and that Unix seconds become the right local
 * date, with the time zone pinned to UTC.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "test_support.h"

using eng::test::ScopedEnv;

namespace {

TEST(Clock, MonotonicAndCalendar) {
    uint64_t a = eng::Clock::ticks_msec();
    uint64_t b = eng::Clock::ticks_msec();
    EXPECT_LE(a, b);
    EXPECT_GT(eng::Clock::unix_time(), 1700000000);
    {
        // The C library may keep the zone it read earlier, so tzset must follow each change of TZ.
        ScopedEnv tz("TZ", "UTC");
        ::tzset();
        // The last number of want is the weekday: 1970-01-01 was a Thursday, 4, and 2000-02-29 a
        // Tuesday, 2.
        struct Case {
            int64_t t;
            eng::LocalDate want;
            const char* text;
        } cases[] = {{0, {1970, 1, 1, 4}, "1970-01-01"},
                     {1798675200, {2026, 12, 31, 4}, "2026-12-31"},
                     {951782400, {2000, 2, 29, 2}, "2000-02-29"}};
        for (const auto& c : cases) {
            EXPECT_EQ(eng::Clock::local_date_at(c.t), c.want) << c.t;
            EXPECT_EQ(eng::Clock::local_date_at(c.t).to_text(), c.text);
        }
    }
    ::tzset();
}

}  // namespace
