// The line-up a lobby opens with: the players of the last local match put back into their slots. The
// list may come from anywhere that wrote `players` (a LAN game, an old save, a stray write), so only
// entries a local device can drive get a slot, each device and each car once, and the slots stay P1 to
// Pn without a gap.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/core/player_entry.h"

namespace pf {

struct SeatBack {
    int device = 0;
    std::string car;
    int team = 0;
    int paint = -1;
};

// A controller, a phone, the keyboard or the touch screen; not a LAN car, a puppet or "any device".
bool is_local_input(int device);

// The seats in slot order (at most four), from the entries whose "index" is below 4.
std::vector<SeatBack> restore_line_up(const std::vector<PlayerEntry>& players,
                                      const std::array<int, 4>& slot_paints);

// A paint a slot may hold: -1 (the car's own colour) to the last paint of the catalogue.
int clamp_paint(int paint);

}  // namespace pf
