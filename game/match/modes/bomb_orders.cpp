/*
 * Works out the bomb's timing, colour and shove from plain numbers, and steers the computer
 * drivers. give_orders() leaves a goal, a boost wish and a speed as metadata on each car it
 * directs; human players get none. Only the flee points outlast a step, in a list the caller owns.
 */
#include "game/match/modes/bomb_orders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/catalog.h"
#include "game/match/car.h"
#include "game/match/modes/mode_base.h"

namespace pf::bomb {

double urgency(double fuse_left) {
    // With 3 of the last 6 seconds left this gives 0.5; longer fuses are clamped to 0.
    return std::clamp(1.0 - fuse_left / URGENT_LEFT, 0.0, 1.0);
}

double tick_interval(double u) {
    return 1.0 + (0.14 - 1.0) * u;
}

int label_seconds(double fuse_left) {
    return std::max(0, int(std::ceil(fuse_left)));
}

eng::Color label_color(double urgency) {
    // Rounds to sixteenths before mixing: an urgency of 0.3 becomes 5/16, or 0.3125.
    const float u = float(std::round(std::clamp(urgency, 0.0, 1.0) * 16.0) / 16.0);
    const eng::Color y = COLOR_YELLOW, r = eng::Color::hex(0xff3b30);
    return eng::Color(y.r + (r.r - y.r) * u, y.g + (r.g - y.g) * u, y.b + (r.b - y.b) * u, 1.0f);
}

eng::Vec3 shove(const eng::Vec3& from_victim) {
    const float d = glm::length(eng::flat(from_victim));
    if (d >= SHOVE_RADIUS) return eng::Vec3(0.0f);
    // The push falls off with distance but the lift doesn't: a car 1.5 away gets 4 outward and 1.5
    // up, one 3.4 away gets 0.2 outward and the same 1.5 up.
    return flat_unit(from_victim) * float((SHOVE_RADIUS - d) * 2.0) + eng::Vec3(0, 1.5f, 0);
}

eng::Vec3 flee_point(const eng::Vec3& pos, const eng::Vec3& hp, double hx, double hz) {
    const eng::Vec3 p = eng::flat(pos), h = eng::flat(hp);
    const float carrier_d = glm::length(h - p);
    // On the carrier's own spot there is no direction toward it, so no point is in its way.
    const eng::Vec3 to_carrier = flat_unit(h - p);
    eng::Vec3 best(0.0f);
    double best_score = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0 * eng::PI / 180.0;
        const eng::Vec3 pt(float(0.62 * hx * std::cos(a)), 0.0f, float(0.6 * hz * std::sin(a)));
        // Distance from the carrier counts in full and the car's own way there counts against it
        // at 0.45. A point 8 from the carrier and 4 from the car scores 6.2.
        double score = glm::length(pt - h) - 0.45 * glm::length(pt - p);
        // With the carrier nearer than 6, points less than 60 degrees off its direction lose 6, so
        // a car doesn't flee past the bomb.
        if (carrier_d < 6.0f && glm::dot(flat_unit(pt - p), to_carrier) > 0.5f) score -= 6.0;
        if (score > best_score) {
            best_score = score;
            best = pt;
        }
    }
    return best;
}

void give_orders(const std::vector<Car*>& cars, Car* holder, double hx, double hz, bool renew,
                 std::vector<FleeSlot>& flee) {
    if (!holder) return;
    const eng::Vec3 hp = eng::flat(holder->global_position());
    if (!holder->is_player) {
        Car* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (Car* c : cars) {
            if (c == holder || !c->alive) continue;
            float d = glm::length(eng::flat(c->global_position()) - hp);
            if (d < best) {
                best = d;
                nearest = c;
            }
        }
        if (nearest) {
            // Aims where the target will be in 0.3 s: at a speed of 10 that is 3 units ahead of
            // it.
            const eng::Vec3 aim = eng::flat(nearest->global_position() + nearest->linear_velocity() * 0.3f);
            const eng::Vec3 fwd = flat_unit(-holder->global_transform().basis[2]);
            // A dot product above 0.9 means facing within about 26 degrees of the aim, so the
            // carrier doesn't boost while still turning.
            const bool lined = glm::dot(fwd, flat_unit(aim - hp)) > 0.9f;
            holder->set_meta("mode_goal", aim);
            holder->set_meta("mode_boost", lined && glm::length(aim - hp) < 6.0f);
            holder->set_meta("mode_speed", 1.2);
        }
    }
    for (Car* c : cars) {
        if (c == holder || !c->alive || c->is_player) continue;
        // Slots are found by car, not by index, because the carrier, human players and fallen cars
        // are passed over and may have none.
        auto slot = std::find_if(flee.begin(), flee.end(), [c](const FleeSlot& s) { return s.car == c; });
        const eng::Vec3 pos = eng::flat(c->global_position());
        if (slot == flee.end()) {
            flee.push_back({c, flee_point(pos, hp, hx, hz)});
            // push_back() may move the list's storage, so the iterator has to be taken again.
            slot = flee.end() - 1;
        } else if (renew) {
            slot->point = flee_point(pos, hp, hx, hz);
        }
        const float d = glm::length(hp - pos);
        c->set_meta("mode_goal", slot->point);
        c->set_meta("mode_boost", d < 3.0f && c->boost > 0.3);
        c->set_meta("mode_speed", d < 6.0f ? 1.1 : 0.75);
    }
}

}  // namespace pf::bomb
