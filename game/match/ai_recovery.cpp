#include "game/match/ai_recovery.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// How far a point lies past the line `margin` inside the table edge (negative: inside it).
double past_edge(const eng::Vec3& p, const AiRecoverySense& s, double margin) {
    return std::max(std::fabs(p.x) - (s.half_x - margin), std::fabs(p.z) - (s.half_z - margin));
}

// A leg may not carry the car's centre this close to the edge.
constexpr double EDGE_MARGIN = 0.12;
// How far ahead of the centre (or behind it) a leg checks for the edge.
constexpr double EDGE_LOOK = 0.05;
constexpr double BLOCKED_AFTER = 0.3;
constexpr double BLOCKED_SPEED = 0.3;
constexpr double MOVED_ENOUGH = 0.3;
constexpr double FORWARD_THROTTLE = 0.6;
constexpr double FORWARD_THROTTLE_AT_EDGE = 0.15;
constexpr double DETOUR_ANGLE = 0.9;  // radians, about 50 degrees
constexpr double DETOUR_ANGLE_STEP = 0.35;
constexpr double DETOUR_ANGLE_MAX = 1.9;

double side_of(const eng::Vec3& fwd, const eng::Vec3& dir) {
    return glm::cross(fwd, eng::safe_normalize(eng::flat(dir))).y;
}

}  // namespace

bool AiRecovery::room_for(Leg leg, const AiRecoverySense& s) const {
    const float sign = leg == Leg::Forward ? 1.0f : -1.0f;
    const eng::Vec3 probe = s.pos + s.fwd * (sign * float(EDGE_LOOK));
    const double there = past_edge(probe, s, EDGE_MARGIN);
    // Already past the line, a leg that leads back inward is still allowed.
    return there <= 0 || there < past_edge(s.pos, s, EDGE_MARGIN);
}

void AiRecovery::begin(const AiRecoverySense& s) {
    stuck_ = 0.0;
    const bool same_spot = has_spot_ && glm::length(eng::flat(s.pos - spot_)) < SAME_SPOT;
    streak_ = same_spot ? streak_ + 1 : 0;
    spot_ = s.pos;
    has_spot_ = true;

    // Turn the nose towards the wanted direction; when that lies straight ahead or behind, towards the
    // table centre; stuck again at the same spot, the other way round.
    double side = side_of(s.fwd, s.desired);
    if (std::fabs(side) < 0.25) {
        double centre = side_of(s.fwd, -s.pos);
        if (std::fabs(centre) > 0.05) side = centre;
    }
    turn_ = side > 0 ? -1.0 : 1.0;
    if (streak_ % 2 == 1) turn_ = -turn_;

    const bool back_free = !s.rear_blocked && room_for(Leg::Back, s);
    const bool front_free = !s.front_blocked && room_for(Leg::Forward, s);
    legs_left_ = MAX_LEGS;
    start_leg(!back_free && front_free ? Leg::Forward : Leg::Back, s);
}

void AiRecovery::start_leg(Leg leg, const AiRecoverySense& s) {
    leg_ = leg;
    leg_time_ = LEG_TIME;
    leg_age_ = 0.0;
    leg_start_ = s.pos;
}

bool AiRecovery::leg_over(const AiRecoverySense& s) const {
    if (leg_time_ <= 0) return true;
    if (!room_for(leg_, s)) return true;
    const bool blocked = leg_ == Leg::Back ? s.rear_blocked : s.front_blocked;
    return leg_age_ > BLOCKED_AFTER && blocked && glm::length(s.vel) < BLOCKED_SPEED;
}

bool AiRecovery::step(const AiRecoverySense& s, double dt, AiRecoveryDrive& out) {
    detour_left_ = std::max(0.0, detour_left_ - dt);
    if (has_spot_ && glm::length(eng::flat(s.pos - spot_)) > 2.0 * SAME_SPOT) {
        has_spot_ = false;
        streak_ = 0;
    }
    if (leg_ == Leg::None) {
        if (glm::length(s.vel) < STUCK_SPEED)
            stuck_ += dt;
        else
            stuck_ = 0.0;
        if (stuck_ <= STUCK_DELAY) return false;
        begin(s);
    } else {
        leg_time_ -= dt;
        leg_age_ += dt;
        if (leg_over(s)) {
            const bool cut_short = leg_time_ > 0;
            const bool moved = glm::length(eng::flat(s.pos - leg_start_)) > MOVED_ENOUGH;
            const bool facing = glm::dot(s.fwd, eng::safe_normalize(eng::flat(s.desired))) > 0.7f;
            const Leg next = leg_ == Leg::Back ? Leg::Forward : Leg::Back;
            const bool next_free =
                room_for(next, s) && !(next == Leg::Back ? s.rear_blocked : s.front_blocked);
            if (--legs_left_ > 0 && (cut_short || !moved) && !(facing && next == Leg::Forward && next_free)) {
                start_leg(next, s);
            } else {
                leg_ = Leg::None;
                stuck_ = 0.0;
                detour_left_ = DETOUR_TIME * (1.0 + 0.5 * streak_);
                return false;
            }
        }
    }

    // The drive model turns a car that is not yet rolling backwards as if it went forwards, so the steer
    // flips only once the car really reverses: the nose keeps turning the chosen way throughout.
    const double f = glm::dot(s.vel, s.fwd);
    out.steer = f >= -0.2 ? turn_ : -turn_;
    if (leg_ == Leg::Back) {
        out.throttle = -1.0;
    } else {
        const bool edge_near = past_edge(s.pos + s.fwd * 0.8f, s, EDGE_MARGIN) > 0;
        out.throttle = edge_near ? FORWARD_THROTTLE_AT_EDGE : FORWARD_THROTTLE;
    }
    return true;
}

eng::Vec3 AiRecovery::detour(const eng::Vec3& desired) const {
    if (detour_left_ <= 0) return desired;
    const double angle = -turn_ * std::min(DETOUR_ANGLE + DETOUR_ANGLE_STEP * streak_, DETOUR_ANGLE_MAX);
    const float c = float(std::cos(angle)), sn = float(std::sin(angle));
    return {desired.x * c + desired.z * sn, desired.y, desired.z * c - desired.x * sn};
}

}  // namespace pf
