/*
 * Turns positions, velocities and a difficulty level into the numbers and yes/no answers a
 * computer driver acts on. The functions keep no state and do not call one another, so a result
 * depends on the arguments and the constants alone. They fit together through their values: the
 * danger from ai_edge_danger can weight ai_blend_to_centre, whose result is a direction that
 * ai_steer_towards accepts.
 */
#include "game/match/ai_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pf {

namespace {
// One row per difficulty, filled by position, so the values must stay in the order of AiProfile's
// fields.
constexpr std::array<AiProfile, 3> PROFILES{{
    {0.6, 0.85, 4.0, 6.0, 0.7, 0.0, 2.5, 4.0},
    {0.8, 1.15, 8.0, 7.5, 0.4, 0.5, 1.5, 3.0},
    {1.0, 1.3, 14.0, 8.6, 0.25, 0.9, 0.8, 1.8},
}};

}  // namespace

const AiProfile& ai_profile(int d) {
    return PROFILES[std::clamp(d, 0, 2)];
}

double ai_edge_danger(const eng::Vec3& pos, const eng::Vec3& fwd, double edge_x, double edge_z) {
    double m = std::max(std::fabs(pos.x) / edge_x, std::fabs(pos.z) / edge_z);
    // With m at 0.86 this gives 0.14 / 0.28 = 0.5.
    double danger = std::min(std::max(m - 0.72, 0.0), 1.0) / 0.28;
    eng::Vec3 ahead = pos + 2.2f * fwd;
    if (std::fabs(ahead.x) > edge_x || std::fabs(ahead.z) > edge_z) danger = std::max(danger, 0.8);
    return danger;
}

eng::Vec3 ai_blend_to_centre(const eng::Vec3& desired, const eng::Vec3& pos, double danger) {
    eng::Vec3 d = eng::safe_normalize(eng::flat(desired));
    eng::Vec3 c = eng::safe_normalize(eng::flat(-pos));
    return d + (c - d) * float(danger);
}

AiSteer ai_steer_towards(const eng::Vec3& fwd, const eng::Vec3& desired) {
    eng::Vec3 d = eng::safe_normalize(eng::flat(desired));
    AiSteer s;
    double cross = glm::cross(fwd, d).y;
    s.dot = glm::dot(fwd, d);
    // Full lock is reached once the sine of the angle is 0.4; at 0.2 the steer is half.
    s.steer = std::clamp(-2.5 * cross, -1.0, 1.0);
    if (s.dot < 0) s.steer = cross > 0 ? -1.0 : 1.0;
    return s;
}

bool ai_edge_brake(const eng::Vec3& pos, const eng::Vec3& vel, double edge_x, double edge_z) {
    eng::Vec3 hv = eng::flat(vel);
    eng::Vec3 ahead = pos + hv * 0.7f;
    bool beyond = std::fabs(ahead.x) > 0.92 * edge_x || std::fabs(ahead.z) > 0.92 * edge_z;
    if (!beyond) return false;
    // Sliding along the edge or back inward does not brake.
    return glm::dot(eng::safe_normalize(hv), eng::safe_normalize(eng::flat(pos))) > 0.2;
}

bool ai_pocket_stop(const eng::Vec3& pos, const eng::Vec3& hvel, const eng::Vec3& pocket, double radius,
                    double ts) {
    const eng::Vec3 to = eng::flat(pocket) - eng::flat(pos);
    const eng::Vec3 v = eng::flat(hvel);
    const double dist = glm::length(to);
    const double speed = glm::length(v);
    if (speed <= AI_POCKET_BRAKE_SPEED || dist < 1e-4) return false;
    const eng::Vec3 dir = v / float(speed);
    const double along = glm::dot(dir, to);
    if (along <= 0) return false;
    // Passing wide of the rim: a car's half-width of room to spare.
    const double wide = std::fabs(dir.x * to.z - dir.z * to.x);
    if (wide > radius + 0.8 * ts) return false;
    const double closing = along / dist * speed;
    // At scale 1, 4 m from a pocket of radius 1, room is 2.4, so closing speeds above about 4.9
    // m/s brake.
    const double room = std::max(dist - radius - AI_POCKET_STOP_MARGIN * ts, 0.0);
    return closing * closing > 2.0 * AI_POCKET_STOP_DECEL * room;
}

double ai_target_score(double distance, const eng::Vec3& p, double edge_x, double edge_z, bool human,
                       bool near_team_mate) {
    double closeness = std::max(std::fabs(p.x) / edge_x, std::fabs(p.z) / edge_z);
    double score = distance - 4.0 * closeness;
    if (human) score -= 1.0;
    if (near_team_mate) score -= 2.5;
    return score;
}

bool ai_boost_meter_ok(double meter, double reserve, bool boosting) {
    return meter > (boosting ? reserve : reserve + AI_BOOST_MARGIN);
}

}  // namespace pf
