/*
 * Filters the old entries into four places by index, then closes the gaps, so a seat's position in
 * the result is its new slot.
 */
#include "game/screens/lobby_line_up.h"

#include <algorithm>
#include <optional>

#include "game/core/catalog.h"
#include "game/core/device_ids.h"

namespace pf {

bool is_local_input(int device) {
    return device >= 0 || device == DEVICE_TOUCH || device == DEVICE_KEYBOARD;
}

int clamp_paint(int paint) {
    return std::clamp(paint, -1, PAINT_COUNT - 1);
}

std::vector<SeatBack> restore_line_up(const std::vector<PlayerEntry>& players,
                                      const std::array<int, 4>& slot_paints) {
    std::array<std::optional<SeatBack>, 4> at;
    auto taken = [&](auto same) {
        return std::any_of(at.begin(), at.end(), [&](const auto& s) { return s && same(*s); });
    };
    for (const PlayerEntry& p : players) {
        // The first valid entry for an index wins; later ones are skipped.
        if (p.index < 0 || p.index >= 4 || at[size_t(p.index)]) continue;
        if (!is_local_input(p.device) || !is_car_id(p.car)) continue;
        if (taken([&](const SeatBack& s) { return s.device == p.device || s.car == p.car; })) continue;
        SeatBack seat{p.device, p.car, p.wanted_team() == 1 ? 1 : 0, 0};
        // A paint of -1 in the entry falls back to the one kept for its old index.
        seat.paint = clamp_paint(p.paint != -1 ? p.paint : slot_paints[size_t(p.index)]);
        at[size_t(p.index)] = seat;
    }
    std::vector<SeatBack> out;
    for (const auto& s : at)
        if (s) out.push_back(*s);
    return out;
}

}  // namespace pf
