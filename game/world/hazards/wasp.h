// A wasp on the picnic table: it rests near its corner, picks a car, chases it, hovers over it with faster
// wings, stings it sideways and flies off. It has no body; the sting is its only effect.
#pragma once

#include <memory>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class RigidBody3D;
}

namespace pf {

class Wasp : public HazardBase {
  public:
    static constexpr float FLY_H = 1.9f;
    static constexpr float SPEED = 5.5f;
    static constexpr float REST_SPEED = 2.5f;
    static constexpr float WARN_H = 1.6f;
    static constexpr float STING_SIDE = 5.0f;
    static constexpr float STING_UP = 1.4f;
    enum S { REST, CHASE, WARN, FLEE };

    explicit Wasp(std::string name = "Wasp") : HazardBase(std::move(name)) {}

    // Added to the first rest; the table builder sets it before the table enters the scene.
    double start_delay_extra = 0.0;

    S _state = REST;
    double _timer = 0.0;
    eng::Vec3 _home{0.0f};
    eng::Vec3 _goal{0.0f};
    double _flap = 0.0;
    double _bob = 0.0;

    eng::RigidBody3D* target() const;
    eng::Node3D* visual() const { return visual_; }
    void set_target(eng::RigidBody3D* car);
    void give_up();
    void sting();
    // Moves toward the world point at `speed` for one step and turns to face it.
    void fly_to(const eng::Vec3& point, float speed, double dt);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
    void _process(double dt) override;

  private:
    bool target_live() const;

    eng::RigidBody3D* target_ = nullptr;
    std::weak_ptr<void> target_life_;
    eng::Node3D* visual_ = nullptr;
    std::vector<eng::Node3D*> wings_;
};

}  // namespace pf
