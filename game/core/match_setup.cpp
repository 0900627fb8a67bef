/*
 * Answers questions about the match from the mode strings and the player list, without changing
 * either. The mode tests compare ids, and one id may satisfy several of them. The player lookups
 * take the first matching entry and have a fallback when none matches or the list is empty.
 */
#include "game/core/match_setup.h"

#include <algorithm>

#include "game/core/device_ids.h"

namespace pf {

bool MatchSetup::is_teams() const {
    // "soccer1" is a team mode here and also passes is_soccer, is_two_car and is_special_mode, so
    // these tests do not exclude each other.
    return mode == "multi" && (multi_mode == "teams" || multi_mode == "soccer" || multi_mode == "soccer1");
}
bool MatchSetup::is_soccer() const {
    return mode == "multi" && (multi_mode == "soccer" || multi_mode == "soccer1");
}
bool MatchSetup::is_two_car() const {
    return mode == "multi" && (multi_mode == "duel" || multi_mode == "soccer1");
}
bool MatchSetup::is_duel() const {
    return mode == "multi" && multi_mode == "duel";
}
bool MatchSetup::is_king() const {
    return mode == "multi" && multi_mode == "king";
}
bool MatchSetup::is_bomb() const {
    return mode == "multi" && multi_mode == "bomb";
}
bool MatchSetup::is_race() const {
    return mode == "multi" && multi_mode == "race";
}
bool MatchSetup::is_special_mode() const {
    return mode == "multi" && (multi_mode == "soccer" || multi_mode == "soccer1" || multi_mode == "bomb" ||
                               multi_mode == "race");
}

const ModeInfo& MatchSetup::multi_mode_info() const {
    for (const ModeInfo& m : MULTI_MODES)
        if (m.id == multi_mode) return m;
    // An unknown id gets the first table entry, so the returned reference is valid for any string.
    return MULTI_MODES[0];
}

std::vector<std::string> MatchSetup::human_car_ids() const {
    std::vector<std::string> out;
    for (const PlayerEntry& p : players) out.push_back(p.car);
    return out;
}

std::string MatchSetup::player_car_id() const {
    if (!players.empty()) return players.front().car;
    // The clamp keeps the index inside CARS: -1 picks the first car.
    return std::string(CARS[std::clamp(selected_car, 0, int(CARS.size()) - 1)].id);
}

int MatchSetup::player_index_of(const std::string& car_id) const {
    // An empty list stands for one human, index 0, in the chosen car; any other car gives -1.
    if (players.empty()) return car_id == player_car_id() ? 0 : -1;
    for (const PlayerEntry& p : players)
        if (p.car == car_id) return p.index;
    return -1;
}

int MatchSetup::player_device(int index) const {
    for (const PlayerEntry& p : players)
        if (p.index == index) return p.device;
    return DEVICE_ANY;
}

eng::Color MatchSetup::player_color(int index) const {
    // Indices past the ends share the end colours: 5 is painted like 3.
    return PLAYER_COLORS[std::clamp(index, 0, 3)];
}

std::string MatchSetup::player_tag(int index) const {
    return "P" + std::to_string(index + 1);
}

bool MatchSetup::has_touch_player() const {
    if (players.size() <= 1) return true;
    return std::any_of(players.begin(), players.end(), [](const PlayerEntry& p) {
        return p.device == DEVICE_TOUCH || p.device == DEVICE_ANY;
    });
}

}  // namespace pf
