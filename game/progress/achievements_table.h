// The 27 lifetime achievements: each a threshold on one measure of the progress record, checked in this
// order (which is also the order their notifications queue in and the grid shows them).
#pragma once

#include <array>
#include <string_view>

#include "engine/core/color.h"

namespace pf {

// The text members are views that own nothing, so a row must be built from text that outlives it.
// The rows below use string literals, which last as long as the program.
struct AchievementInfo {
    // Has to be unique: achievement_by_id returns the first match, so a second row with the same
    // id could never be found.
    std::string_view id;
    std::string_view name;
    std::string_view desc;
    std::string_view shape;  // "star", "circle" or "shield"
    // Used for the unlocked badge only; a locked one is filled with BADGE_OFF.
    eng::Color color;
    // Rows may share a measure at different thresholds: "wins" has rows at 1, 10 and 50,
    // "best_streak" at 3 and 7.
    std::string_view measure;  // a counter name, or "tables_won", "tables_won_all", "cars_played_all"
    // In the unit of the measure. The "hour" row asks for 3600 of "play_time", so that measure
    // counts seconds.
    double threshold = 1;
};

// The row count is part of the type: a 28th row does not compile until 27 is raised, while a
// removed row would compile and leave an empty row at the end, with an empty id and threshold 1.
// Being inline, the table is one object for the whole program, so pointers to its rows stay valid.
// Most descriptions repeat the threshold in words, so a changed number usually needs a changed
// text as well.
inline constexpr std::array<AchievementInfo, 27> ACHIEVEMENTS{{
    {"first_win", "EERSTE ZEGE", "Win je eerste wedstrijd", "star", eng::Color::hex(0xffd21f), "wins", 1},
    {"wins10", "WINNAAR", "Win 10 wedstrijden", "star", eng::Color::hex(0xffd21f), "wins", 10},
    {"wins50", "KAMPIOEN", "Win 50 wedstrijden", "star", eng::Color::hex(0xff9a1f), "wins", 50},
    {"ko10", "DUWER", "Gooi 10 auto's plofrand", "circle", eng::Color::hex(0xff5a4f), "knockouts", 10},
    {"ko50", "BULLDOZER", "Gooi 50 auto's plofrand", "circle", eng::Color::hex(0xe53a2c), "knockouts", 50},
    {"ko100", "SLOOPKOGEL", "Gooi 100 auto's plofrand", "shield", eng::Color::hex(0xc0241b), "knockouts",
     100},
    {"matches10", "VASTE GAST", "Speel 10 wedstrijden", "circle", eng::Color::hex(0x2ee6f0), "matches", 10},
    {"matches50", "TAFELVETERAAN", "Speel 50 wedstrijden", "shield", eng::Color::hex(0x2ee6f0), "matches",
     50},
    {"all_tables", "WERELDREIZIGER", "Win op elke tafel", "shield", eng::Color::hex(0x8fe12a),
     "tables_won_all", 1},
    {"tables3", "ROUTINE", "Win op 3 verschillende tafels", "circle", eng::Color::hex(0x8fe12a), "tables_won",
     3},
    {"all_cars", "AUTOLIEFHEBBER", "Speel met elke auto", "shield", eng::Color::hex(0xff9ec4),
     "cars_played_all", 1},
    {"teams_win", "TEAMSPELER", "Win een 2 tegen 2", "star", eng::Color::hex(0x1e5fd8), "team_wins", 1},
    {"duel_win", "DUELLIST", "Win een 1 tegen 1", "circle", eng::Color::hex(0x7b4fd6), "duel_wins", 1},
    {"king_win", "KONING", "Win Koning van de tafel", "star", eng::Color::hex(0xe9b526), "king_wins", 1},
    {"goal1", "DOELPUNT!", "Scoor in voetbal", "circle", eng::Color::hex(0xf6f2ea), "goals", 1},
    {"hattrick", "HATTRICK", "Scoor 3 keer in één voetbalwedstrijd", "star", eng::Color::hex(0xf6f2ea),
     "hattricks", 1},
    {"bomb5", "BOMMENTEMMER", "Overleef de hete aardappel 5 keer", "shield", eng::Color::hex(0xff7a1a),
     "bombs_survived", 5},
    {"race_win", "COUREUR", "Win een race", "star", eng::Color::hex(0x2a2c31), "race_wins", 1},
    {"big_win", "GROOTGRUTTER", "Win op een tafel van 1,5x", "circle", eng::Color::hex(0x2e9e4a), "big_wins",
     1},
    {"no_boost", "ZEN-MEESTER", "Win zonder turbo te gebruiken", "circle", eng::Color::hex(0x5ee0b5),
     "noboost_wins", 1},
    {"fast_win", "BLIKSEMSNEL", "Win binnen 60 seconden", "star", eng::Color::hex(0x2ee6f0), "fast_wins", 1},
    {"pocket3", "BILJARTHAAI", "Duw 3 auto's in een pocket", "circle", eng::Color::hex(0x1b6f3a), "pockets",
     3},
    {"multi_ko", "OPRUIMER", "Gooi 3 auto's plofrand in één wedstrijd", "shield", eng::Color::hex(0xff5a4f),
     "best_ko_match", 3},
    {"daily1", "ELKE DAG", "Haal een dagelijkse uitdaging", "circle", eng::Color::hex(0xffd21f), "daily_done",
     1},
    {"streak3", "OP DREEF", "3 dagelijkse uitdagingen op rij", "star", eng::Color::hex(0xff9a1f),
     "best_streak", 3},
    {"streak7", "WEEKSTER", "7 dagelijkse uitdagingen op rij", "shield", eng::Color::hex(0xe9b526),
     "best_streak", 7},
    {"hour", "TAFELVERSLAAFD", "Speel in totaal een uur", "shield", eng::Color::hex(0x7b4fd6), "play_time",
     3600},
}};

// The row of an id, null for an id in no row.
const AchievementInfo* achievement_by_id(std::string_view id);

}  // namespace pf
