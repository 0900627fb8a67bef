// What the match car needs around its body model: the plain stand-in body for when no model is built, and
// the render layers its meshes go to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/scene/node3d.h"

namespace pf {

// The wheel radius the wheel spin is timed for.
inline constexpr float PLAIN_WHEEL_RADIUS = 0.27f;

// One painted box of 0.95 x 0.45 x 1.6 standing on y = 0, under a root named "CarModel_" + id.
std::unique_ptr<eng::Node3D> build_plain_car_body(const std::string& car_id, const eng::Color& paint);

// Every mesh below `root` goes to these render layers.
void set_render_layers(eng::Node* root, uint32_t layers);

}  // namespace pf
