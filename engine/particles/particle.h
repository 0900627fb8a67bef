// One live particle as the renderer draws it: an instance of the emitter's mesh.
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

struct Particle {
    Vec3 position{0.0f};  // world space, or the emitter's space when it uses local coordinates
    Quat rotation{1, 0, 0, 0};
    float scale = 1.0f;
    Color color{1, 1, 1, 1};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;

    Mat4 to_mat4() const;

    // Set at birth.
    float base_scale = 1.0f;
    Color base_color{1, 1, 1, 1};
    Vec3 spin_axis{0, 1, 0};
    float angle = 0.0f;             // radians about spin_axis
    float angular_velocity = 0.0f;  // radians per second
    float damping = 0.0f;
};

}  // namespace eng
