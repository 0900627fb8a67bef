/*
 * Derives a slot's label, counted from one, and its colour, which repeats when the palette runs
 * out.
 */
#include "game/remote/remote_constants.h"

#include "game/core/catalog.h"

namespace pf {

std::string slot_label(int slot) {
    return "P" + std::to_string(slot + 1);
}

std::string slot_color(int slot) {
    int i = slot % int(PLAYER_COLORS.size());
    // The remainder keeps the sign of slot, so -1 ends up at the last colour.
    if (i < 0) i += int(PLAYER_COLORS.size());
    return "#" + PLAYER_COLORS[size_t(i)].to_html(false);
}

}  // namespace pf
