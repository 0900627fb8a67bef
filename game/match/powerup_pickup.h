// PowerupPickup: a power-up waiting on the table. The first alive car that drives into its sphere takes
// it (the car applies the kind) and the pickup goes away.
#pragma once

#include <string>

#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace eng {
class Area3D;
}

namespace pf {

class Car;

class PowerupPickup : public eng::Node3D {
  public:
    static constexpr const char* GROUP = "powerup";
    static constexpr float TRIGGER_RADIUS = 0.9f;
    static constexpr float HEIGHT = 0.7f;
    static constexpr float BOB_HEIGHT = 0.25f;
    static constexpr double BOB_TIME = 0.6;

    explicit PowerupPickup(const std::string& kind);

    const std::string& kind() const { return kind_; }
    eng::Node3D* visual() const { return visual_; }
    eng::Area3D* trigger() const { return trigger_; }
    bool taken() const { return taken_; }

    // After the car has applied the kind; the pickup is removed right after.
    eng::Signal<Car*> picked_up;

    // The pick-up rule, public so a test can hand it a body directly.
    void on_body_entered(eng::Node* body);

  protected:
    void _enter_tree() override;

  private:
    std::string kind_;
    eng::Node3D* visual_ = nullptr;
    eng::Area3D* trigger_ = nullptr;
    bool taken_ = false;
    bool started_ = false;
};

}  // namespace pf
