/*
 * Turns date texts into day numbers and works on those integers, so the ends of months and years
 * need no special care in the streak. day_number() is the gate: text that is no real date yields
 * nothing, and daily_streak() skips such entries. The functions keep no state between calls.
 */
#include "game/progress/daily_table.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace pf {

namespace {

// The digits are checked first because from_chars accepts a minus sign; its error code then
// catches numbers too large for an int.
bool read_number(std::string_view text, int& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 becomes day 306 of 1969 and comes out as 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

std::optional<int64_t> day_number(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!read_number(date.substr(0, 4), y) || !read_number(date.substr(5, 2), m) ||
        !read_number(date.substr(8, 2), d))
        return std::nullopt;
    static constexpr int LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    const int length = LENGTHS[m - 1] + (m == 2 && is_leap(y) ? 1 : 0);
    if (d > length) return std::nullopt;
    return days_from_civil(y, unsigned(m), unsigned(d));
}

int daily_row_for_day(int64_t day) {
    const int64_t n = int64_t(DAILY.size());
    // 7 and 22 share no factor, so 22 days in a row bring 22 different rows. Day -1 gives -4,
    // which the added `n` turns into 18.
    return int(((day * 7 + 3) % n + n) % n);
}

std::optional<int> daily_row_of(std::string_view id) {
    for (size_t i = 0; i < DAILY.size(); ++i)
        if (DAILY[i].id == id) return int(i);
    return std::nullopt;
}

int daily_goal_of(const DailyInfo& row) {
    return row.type == "win_fast" ? 1 : row.value;
}

int daily_streak(const std::vector<std::string>& done_dates, std::string_view today) {
    std::set<int64_t> days;
    for (const std::string& d : done_dates)
        if (auto n = day_number(d)) days.insert(*n);
    auto now = day_number(today);
    if (days.empty() || !now) return 0;
    // An unfinished today does not break the run: with days 5, 6 and 7 done and today 8, counting
    // starts at 7 and gives 3. The set has already merged repeated dates.
    int64_t day = days.count(*now) ? *now : *now - 1;
    int streak = 0;
    while (days.count(day)) ++streak, --day;
    return streak;
}

const DailyPaintInfo* daily_paint_reached_at(int total) {
    for (const DailyPaintInfo& p : DAILY_PAINTS)
        if (p.need == total) return &p;
    return nullptr;
}

}  // namespace pf
