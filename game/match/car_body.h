// The plain toy-car body used until car models exist: a painted body with a cabin, windows, bumpers and
// lights, and four wheels that turn and steer. Node names follow the car model contract ("Body",
// "Details", "WheelFL", "WheelFR", "WheelRL", "WheelRR"; front at -z, left at -x). Model space: the
// wheels stand on y = 0.12; the car scales the whole body by its SCALE.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/scene/node3d.h"

namespace pf {

inline constexpr float PLAIN_WHEEL_RADIUS = 0.27f;

std::unique_ptr<eng::Node3D> build_plain_car_body(const std::string& car_id, const eng::Color& paint);

// Every mesh below `root` goes to these render layers.
void set_render_layers(eng::Node* root, uint32_t layers);

}  // namespace pf
