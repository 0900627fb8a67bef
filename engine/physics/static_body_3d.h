// A body that never moves by itself: tables, walls, furniture. Moving the node moves it (no push).
#pragma once

#include "engine/physics/physics_body_3d.h"

namespace eng {

class StaticBody3D : public PhysicsBody3D {
  public:
    explicit StaticBody3D(std::string name = "StaticBody3D")
        : PhysicsBody3D(BodyMode::Static, std::move(name)) {}
};

}  // namespace eng
