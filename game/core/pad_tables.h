// The controller tables the player made, kept in "settings.cfg" (section "pads").
#pragma once

#include "engine/core/variant.h"

namespace pf {

struct PadTables {
    eng::Dictionary pad_maps;  // GUID -> PadMapEntry {"name", "raw": {"a","b","x","y"}}
    eng::Dictionary pad_keys;  // "a" / "b" -> key code
    eng::Dictionary pad_skip;  // GUID -> true
};

}  // namespace pf
