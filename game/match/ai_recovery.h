// AiRecovery: how a computer car that makes no progress frees itself. After standing nearly still for a
// while it backs off (or pulls forward when its rear is the blocked end), turning at full lock the way that
// brings its nose round to where it wants to go. While it stays boxed in, or the table edge leaves no room,
// short legs forward and back alternate (a many-point turn). Afterwards it heads off to the side it turned
// to for a moment, wider each time it gets stuck again at the same spot, so it finds a way round what
// stopped it instead of driving straight back into it.
#pragma once

#include "engine/core/math.h"

namespace pf {

// What the driver knows of its car in one step.
struct AiRecoverySense {
    eng::Vec3 pos{0.0f};
    eng::Vec3 fwd{0, 0, -1};  // horizontal, normalised
    eng::Vec3 vel{0.0f};      // full velocity
    eng::Vec3 desired{0.0f};  // horizontal direction the driver wants to go
    bool front_blocked = false;
    bool rear_blocked = false;
    double half_x = 11.0, half_z = 6.5;  // the table top's half-extents
};

struct AiRecoveryDrive {
    double throttle = 0.0;
    double steer = 0.0;
};

class AiRecovery {
  public:
    static constexpr double STUCK_SPEED = 0.6;
    static constexpr double STUCK_DELAY = 1.2;
    static constexpr double LEG_TIME = 0.8;
    static constexpr int MAX_LEGS = 8;
    // Gets stuck again within this distance of where the last manoeuvre began: the same obstacle.
    static constexpr double SAME_SPOT = 2.5;
    static constexpr double DETOUR_TIME = 1.0;

    enum class Leg { None, Back, Forward };

    // One physics step; true when a manoeuvre drives the car this step, with its inputs in `out`.
    bool step(const AiRecoverySense& s, double dt, AiRecoveryDrive& out);
    // Where to head instead of `desired` while the detour after a manoeuvre runs (else `desired`).
    eng::Vec3 detour(const eng::Vec3& desired) const;

    bool active() const { return leg_ != Leg::None; }
    // Whether the next step looks at what blocks the car's ends (a manoeuvre runs or is about to start);
    // the driver skips reading the contacts otherwise.
    bool wants_contacts(double dt) const { return active() || stuck_ + dt > STUCK_DELAY; }
    Leg leg() const { return leg_; }
    double stuck_time() const { return stuck_; }
    // Time left of a backing leg; 0 when not backing.
    double reverse_time() const { return leg_ == Leg::Back ? leg_time_ : 0.0; }
    // How often in a row the car got stuck at the same spot.
    int streak() const { return streak_; }
    bool detouring() const { return detour_left_ > 0; }

  private:
    void begin(const AiRecoverySense& s);
    void start_leg(Leg leg, const AiRecoverySense& s);
    bool leg_over(const AiRecoverySense& s) const;
    bool room_for(Leg leg, const AiRecoverySense& s) const;

    double stuck_ = 0.0;
    Leg leg_ = Leg::None;
    double leg_time_ = 0.0;
    double leg_age_ = 0.0;
    eng::Vec3 leg_start_{0.0f};
    int legs_left_ = 0;
    double turn_ = 1.0;  // steer sign that turns the nose the chosen way when driving forward
    eng::Vec3 spot_{0.0f};
    bool has_spot_ = false;
    int streak_ = 0;
    double detour_left_ = 0.0;
};

}  // namespace pf
