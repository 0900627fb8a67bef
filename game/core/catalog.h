// The fixed catalogues of the game: cars, tables, table sizes, multiplayer modes, palette and the numbers
// the match modes share. Everything here is constant data; look-ups that may miss live in Game.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/color.h"

namespace pf {

inline constexpr eng::Color COLOR_NAVY = eng::Color::hex(0x14213d);
inline constexpr eng::Color COLOR_NAVY_DARK = eng::Color::hex(0x0b1426);
inline constexpr eng::Color COLOR_YELLOW = eng::Color::hex(0xffd21f);
inline constexpr eng::Color COLOR_CYAN = eng::Color::hex(0x2ee6f0);
inline constexpr eng::Color COLOR_CREAM = eng::Color::hex(0xfff4dc);

// A counter of the lasting record (or "tables_won") that must reach a value before a car is offered.
struct UnlockRule {
    std::string_view stat;
    int value = 0;
    std::string_view text;
};

struct CarInfo {
    std::string_view id;
    std::string_view name;
    std::string_view type;
    eng::Color color;
    int speed = 1;
    int weight = 1;
    int grip = 1;
    std::string_view special;
    std::optional<UnlockRule> unlock;
};

struct TableInfo {
    std::string_view id;
    std::string_view name;
};

struct ModeInfo {
    std::string_view id;
    std::string_view name;
    std::string_view desc;
};

// The position in this list is the car index used by selected_car and wherever a car is given by number.
inline constexpr std::array<CarInfo, 10> CARS{{
    {"rally", "BLIKSEM", "Rallyauto", eng::Color::hex(0xe63b2e), 4, 3, 4, "Extra krachtige boost", {}},
    {"pickup", "BULLDOZER", "Pick-up", eng::Color::hex(0x1f5fd6), 3, 4, 4, "Harde botsingen", {}},
    {"buggy", "SPRINKHAAN", "Buggy", eng::Color::hex(0x8fe22b), 5, 2, 5, "Springen over tegenstanders", {}},
    {"van", "BAKSTEEN", "Busje", eng::Color::hex(0xffc61a), 2, 5, 3, "Tijdelijk extra zwaar worden", {}},
    {"monster", "BEER", "Monstertruck", eng::Color::hex(0xff7a1a), 3, 5, 3,
     "Rijdt over kleine obstakels heen", UnlockRule{"wins", 3, "Win 3 wedstrijden"}},
    {"schoolbus", "MEESTER", "Schoolbus", eng::Color::hex(0xffb000), 2, 5, 2, "Duwt alles opzij",
     UnlockRule{"knockouts", 15, "Gooi 15 auto's plofrand"}},
    {"icecream", "IJSJE", "IJswagen", eng::Color::hex(0xff9ec4), 3, 3, 4, "Laat een glad ijsspoor achter",
     UnlockRule{"matches", 10, "Speel 10 wedstrijden"}},
    {"tractor", "BOER", "Tractor", eng::Color::hex(0x2e9e4a), 1, 5, 5, "Bijna niet plofrand te krijgen",
     UnlockRule{"tables_won", 3, "Win op 3 verschillende tafels"}},
    {"firetruck", "SPUIT", "Brandweerauto", eng::Color::hex(0xd8262a), 2, 5, 3,
     "Waterkanon: spuit auto's voor je weg", UnlockRule{"knockouts", 30, "Gooi 30 auto's plofrand"}},
    {"taxi", "CHAUFFEUR", "Taxi", eng::Color::hex(0xffd21f), 4, 3, 4, "Toeter: blaast auto's om je heen weg",
     UnlockRule{"matches", 20, "Speel 20 wedstrijden"}},
}};

// The position in this list is the table index used by selected_table and the tournament.
// Whether an id from outside (a file, a peer) names one of the ten cars; nothing is built from any other.
constexpr bool is_car_id(std::string_view id) {
    for (const CarInfo& c : CARS)
        if (c.id == id) return true;
    return false;
}

inline constexpr std::array<TableInfo, 9> TABLES{{
    {"kitchen", "KEUKENTAFEL"},
    {"desk", "BUREAU"},
    {"pool", "POOLTAFEL"},
    {"picnic", "PICKNICKTAFEL"},
    {"workbench", "WERKBANK"},
    {"birthday", "VERJAARDAG"},
    {"christmas", "KERSTDINER"},
    {"bathroom", "BADKAMER"},
    {"carousel", "DRAAITAFEL"},
}};

// The row of a table index from the settings, a menu or a peer; one out of range gets the nearest row.
constexpr const TableInfo& table_at(int index) {
    return TABLES[size_t(std::clamp(index, 0, int(TABLES.size()) - 1))];
}

inline constexpr std::array<double, 3> TABLE_SIZES{1.0, 1.25, 1.5};

inline constexpr std::array<ModeInfo, 8> MULTI_MODES{{
    {"ffa", "IEDER VOOR ZICH", "De laatste auto op tafel wint de ronde"},
    {"teams", "2 TEGEN 2", "Team ROOD tegen team BLAUW: duw het andere team plofrand"},
    {"duel", "1 TEGEN 1", "Twee auto's, eerste tot 3 rondes wint (alleen: jij tegen de computer)"},
    {"king", "KONING VAN DE TAFEL", "Sta als enige in de cirkel: eerste tot 100 punten wint"},
    {"soccer", "VOETBAL 2 TEGEN 2",
     "Duw de bal in het doel van het andere team: eerste tot 3 goals of 2 minuten"},
    {"soccer1", "VOETBAL 1 TEGEN 1", "Jij tegen een ander: duw de bal in zijn doel, eerste tot 3 goals"},
    {"bomb", "HETE AARDAPPEL", "Geef de bom door door te botsen! Wie hem heeft als hij ontploft, ligt eruit"},
    {"race", "RACE", "Rijd 3 rondes langs de genummerde poortjes: wie is het eerst binnen?"},
}};

inline constexpr int ROUNDS_TO_WIN = 3;
inline constexpr int TOURNEY_TABLES = 4;
inline constexpr std::array<int, 4> TOURNEY_POINTS{5, 3, 2, 1};
inline constexpr int SOCCER_GOALS = 3;
inline constexpr double SOCCER_TIME = 120.0;
inline constexpr int RACE_LAPS = 3;
inline constexpr double KING_TARGET = 100.0;
inline constexpr double KING_RATE = 10.0;

inline constexpr std::array<std::string_view, 3> DIFFICULTY_NAMES{"MAKKELIJK", "NORMAAL", "MOEILIJK"};
inline constexpr std::array<std::string_view, 4> QUALITY_NAMES{"SNEL", "LAAG", "MIDDEL", "HOOG"};

inline constexpr std::array<eng::Color, 4> PLAYER_COLORS{eng::Color::hex(0xe63b2e), eng::Color::hex(0x2f7cf6),
                                                         eng::Color::hex(0x3cc24a),
                                                         eng::Color::hex(0xffd21f)};
inline constexpr std::array<std::string_view, 2> TEAM_NAMES{"ROOD", "BLAUW"};
inline constexpr std::array<eng::Color, 2> TEAM_COLORS{eng::Color::hex(0xff4a3d), eng::Color::hex(0x2f8cff)};

// The lasting counters every record starts with.
inline constexpr std::array<std::string_view, 6> DEFAULT_STATS{"wins",       "matches",    "knockouts",
                                                               "tables_won", "rounds_won", "falls"};

// The garage's paint catalogue has this many entries; a slot paint is -1 or an index below it.
inline constexpr int PAINT_COUNT = 11;

}  // namespace pf
