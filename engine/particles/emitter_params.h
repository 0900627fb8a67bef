// Everything that shapes a particle emitter: how many, how long, from where, which way, how fast, and how
// each particle's size, colour and turn change over its life. Angles are degrees; times seconds.
#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/image/color_ramp.h"
#include "engine/particles/curve.h"

namespace eng {

enum class EmissionShape { Point, Box, Sphere, SphereSurface };

struct EmitterParams {
    int amount = 8;              // particles alive at most; one per slot
    double lifetime = 1.0;       // one emission cycle; each slot emits once per cycle
    bool one_shot = false;       // one cycle, then stop and report finished once every particle has died
    float explosiveness = 0.0f;  // 0: spread over the cycle, 1: all at the cycle's start
    float randomness = 0.0f;     // 0..1: jitter of each slot's emission time within its share
    float lifetime_randomness = 0.0f;  // 0..1: a particle lives lifetime x (1 - this x random)
    double preprocess = 0.0;           // seconds simulated at once when emission starts
    bool local_coords = false;         // particles follow the emitter (else they stay where they were born)
    bool emitting = true;

    EmissionShape shape = EmissionShape::Point;
    Vec3 box_extents{1.0f};  // half size
    float sphere_radius = 1.0f;

    Vec3 direction{1, 0, 0};
    float spread = 45.0f;  // half angle of the cone around direction; 180 = every way
    float initial_velocity_min = 0.0f;
    float initial_velocity_max = 0.0f;
    Vec3 gravity{0.0f, -9.8f, 0.0f};
    float damping_min = 0.0f;  // speed lost per second (m/s per s), never below 0
    float damping_max = 0.0f;

    float scale_min = 1.0f;
    float scale_max = 1.0f;
    Curve scale_curve;  // times the start scale, over life (empty = 1)

    Color color{1, 1, 1, 1};
    ColorRamp color_ramp;          // times the colour, over life (empty = white)
    ColorRamp color_initial_ramp;  // start colour drawn at random along it (empty = white)

    float angle_min = 0.0f;  // start turn about the spin axis
    float angle_max = 0.0f;
    float angular_velocity_min = 0.0f;  // degrees per second
    float angular_velocity_max = 0.0f;
    Vec3 spin_axis{0.0f};              // zero: a random axis per particle
    bool align_y_to_velocity = false;  // the particle's +y follows its motion (streaks)

    uint64_t seed = 0;
};

}  // namespace eng
