/*
 * Sorts contacts from below by their place along the car's forward direction, and needs one on
 * each side.
 */
#include "game/match/car_support.h"

namespace pf {

namespace {
constexpr float SUPPORT_NORMAL_UP = 0.7f;
constexpr float SUPPORT_REACH = 0.15f;
}  // namespace

bool rests_across_support(const std::vector<eng::ContactPoint>& contacts, const eng::Vec3& centre,
                          const eng::Vec3& forward) {
    bool ahead = false, behind = false;
    for (const eng::ContactPoint& c : contacts) {
        // Walls and steep slopes hold nothing up; contacts within SUPPORT_REACH of the centre
        // count for neither side.
        if (c.normal.y < SUPPORT_NORMAL_UP) continue;
        const float along = glm::dot(c.position - centre, forward);
        ahead = ahead || along > SUPPORT_REACH;
        behind = behind || along < -SUPPORT_REACH;
    }
    return ahead && behind;
}

}  // namespace pf
