// The furnishings of each table (obstacles, ramps, loose objects, decorations, hazard nodes and the
// Christmas snowfall), placed under the table's "Obstacles" node. Names of the items are what the LAN
// play finds them by, so they never change.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/particles/emitter_params.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/node3d.h"

namespace pf {

// Every item of the table `table_id` under `obstacles`, in order; an unknown id gets the kitchen's. The
// pool balls are not made here.
void furnish_table(eng::Node3D& obstacles, const std::string& table_id);

// A board of length `length` rising by `rise` onto an object whose near edge is at x = `x_high`: a static
// body in the group "ramp" tilted about z so its -x end is the high end, whose centre line there stands
// at (x_high, rise - sink). `width` runs along z, `thick` is the board's thickness.
struct RampSpec {
    float length, rise, thick, width, x_high, z, sink;
};
// The wedge between a ramp's board and the top, as a convex shape placed relative to `origin`: the body
// of the object the board leans on carries it, so no car gets under the board (where it would jam
// between board, object and top).
eng::Shape ramp_underside(const RampSpec& spec, const eng::Vec3& origin);
// Without the model the board shows `look` (in the board's frame), else a plain box of its size.
eng::StaticBody3D* add_ramp(eng::Node& parent, const std::string& name, const std::string& model,
                            const RampSpec& spec, void (*look)(eng::Node&) = nullptr);

// The falling snow behind the back wall; fewer flakes at low graphics quality.
int snowfall_amount(int quality);
eng::EmitterParams snowfall_params(int quality);
// Adds "Snowfall"; once in a scene it takes its flake count from the game's quality setting.
void add_snowfall(eng::Node3D& parent);

}  // namespace pf
