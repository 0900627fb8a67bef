// Bubbles in the bathroom: a foam ring marks a spot, often near a car, then bursts into rising bubbles that
// lift every car standing in it and push it outward.
#pragma once

#include <memory>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class MeshInstance3D;
}

namespace pf {

class Bubbles : public HazardBase {
  public:
    static constexpr float RADIUS = 1.7f;
    static constexpr double WARN = 1.5;
    static constexpr double BURST = 1.6;
    static constexpr float LIFT = 15.0f;
    static constexpr float PUSH = 5.0f;
    static constexpr double RELEASE_EVERY = 0.12;
    static constexpr double BUBBLE_LIFE = 2.2;
    enum State { WAIT, WARNING, BURSTING };

    Bubbles() : HazardBase("Bubbles") {}

    struct Bubble {
        eng::MeshInstance3D* node = nullptr;
        eng::Vec3 velocity;  // table units per second
        double age = 0.0;
    };

    State _state = WAIT;
    double _timer = 0.0;
    double _t = 0.0;
    std::vector<Bubble> _bubbles;

    eng::Node3D* spot() const { return spot_; }
    const std::vector<eng::MeshInstance3D*>& foam() const { return foam_; }
    int max_bubbles() const { return low_quality() ? 9 : 19; }
    void start_warning();
    void push_cars();
    void release_bubble();

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
    void _always_tick(double dt) override;

  private:
    eng::Node3D* spot_ = nullptr;
    std::vector<eng::MeshInstance3D*> foam_;
};

}  // namespace pf
