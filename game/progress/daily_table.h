// The daily challenge's fixed data and its calendar arithmetic: the 22 tasks, the four paints they earn,
// the day number of a local date, which task a date brings and how long a run of completed days is.
// Everything here follows from the date text alone, so every player sees the same task on the same day.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace pf {

struct DailyInfo {
    std::string_view id;
    std::string_view text;
    std::string_view type;  // "play", "win", "win_mode", "knockouts", "win_no_boost", "win_fast", ...
    int value = 1;
    // At most one filter per row; empty when the row has none.
    std::string_view table;
    std::string_view car;
    std::string_view mode;   // a fragment of the mode text "mode|multi_mode"
    std::string_view event;  // for the type "event"
};

inline constexpr std::array<DailyInfo, 22> DAILY{{
    {"d_play3", "Speel 3 wedstrijden", "play", 3, {}, {}, {}, {}},
    {"d_win1", "Win een wedstrijd", "win", 1, {}, {}, {}, {}},
    {"d_win2", "Win 2 wedstrijden", "win", 2, {}, {}, {}, {}},
    {"d_ko5", "Gooi 5 auto's plofrand", "knockouts", 5, {}, {}, {}, {}},
    {"d_ko10", "Gooi 10 auto's plofrand", "knockouts", 10, {}, {}, {}, {}},
    {"d_pool", "Win op de pooltafel", "win", 1, "pool", {}, {}, {}},
    {"d_kitchen", "Win op de keukentafel", "win", 1, "kitchen", {}, {}, {}},
    {"d_picnic", "Win op de picknicktafel", "win", 1, "picnic", {}, {}, {}},
    {"d_birthday", "Win op het verjaardagsfeest", "win", 1, "birthday", {}, {}, {}},
    {"d_workbench", "Win op de werkbank", "win", 1, "workbench", {}, {}, {}},
    {"d_noboost", "Win een wedstrijd zonder turbo", "win_no_boost", 1, {}, {}, {}, {}},
    {"d_fast", "Win een wedstrijd binnen 90 seconden", "win_fast", 90, {}, {}, {}, {}},
    {"d_pockets", "Duw 3 auto's in een pocket", "event", 3, {}, {}, {}, "pocket"},
    {"d_goals", "Scoor 2 doelpunten in voetbal", "event", 2, {}, {}, {}, "goal"},
    {"d_bomb", "Geef de bom 5 keer door", "event", 5, {}, {}, {}, "bomb_pass"},
    {"d_laps", "Rijd 5 rondjes in een race", "event", 5, {}, {}, {}, "lap"},
    {"d_boer", "Win met BOER", "win", 1, {}, "tractor", {}, {}},
    {"d_bliksem", "Win met BLIKSEM", "win", 1, {}, "rally", {}, {}},
    {"d_bulldozer", "Win met BULLDOZER", "win", 1, {}, "pickup", {}, {}},
    {"d_teams", "Win een 2 tegen 2", "win_mode", 1, {}, {}, "team", {}},
    {"d_big", "Win op een tafel van 1,5x", "win_scale", 1, {}, {}, {}, {}},
    {"d_play5", "Speel 5 wedstrijden", "play", 5, {}, {}, {}, {}},
}};

struct DailyPaintInfo {
    std::string_view id;
    std::string_view name;
    eng::Color color;
    int need = 1;  // completed days in total
};

inline constexpr std::array<DailyPaintInfo, 4> DAILY_PAINTS{{
    {"zuurstok", "ZUURSTOK", eng::Color::hex(0xff4fa3), 1},
    {"middernacht", "MIDDERNACHT", eng::Color::hex(0x26307a), 3},
    {"lava", "LAVA", eng::Color::hex(0xff4b12), 5},
    {"munt", "MUNT", eng::Color::hex(0x5ee0b5), 7},
}};

// Days from 1970-01-01 to a "YYYY-MM-DD" date (negative before it); nothing for text that is no date.
std::optional<int64_t> day_number(std::string_view date);
// The row of DAILY a day brings: (day × 7 + 3) modulo 22, never negative.
int daily_row_for_day(int64_t day);
// The row of an id, nothing for an id in no row.
std::optional<int> daily_row_of(std::string_view id);
// The goal of a row: 1 for "win_fast" (its value is the time limit), else its value.
int daily_goal_of(const DailyInfo& row);
// Consecutive completed days ending today, or ending yesterday while today is not among them.
int daily_streak(const std::vector<std::string>& done_dates, std::string_view today);
// The paint whose need is exactly this total, none otherwise.
const DailyPaintInfo* daily_paint_reached_at(int total);

}  // namespace pf
