// The lasting record of the player on this device: statistics, tables won, car customisations, names,
// the computer's difficulty and challenge stars; kept in "progress.cfg" (section "progress").
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/core/catalog.h"

namespace pf {

struct PlayerRecord {
    PlayerRecord();

    std::map<std::string, int64_t> stats;  // the six counters of the game always exist
    std::vector<std::string> tables_won;
    eng::Dictionary custom;  // car id -> CarCustom
    std::string player_name = "SPELER";
    bool name_asked = false;
    std::array<std::string, 4> player_names{};
    std::array<int, 4> slot_paints{-1, -1, -1, -1};
    int difficulty = 1;
    std::map<std::string, int> challenge_stars;

    // A car without an unlock rule is always free; the rule's counter decides for the others.
    bool is_unlocked(const std::string& car_id) const;
    std::vector<CarInfo> unlocked_cars() const;
    eng::Dictionary car_custom(const std::string& car_id) const;
    int total_stars() const;
    void add_stat(const std::string& key, int64_t amount = 1);
};

}  // namespace pf
