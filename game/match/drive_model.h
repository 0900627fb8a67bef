// The car's driving rules as pure functions of one physics step: the boost meter, engine, brakes, lateral
// grip, steering and self-righting. Car applies the results to its body; tests check them directly.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "game/match/car_stats.h"

namespace pf {

inline constexpr double BOOST_DRAIN = 0.55;
inline constexpr double BOOST_REFILL = 0.12;
inline constexpr double BOOST_REFILL_SUDDEN_DEATH = 0.4;
inline constexpr double BOOST_MIN = 0.05;
// Boost held on an empty meter would stop and start again every few steps (a rattle of boost sounds):
// once it has stopped, the meter must refill to this before it can start again.
inline constexpr double BOOST_RESTART_MIN = 0.15;

struct BoostStep {
    double meter = 1.0;
    bool boosting = false;
    bool started = false;  // boosting now and not in the previous step
};
BoostStep step_boost(double meter, bool boost_input, bool controls_enabled, bool was_boosting,
                     bool sudden_death, double dt);

// What the car knows of itself in one step.
struct DriveState {
    eng::Vec3 forward{0, 0, -1};
    eng::Vec3 right{1, 0, 0};
    eng::Vec3 velocity{0.0f};
    eng::Vec3 angular_velocity{0.0f};
    bool grounded = true;
    bool human = false;
    bool boosting = false;
    double steer = 0.0;
    double throttle = 0.0;
    double mass = 1.5;
    double slip_time = 0.0;
    double tires_time = 0.0;
    double surface_grip = 1.0;
    double surface_drag = 0.0;
};

struct DriveResult {
    eng::Vec3 force{0.0f};             // central force for this step
    eng::Vec3 angular_velocity{0.0f};  // with the yaw rate moved toward its target
    double forward_speed = 0.0;
    double side_speed = 0.0;
    bool sliding = false;
    bool dust = false;
    bool skid = false;  // lay skid marks this step
};

// Engine and top speed after tyres, honey and boost.
struct EngineFigures {
    double engine = 0.0;
    double top = 0.0;
};
EngineFigures engine_figures(const CarStats& st, std::string_view car_id, const DriveState& s);

// A car in the air gets no force and keeps its spin.
DriveResult compute_drive(const CarStats& st, std::string_view car_id, const DriveState& s, double dt);

// Speed factor of steering: none at standstill without throttle, a floor once the throttle is pressed.
double steer_speed_factor(double forward_speed, double throttle, bool human);

inline constexpr double RIGHTING_UP_LIMIT = 0.3;
inline constexpr double RIGHTING_DELAY = 1.5;
inline constexpr double RIGHTING_MIN_HEIGHT = -0.5;
inline constexpr double RIGHTING_LIFT = 0.8;

struct RightingStep {
    double upside_time = 0.0;
    bool right_now = false;
};
// `up_y` is the vertical component of the car's up vector.
RightingStep step_righting(double upside_time, double up_y, double height, double dt);

}  // namespace pf
