// Who plays what: the game mode and multiplayer mode, the chosen car and table, the players of the match
// (devices, cars, teams, paints, names), the LAN and challenge choices, and the mode tests over them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/core/catalog.h"
#include "game/core/player_entry.h"

namespace pf {

struct MatchSetup {
    std::string mode = "quick";  // "quick", "multi", "tournament", "challenge"
    std::string multi_mode = "ffa";
    int selected_car = 0;
    int selected_table = 0;
    std::vector<PlayerEntry> players;
    std::string challenge_id;
    bool net_online = false;
    eng::Dictionary net_customs;  // car id -> CarCustom

    // Each mode test holds only in "multi".
    bool is_teams() const;
    bool is_soccer() const;
    bool is_two_car() const;
    bool is_duel() const;
    bool is_king() const;
    bool is_bomb() const;
    bool is_race() const;
    bool is_special_mode() const;
    const ModeInfo& multi_mode_info() const;

    bool is_multi() const { return players.size() > 1; }
    int human_count() const { return players.empty() ? 1 : int(players.size()); }
    std::vector<std::string> human_car_ids() const;
    std::string player_car_id() const;
    int player_index_of(const std::string& car_id) const;
    int player_device(int index) const;
    eng::Color player_color(int index) const;
    std::string player_tag(int index) const;
    bool has_touch_player() const;
};

}  // namespace pf
