// One human player of a match: which device drives which car, on which team, in which paint.
#pragma once

#include <optional>
#include <string>

#include "engine/core/variant.h"
#include "game/core/device_ids.h"

namespace pf {

struct PlayerEntry {
    int index = 0;            // 0-3 locally (position in the list), the LAN player id online
    int device = DEVICE_ANY;  // the device id that drives the car
    std::string car;          // car id
    std::optional<int> team;  // 0 red, 1 blue; missing means index modulo 2
    int paint = -1;           // -1 the car's own colour, else an index into the paint catalogue
    std::string name;         // upper case, may be empty

    int wanted_team() const { return team ? *team : index % 2; }

    // The record form the lobby and the LAN layer exchange; a missing key reads as its default.
    eng::Dictionary to_dict() const;
    static PlayerEntry from_dict(const eng::Dictionary& d);
};

}  // namespace pf
