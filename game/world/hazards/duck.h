// The rubber duck in the bathroom: a moving body gliding along a figure-eight, bobbing, that squeaks at
// the first live car coming near (at most every 1.5 s).
#pragma once

#include "game/world/hazards/hazard_base.h"

namespace eng {
class AnimatableBody3D;
}

namespace pf {

class Duck : public HazardBase {
  public:
    static constexpr float SIZE_X = 5.3f;
    static constexpr float SIZE_Z = 3.1f;
    static constexpr float OFFSET_Z = 0.6f;
    static constexpr float SPEED = 1.7f;
    static constexpr float SQUEAK_R = 1.9f;
    static constexpr double SQUEAK_COOL = 1.5;

    Duck() : HazardBase("RubberDuck") {}

    double _phase = 0.0;
    double _bob = 0.0;
    double _squeak_cool = 0.0;

    // The path in the table frame and the yaw that faces along it.
    static eng::Vec3 path(double u);
    static float heading(double u);
    eng::AnimatableBody3D* body() const { return body_; }
    eng::Node3D* visual() const { return visual_; }

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
    void _always_tick(double dt) override;

  private:
    eng::AnimatableBody3D* body_ = nullptr;
    eng::Node3D* visual_ = nullptr;
};

}  // namespace pf
