// The workbench vise: its jaw at the right end shakes and its lamp blinks, then it strikes toward the
// middle and shoves every car in front of it hard toward the far end, marking each "vise" (the challenge
// tracker counts cars that fall soon after).
#pragma once

#include <memory>
#include <set>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class AnimatableBody3D;
class RigidBody3D;
}  // namespace eng

namespace pf {

class Vise : public HazardBase {
  public:
    static constexpr float CLOSED_X = 9.3f;
    static constexpr float OPEN_X = 5.6f;
    static constexpr double WARN_TIME = 1.2;
    static constexpr double STRIKE_TIME = 0.32;
    static constexpr double OPEN_TIME = 0.9;
    static constexpr double RETURN_TIME = 1.6;
    static inline const eng::Vec3 SHOVE{-8.5f, 2.0f, 0.0f};
    enum State { IDLE, WARNING, STRIKE, OPEN, RETURN };

    Vise() : HazardBase("Vise") {}

    int _state = IDLE;
    double _timer = 0.0;
    double _t = 0.0;
    std::set<const eng::RigidBody3D*> _hit;

    eng::AnimatableBody3D* jaw() const { return jaw_; }
    float lamp_energy() const { return lamp_->emission_energy; }
    void shove();

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    void set_jaw_x(double x);

    eng::AnimatableBody3D* jaw_ = nullptr;
    std::shared_ptr<eng::Material> lamp_;
};

}  // namespace pf
