// A pool ball: a loose rigid body that frees itself once it has dropped well below the table, so a
// pocketed or fallen ball leaves the round for good.
#pragma once

#include <string>

#include "engine/physics/rigid_body_3d.h"

namespace pf {

class BilliardBall : public eng::RigidBody3D {
  public:
    // Below this height the ball has left the game.
    static constexpr float GONE_Y = -12.0f;

    explicit BilliardBall(std::string name) : eng::RigidBody3D(std::move(name)) {}

    void _physics_process(double /*dt*/) override {
        if (global_position().y < GONE_Y) queue_free();
    }
};

}  // namespace pf
