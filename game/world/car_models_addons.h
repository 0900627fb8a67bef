// The add-ons and stickers customisation puts on a body, placed by the body's measured bounds. Each is a
// plain node added to the root whose parts are merged per material, so an add-on costs a draw call per
// colour, not per part. Only the customisation of the car models uses these.
#pragma once

#include "engine/core/color.h"
#include "engine/mesh/bounds3.h"
#include "engine/scene/node3d.h"

namespace pf {

// "CustomSpoiler": a wing on two struts over the rear deck, in the body colour.
void add_big_spoiler(eng::Node3D& root, const eng::Bounds3& bounds, const eng::Color& body_color);
// "CustomRoofBox": a luggage box on two rails on the roof.
void add_roof_box(eng::Node3D& root, const eng::Bounds3& bounds);
// "CustomRocket": a rocket along the roof, with a band in the body colour ("RocketBand").
void add_rocket(eng::Node3D& root, const eng::Bounds3& bounds, const eng::Color& body_color);
// "CustomStickers": sticker n on both flanks.
void add_stickers(eng::Node3D& root, const eng::Bounds3& bounds, int sticker);

}  // namespace pf
