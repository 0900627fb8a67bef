// The lazy susan of the carousel table: a large turning disc with three dishes that carries every car
// standing on it, warns with blinking rim lights and then spurts fast forward or backward, flinging cars
// outward. It turns slowly from the moment it is built, also in menus and during the countdown.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class AnimatableBody3D;
class StaticBody3D;
}  // namespace eng

namespace pf {

class Carousel : public HazardBase {
  public:
    static constexpr float RADIUS = 4.6f;
    static constexpr float TOP = 0.1f;
    static constexpr double IDLE_SPEED = 0.3;
    static constexpr double BASE_SPEED = 0.5;
    static constexpr double FAST_SPEED = 1.45;
    static constexpr double REVERSE_SPEED = -0.95;
    static constexpr double RAMP = 1.2;  // rad/s per second
    static constexpr double WARN = 1.7;
    static constexpr double SPURT = 3.5;
    enum State { CRUISE, WARNING, SPURTING };
    struct Dish {
        const char* model;
        float distance, angle, radius, height;
    };
    static constexpr std::array<Dish, 3> DISHES = {Dish{"tureen", 2.95f, 0.0f, 1.0f, 1.4f},
                                                   Dish{"salad_bowl", 2.95f, eng::PI_F, 1.05f, 0.9f},
                                                   Dish{"flower_vase", 0.0f, 0.0f, 0.6f, 2.0f}};

    Carousel() : HazardBase("LazySusan") {}

    State _state = CRUISE;
    double omega = 0.0;
    double _target = IDLE_SPEED;
    double _angle = 0.0;
    double _timer = 0.0;
    double _t = 0.0;
    double _creak_timer = 6.0;

    eng::StaticBody3D* surface() const { return surface_; }
    eng::AnimatableBody3D* rig() const { return rig_; }
    // The glow of the rim lights (the model's "RimLights" meshes share it).
    float lights_energy() const { return lights_->emission_energy; }

    // Turns every car standing on the disc by -a about the centre, flinging it outward when fast.
    void carry_cars(double a);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
    void _always_tick(double dt) override;

  private:
    eng::StaticBody3D* surface_ = nullptr;
    eng::AnimatableBody3D* rig_ = nullptr;
    std::shared_ptr<eng::Material> lights_;
};

}  // namespace pf
