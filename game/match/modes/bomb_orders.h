// The bomb's numbers and the orders it gives the computer drivers: the carrier chases the nearest car,
// every other car flees to the point of a ring round the table that lies farthest from the carrier.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace pf {

class Car;

namespace bomb {

inline constexpr double PASS_COOLDOWN = 0.7;
inline constexpr double FUSE_MIN = 12.0;
inline constexpr double FUSE_MAX = 20.0;
inline constexpr double FUSE_START = 15.0;
inline constexpr double URGENT_LEFT = 6.0;  // the ticks speed up over the last seconds of the fuse
inline constexpr double FLEE_EVERY = 0.5;
inline constexpr double SHOVE_RADIUS = 3.5;

// 0 until 6 s are left, 1 when the fuse is out.
double urgency(double fuse_left);
// Seconds to the next tick: once a second, down to every 0.14 s at the end.
double tick_interval(double urgency);
// The label's whole seconds: rounded up, never below 0.
int label_seconds(double fuse_left);
// The label's colour: yellow turning red with the urgency, in 16 steps (each colour of the label is a
// texture of its own, so a colour that changes every step would make a new one every frame).
eng::Color label_color(double urgency);
// Velocity change of a car at horizontal offset `from_victim` from the explosion (none from 3.5 on).
eng::Vec3 shove(const eng::Vec3& from_victim);

// The flee point for a car at `pos` with the carrier at `hp`, on a table of half sizes hx, hz.
eng::Vec3 flee_point(const eng::Vec3& pos, const eng::Vec3& hp, double hx, double hz);

// The orders of one physics step. `holder` is the carrier (alive); flee points are kept per car in
// `flee` (parallel to `cars`) and renewed when `renew` is true or a car has none yet.
struct FleeSlot {
    const Car* car = nullptr;
    eng::Vec3 point{0.0f};
};
void give_orders(const std::vector<Car*>& cars, Car* holder, double hx, double hz, bool renew,
                 std::vector<FleeSlot>& flee);

}  // namespace bomb
}  // namespace pf
