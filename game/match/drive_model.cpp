/*
 * Computes one physics step of driving from plain values and returns the results, keeping no
 * state. The caller carries the meter, boost flag, yaw rate and upside-down time from one step
 * into the next.
 */
#include "game/match/drive_model.h"

#include <algorithm>
#include <cmath>

namespace pf {

BoostStep step_boost(double meter, bool boost_input, bool controls_enabled, bool was_boosting,
                     bool sudden_death, double dt) {
    BoostStep out;
    // At a meter of 0.10 a running boost goes on, but a new one cannot start.
    out.boosting = boost_input && meter > (was_boosting ? BOOST_MIN : BOOST_RESTART_MIN) && controls_enabled;
    out.started = out.boosting && !was_boosting;
    if (out.boosting) {
        out.meter = std::max(0.0, meter - BOOST_DRAIN * dt);
    } else {
        double rate = sudden_death ? BOOST_REFILL_SUDDEN_DEATH : BOOST_REFILL;
        out.meter = std::min(1.0, meter + rate * dt);
    }
    return out;
}

// The factors multiply: a boosting rally on tires reaches 1.2 * 1.7 = 2.04 times its top speed.
EngineFigures engine_figures(const CarStats& st, std::string_view car_id, const DriveState& s) {
    EngineFigures e{st.engine, st.top_speed};
    if (s.tires_time > 0) {
        e.engine *= 1.25;
        e.top *= 1.2;
    }
    if (s.surface_drag > 0) e.top *= 1.0 - 0.6 * s.surface_drag;
    if (s.boosting && car_id != "van") {
        double k = car_id == "rally" ? 1.7 : 1.4;
        e.engine *= k;
        e.top *= k;
    }
    return e;
}

double steer_speed_factor(double forward_speed, double throttle, bool human) {
    double f = std::clamp(std::fabs(forward_speed) / 4.0, 0.0, 1.0);
    if (std::fabs(throttle) > 0.1) f = std::max(f, human ? 0.85 : 0.45);
    return f;
}

DriveResult compute_drive(const CarStats& st, std::string_view car_id, const DriveState& s, double dt) {
    DriveResult r;
    r.angular_velocity = s.angular_velocity;
    const eng::Vec3 v = s.velocity;
    const double f = glm::dot(v, s.forward);
    const double side = glm::dot(v, s.right);
    r.forward_speed = f;
    r.side_speed = side;
    if (!s.grounded) return r;

    EngineFigures e = engine_figures(st, car_id, s);
    eng::Vec3 force(0.0f);
    if (s.surface_drag > 0) force += -eng::Vec3(v.x, 0.0f, v.z) * float(6.0 * s.surface_drag * s.mass);

    const double t = s.throttle;
    if (t > 0 && f < e.top) {
        force += s.forward * float(e.engine * t * s.mass);
    } else if (t < 0) {
        // Negative throttle brakes harder while rolling forwards than it drives in reverse, and
        // reverse stops pushing at 60 percent of top speed.
        double brake = f > 0.5 ? e.engine * 1.4 : e.engine * 0.85;
        if (f > -0.6 * e.top) force += s.forward * float(brake * t * s.mass);
    }

    // Boost or hard steering loosens the grip, which lets the car drift.
    double factor = (s.boosting || std::fabs(s.steer) > 0.7) ? 0.55 : 1.0;
    double grip = st.grip * factor * s.surface_grip;
    if (s.slip_time > 0) grip *= 0.3;
    if (s.tires_time > 0) grip *= 1.8;
    force += -s.right * float(side * grip * s.mass);
    r.force = force;

    double speed_factor = steer_speed_factor(f, t, s.human);
    // Steering flips in reverse; the small margin keeps it from flickering around standstill.
    double direction = f >= -0.2 ? 1.0 : -1.0;
    double target = -s.steer * st.turn * speed_factor * direction;
    // At 60 steps a second the yaw rate covers a sixth of the gap each step. The clamp stops long
    // steps from overshooting.
    double k = std::clamp(10.0 * dt, 0.0, 1.0);
    r.angular_velocity.y = float(s.angular_velocity.y + (target - s.angular_velocity.y) * k);

    r.sliding = std::fabs(side) > 2.2 && s.slip_time <= 0;
    r.dust =
        r.sliding || (s.boosting && f > 3) || (std::fabs(t) > 0.5 && std::fabs(f) > 0.3 && std::fabs(f) < 3);
    r.skid = r.sliding || (s.boosting && f > 2);
    return r;
}

RightingStep step_righting(double upside_time, double up_y, double height, double dt) {
    RightingStep r;
    // Returning the default resets the time, so only an unbroken spell counts.
    if (up_y >= RIGHTING_UP_LIMIT) return r;
    r.upside_time = upside_time + dt;
    // Below the height limit the time keeps growing, so righting comes as soon as the car is high
    // enough.
    if (r.upside_time > RIGHTING_DELAY && height > RIGHTING_MIN_HEIGHT) {
        r.right_now = true;
        r.upside_time = 0.0;
    }
    return r;
}

}  // namespace pf
