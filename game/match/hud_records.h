// The records the match hands to its in-match display: one per local human car for the player panels, and
// one per shown car for the race panel. HUD calls carry them as dictionaries.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/variant.h"
#include "game/core/catalog.h"

namespace pf {

struct HudPlayerInfo {
    int index = 0;    // the player's index 0-3
    std::string car;  // id of the car the player drives

    static HudPlayerInfo from(const eng::Variant& v) {
        const eng::Dictionary& d = v.as_dict();
        return {int(d.get_int("index")), d.get_string("car")};
    }
};

struct RaceHudRow {
    std::string label;  // the player's label in multiplayer, else ""
    eng::Color color = COLOR_YELLOW;
    int pos = 1;
    int lap = 1;
    int laps = RACE_LAPS;
    int gate = 1;
    double angle = 0.0;  // screen direction to the next gate: 0 right, clockwise positive
    bool done = false;

    static RaceHudRow from(const eng::Variant& v) {
        const eng::Dictionary& d = v.as_dict();
        RaceHudRow r;
        r.label = d.get_string("label");
        r.color = d.get("color", eng::Variant(COLOR_YELLOW)).as_color(COLOR_YELLOW);
        r.pos = int(d.get_int("pos", 1));
        r.lap = int(d.get_int("lap", 1));
        r.laps = int(d.get_int("laps", RACE_LAPS));
        r.gate = int(d.get_int("gate", 1));
        r.angle = d.get_real("angle");
        r.done = d.get_bool("done");
        return r;
    }
};

}  // namespace pf
