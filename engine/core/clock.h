// Time as the game asks for it: a monotonic millisecond clock, Unix time and the local calendar date.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct LocalDate {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
    // "2026-12-31": sorts in date order, good as a key for daily records.
    std::string to_text() const;
    bool operator==(const LocalDate&) const = default;
};

class Clock {
  public:
    // Milliseconds since the program started; never goes backwards.
    static uint64_t ticks_msec();
    // Seconds since 1970-01-01 UTC.
    static int64_t unix_time();
    static double unix_time_precise();
    static LocalDate local_date();
    static LocalDate local_date_at(int64_t unix_seconds);
};

}  // namespace eng
