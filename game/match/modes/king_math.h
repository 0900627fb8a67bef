// King of the table's judgements as plain functions: where the circle may go, who stands in it, what a
// lone car earns, how the circle glows and where a fallen car comes back.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace pf {

// The circle's spots at table size 1, in the order of its first placement; they spread with the table.
inline constexpr std::array<std::array<float, 2>, 11> KING_SPOTS{{{0, 0},
                                                                  {-5, 0},
                                                                  {5, 0},
                                                                  {0, -2.8f},
                                                                  {0, 2.8f},
                                                                  {-5, -2.6f},
                                                                  {5, 2.6f},
                                                                  {-5, 2.6f},
                                                                  {5, -2.6f},
                                                                  {-2.6f, 1.5f},
                                                                  {2.6f, -1.5f}}};
// Below this height a car is falling: it no longer stands in the circle.
inline constexpr float KING_FALL_HEIGHT = -0.5f;
// A move passes over the spots this close to where the circle was.
inline constexpr float KING_MOVE_MIN = 1.0f;
inline constexpr double KING_RESPAWN_DELAY = 3.0;
inline constexpr double KING_POINTS_REFRESH = 0.2;

std::vector<eng::Vec3> king_spots(double table_scale);

// The index of the chosen spot among `candidates` (already in the order to try): the first free one,
// passing over those within KING_MOVE_MIN of `current` on a move; the first of the list when none
// qualifies.
size_t king_pick_spot(const std::vector<eng::Vec3>& candidates, std::optional<eng::Vec3> current,
                      const std::function<bool(const eng::Vec3&)>& is_free);

struct KingContender {
    eng::Vec3 position;
    bool alive = true;
};
// Indices of the contenders standing in the circle: alive, horizontally within `radius`, not falling.
std::vector<size_t> king_cars_inside(const std::vector<KingContender>& cars, const eng::Vec3& hill,
                                     double radius);

// A lone king's points after `dt` seconds in the circle, capped at the target.
double king_points_after(double points, double dt);

enum class HillState { SetUp, Empty, Contested, Held };
struct HillLook {
    eng::Color ring;
    eng::Color disc;  // with its opacity
};
// `pulse` 0..1; `holder` is the colour of the lone car in the circle (Held only).
HillLook king_hill_look(HillState state, double pulse, eng::Color holder = eng::Color(1, 1, 1, 1));

// The spawn a fallen car comes back on: the one farthest from the other cars (counted up to 6), and
// then from the circle, so it does not land in a fight; the first of equal ones. None without spawns.
std::optional<size_t> king_respawn_spot(const std::vector<eng::Vec3>& spawns,
                                        const std::vector<eng::Vec3>& others_alive, const eng::Vec3& hill);

}  // namespace pf
