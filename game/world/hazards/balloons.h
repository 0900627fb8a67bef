// Balloons on the birthday table: three floating balloons that pop when a car hits one hard enough (or
// while boosting) and throw every car near it outward. Each balloon that pops or falls off is followed by
// one new balloon dropped in from above, so there are never more than three.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class RigidBody3D;
}

namespace pf {

class Balloons : public HazardBase {
  public:
    static constexpr int COUNT = 3;
    static constexpr std::array<uint32_t, 6> COLORS = {0xe8473a, 0x2f9fd6, 0xf2c230,
                                                       0xf07fae, 0x4fbf5c, 0xb46cd8};
    static inline const std::array<eng::Vec3, 3> START_SPOTS = {
        eng::Vec3(5.6f, 1.3f, 0.4f), eng::Vec3(-5.2f, 1.3f, -0.8f), eng::Vec3(0.4f, 1.3f, -4.7f)};
    static constexpr float PUSH_R = 3.2f;
    static constexpr float POP_SPEED = 2.0f;
    static constexpr const char* META = "balloon";

    Balloons() : HazardBase("Balloons") {}

    // Countdowns of the balloons still to come.
    std::vector<double> _respawn;

    // The balloons still floating, in the order they were made; a popped or fallen one leaves at once.
    const std::vector<eng::RigidBody3D*>& balloons() const { return balloons_; }
    eng::RigidBody3D* spawn_balloon(const eng::Vec3& table_point);
    // The contact rule: a live car fast enough (or boosting) pops it.
    void on_balloon_contact(eng::RigidBody3D* balloon, eng::Node* other);
    void pop(eng::RigidBody3D* balloon);
    // Takes a balloon out of play now (its node goes at the end of the frame); false when it already was.
    bool retire(eng::RigidBody3D* balloon, double countdown);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    std::vector<eng::RigidBody3D*> balloons_;
};

}  // namespace pf
