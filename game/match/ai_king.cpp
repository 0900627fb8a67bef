#include "game/match/ai_king.h"

#include <cmath>
#include <limits>

#include "engine/scene/scene_tree.h"
#include "game/core/match_context.h"
#include "game/core/match_state.h"
#include "game/match/ai_driver.h"
#include "game/match/car.h"

namespace pf {

eng::Vec3 ai_king_goal(const eng::Vec3& pos, const eng::Vec3& hill, double radius,
                       std::optional<eng::Vec3> rival, double clock_ms) {
    const float r = float(radius);
    if (rival) {
        // Just beyond the rival, seen from the centre: pushing it there pushes it out of the circle. A
        // rival on the very centre has no outward side, so it goes along +x.
        eng::Vec3 away = eng::flat(*rival - hill);
        eng::Vec3 dir = glm::length(away) < 0.1f ? eng::Vec3(1, 0, 0) : eng::safe_normalize(away);
        return *rival + dir * 0.8f;
    }
    if (glm::length(eng::flat(pos - hill)) < 0.8f * r)
        return hill + eng::Vec3(float(std::sin(0.002 * clock_ms)), 0, float(std::cos(0.002 * clock_ms))) *
                          (0.35f * r);
    return hill;
}

eng::Vec3 AiDriver::king_goal(const eng::Vec3& pos) const {
    const MatchState& m = *MatchContext::state_of(*this);
    std::optional<eng::Vec3> rival;
    float nearest = std::numeric_limits<float>::infinity();
    for (eng::Node* n : MatchContext::of(*this)->cars()) {
        auto* c = dynamic_cast<Car*>(n);
        if (!c || c == car() || !c->alive) continue;
        const eng::Vec3 p = c->global_position();
        if (glm::length(eng::flat(p - m.hill_pos)) >= float(m.hill_radius)) continue;
        float d = glm::length(p - pos);
        if (d < nearest) {
            nearest = d;
            rival = p;
        }
    }
    return ai_king_goal(pos, m.hill_pos, m.hill_radius, rival, tree()->monotonic_seconds() * 1000.0);
}

}  // namespace pf
