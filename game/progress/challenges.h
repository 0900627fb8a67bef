// Challenges: the fixed catalogue of the fifteen single-round challenges, the three groups in which they
// open as the total of stars grows, the five garage rewards that total unlocks, the time limit of every
// challenge round and the texts of goals and conditions. Static data and look-ups only.
//
// A challenge row (`ChallengeInfo`) is a dictionary: "id", "title", "table", "car" ("" = the player's
// choice), "desc", "goal", "rules", "stars" (two conditions), "opponents" (car ids, "" = any free car),
// "difficulty" (0-2) and "mods" ("hunt_player", "wind_mult", "no_powerups"). A condition is a dictionary
// of "type" and, for some types, "value".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "game/core/services.h"

namespace pf {

// A garage option that a total of stars opens; the garage locks its options by these ids.
struct RewardInfo {
    std::string_view id;
    int stars = 0;
    std::string_view name;
};

// Challenges with an index in [from, to) open once the total of stars reaches `stars`.
struct ChallengeGroup {
    int from = 0;
    int to = 0;
    int stars = 0;
};

class Challenges {
  public:
    Challenges() = delete;

    // Every challenge round ends this many seconds after "GO!".
    static constexpr double MAX_TIME = 90.0;
    static constexpr int STARS_EACH = 3;

    static constexpr std::array<ChallengeGroup, 3> GROUPS{{{0, 5, 0}, {5, 10, 5}, {10, 15, 14}}};

    // In order of their stars.
    static constexpr std::array<RewardInfo, 5> REWARDS{{{"paint_gold", 5, "GOUDLAK"},
                                                        {"sticker_crown", 10, "STICKER KROON"},
                                                        {"spoiler_rocket", 18, "RAKETSPOILER"},
                                                        {"paint_chrome", 26, "CHROOMLAK"},
                                                        {"rims_neon", 36, "NEON-VELGEN"}}};

    // The fifteen rows in menu order.
    static const std::vector<eng::Dictionary>& LIST();

    static int count();
    // Position in LIST; -1 for an id in no row.
    static int index_of(const std::string& id);
    // The row of that id; empty for an id in no row.
    static eng::Dictionary get_data(const std::string& id);
    // Index in TABLES of the row's "table"; 0 when no table has that id.
    static int table_index(const eng::Dictionary& challenge);
    // The translated name of the row's table.
    static std::string table_name(const eng::Dictionary& challenge);

    // The group holding that index; the last group for an index in none.
    static const ChallengeGroup& group_of(int index);
    static int stars_needed(int index);
    static bool is_open(int index, int total_stars);

    // {"id", "stars", "name"} of that reward; empty for an unknown id.
    static eng::Dictionary reward(const std::string& id);

    // The translated text of one condition, filled with its "value" (0 when absent); an unknown type is
    // shown as it stands.
    static std::string cond_text(const eng::Dictionary& condition);
    // "Win de ronde" for a "win" goal, else the goal's condition text.
    static std::string goal_text(const eng::Dictionary& challenge);

    // The catalogue as Game asks for it (start-up installs it with set_challenge_catalog).
    static std::unique_ptr<ChallengeCatalog> catalog();
};

}  // namespace pf
