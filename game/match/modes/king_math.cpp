/*
 * Holds no state: results follow from the arguments, while KingRules keeps the points, timers and
 * positions. A placement feeds king_spots into king_pick_spot; a scoring step runs
 * king_cars_inside, then king_points_after for a lone car, and ends in king_hill_look. Distances
 * are taken flat, without height, except in king_respawn_spot, which measures in three dimensions.
 */
#include "game/match/modes/king_math.h"

#include <algorithm>
#include <limits>

#include "game/core/catalog.h"

namespace pf {

namespace {
float flat_dist(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
}
eng::Color towards(const eng::Color& a, const eng::Color& b, double t) {
    eng::Color c = a.lerp(b, float(t));
    // The blend changes the colour only; the opacity stays that of a, whatever b carries.
    c.a = a.a;
    return c;
}
}  // namespace

std::vector<eng::Vec3> king_spots(double table_scale) {
    std::vector<eng::Vec3> spots;
    for (const auto& s : KING_SPOTS)
        spots.emplace_back(s[0] * float(table_scale), 0.0f, s[1] * float(table_scale));
    return spots;
}

size_t king_pick_spot(const std::vector<eng::Vec3>& candidates, std::optional<eng::Vec3> current,
                      const std::function<bool(const eng::Vec3&)>& is_free) {
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Without a current spot nothing is skipped for nearness, so a first placement can take
        // the middle of the table.
        if (current && flat_dist(candidates[i], *current) < KING_MOVE_MIN) continue;
        if (is_free(candidates[i])) return i;
    }
    return 0;
}

std::vector<size_t> king_cars_inside(const std::vector<KingContender>& cars, const eng::Vec3& hill,
                                     double radius) {
    std::vector<size_t> inside;
    for (size_t i = 0; i < cars.size(); ++i) {
        const KingContender& c = cars[i];
        if (c.alive && flat_dist(c.position, hill) < radius && c.position.y > KING_FALL_HEIGHT)
            inside.push_back(i);
    }
    return inside;
}

double king_points_after(double points, double dt) {
    // A negative dt counts as zero and takes no points away.
    return std::min(points + KING_RATE * std::max(dt, 0.0), KING_TARGET);
}

HillLook king_hill_look(HillState state, double pulse, eng::Color holder) {
    const eng::Color white(1, 1, 1, 1);
    switch (state) {
        case HillState::SetUp:
            return {COLOR_YELLOW, eng::Color(1.0f, 0.85f, 0.2f, 0.32f)};
        case HillState::Held: {
            eng::Color ring = towards(eng::Color(holder.r, holder.g, holder.b, 1), white, pulse * 0.35);
            return {ring, eng::Color(holder.r, holder.g, holder.b, float(0.4 + pulse * 0.15))};
        }
        case HillState::Contested:
            return {towards(eng::Color::hex(0xff3b30), white, pulse * 0.3),
                    eng::Color(1.0f, 0.25f, 0.2f, 0.38f)};
        case HillState::Empty:
            // Empty shares the return below the switch, so each path out of the function yields a
            // look.
            break;
    }
    return {towards(COLOR_YELLOW, eng::Color::hex(0xff8a00), pulse * 0.5),
            eng::Color(1.0f, 0.75f, 0.1f, float(0.3 + pulse * 0.12))};
}

std::optional<size_t> king_respawn_spot(const std::vector<eng::Vec3>& spawns,
                                        const std::vector<eng::Vec3>& others_alive, const eng::Vec3& hill) {
    std::optional<size_t> best;
    double best_score = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < spawns.size(); ++i) {
        double nearest = 6.0;
        for (const eng::Vec3& o : others_alive)
            nearest = std::min(nearest, double(glm::length(o - spawns[i])));
        // The two distances are summed, so a long way from the circle can outweigh a closer car: 4
        // from the nearest car and 10 from the circle scores 7.0 and beats 6 and 2, which scores
        // 6.6.
        double score = nearest + 0.3 * glm::length(spawns[i] - hill);
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

}  // namespace pf
