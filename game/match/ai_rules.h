// The computer driver's judgements as pure functions: its profile per difficulty, how close to the edge it
// is, how it steers towards a direction, when it must brake at the edge and how it scores a rival.
#pragma once

#include "engine/core/math.h"

namespace pf {

struct AiProfile {
    double aggression_min, aggression_max;
    double reaction;
    double speed_cap;
    double boost_min;
    double pickup_chance;
    double retarget_min, retarget_max;
};
// `d` is clamped to 0..2.
const AiProfile& ai_profile(int d);

inline constexpr double AI_EDGE_X = 10.0;
inline constexpr double AI_EDGE_Z = 5.6;
// The table top's own half-extents at scale 1, 1.0 and 0.9 beyond the safe ones.
inline constexpr double AI_TABLE_HALF_X = 11.0;
inline constexpr double AI_TABLE_HALF_Z = 6.5;

// 0 up to 72 % of the safe half-extents, 1 on their line, growing past it (not capped at 1); at least 0.8
// when the point 2.2 ahead lies beyond them.
double ai_edge_danger(const eng::Vec3& pos, const eng::Vec3& fwd, double edge_x, double edge_z);

// Blends the wanted direction towards the table centre by `danger` (above 1 it overshoots).
eng::Vec3 ai_blend_to_centre(const eng::Vec3& desired, const eng::Vec3& pos, double danger);

struct AiSteer {
    double steer = 0.0;
    double dot = 1.0;
};
// Proportional steering; full lock towards a goal that lies behind.
AiSteer ai_steer_towards(const eng::Vec3& fwd, const eng::Vec3& desired);

// Above this horizontal speed a car whose look-ahead point is over a pocket and which rolls toward it brakes.
inline constexpr double AI_POCKET_BRAKE_SPEED = 3.0;
// A car whose path runs into a pocket brakes once its speed toward the pocket would not let it stop, at this
// deceleration (m/s², well under a braking car's), this far (x table scale) short of the pocket's rim.
inline constexpr double AI_POCKET_STOP_DECEL = 5.0;
inline constexpr double AI_POCKET_STOP_MARGIN = 0.6;

// Whether a car at `pos` rolling at `hvel` must brake now not to roll into the pocket at `pocket` of that
// rim radius: its path passes over the pocket and its speed toward it is more than it can shed before the
// rim (less the margin) at AI_POCKET_STOP_DECEL.
bool ai_pocket_stop(const eng::Vec3& pos, const eng::Vec3& hvel, const eng::Vec3& pocket, double radius,
                    double ts);

// Heading outward fast near the edge: the position 0.7 s ahead lies beyond 92 % of the safe extents.
bool ai_edge_brake(const eng::Vec3& pos, const eng::Vec3& vel, double edge_x, double edge_z);

// Lower is better: distance minus edge closeness, human and near-team-mate bonuses.
double ai_target_score(double distance, const eng::Vec3& target_pos, double edge_x, double edge_z, bool human,
                       bool near_team_mate);

// Whether the meter allows the driver's boost: a running boost goes on while the meter is above the
// driver's reserve, a new one needs AI_BOOST_MARGIN more. With one threshold for both, a driver that
// wants boost would stop and start again every few steps at its reserve.
inline constexpr double AI_BOOST_MARGIN = 0.1;
bool ai_boost_meter_ok(double meter, double reserve, bool boosting);

}  // namespace pf
