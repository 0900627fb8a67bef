/*
 * Reads the steady clock for elapsed ticks and the system clock for Unix time and dates. Only the
 * steady clock is immune to changes of the system time, so durations belong on ticks_msec(). Local
 * dates follow the machine's time zone.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {
// Set during static start-up so the clock counts from the start of the program, not its first use.
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();
}  // namespace

std::string LocalDate::to_text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

uint64_t Clock::ticks_msec() {
    auto d = std::chrono::steady_clock::now() - program_start;
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

int64_t Clock::unix_time() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double Clock::unix_time_precise() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDate Clock::local_date() {
    return local_date_at(unix_time());
}

LocalDate Clock::local_date_at(int64_t unix_seconds) {
    std::time_t t = std::time_t(unix_seconds);
    std::tm tm{};
    // A time that cannot be converted gives the default date, 1970-01-01, a Thursday.
    if (!::localtime_r(&t, &tm)) return {};
    // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

}  // namespace eng
