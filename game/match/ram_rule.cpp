/*
 * Judges from positions and velocities whether one car rams another, then turns that result into
 * an impulse.
 */
#include "game/match/ram_rule.h"

namespace pf {

RamHit ram_contact(const eng::Vec3& own_pos, const eng::Vec3& own_vel, const eng::Vec3& other_pos,
                   const eng::Vec3& other_vel) {
    RamHit r;
    eng::Vec3 d = other_pos - own_pos;
    d.y = 0.0f;
    float dist = glm::length(d);
    // Written as a negation so that a NaN distance is refused too; the early return leaves hit
    // false.
    if (!(dist >= RAM_MIN_DISTANCE)) return r;
    r.direction = d / dist;
    r.closing = glm::dot(own_vel - other_vel, r.direction);
    r.hit = r.closing >= RAM_MIN_CLOSING && glm::dot(own_vel, r.direction) >= RAM_MIN_OWN_APPROACH;
    return r;
}

eng::Vec3 ram_impulse(const RamHit& hit, double punch, double rammer_mass) {
    double strength = hit.closing * punch;
    return (hit.direction + eng::Vec3(0, 0.25f, 0)) * float(strength * rammer_mass * 0.55);
}

}  // namespace pf
