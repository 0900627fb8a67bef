// One contact a body reported in the last physics step.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Node;
class PhysicsObject;

struct ContactPoint {
    PhysicsObject* other = nullptr;  // valid until the next step or until the other leaves the world
    Node* collider = nullptr;        // the other's owner node, may be null
    Vec3 position{0.0f};             // on this body's surface, world space
    Vec3 normal{0.0f};               // points away from the other, toward this body
    float impulse = 0.0f;            // applied by the solver along the normal in the last step
    float depth = 0.0f;              // penetration, positive when overlapping
};

}  // namespace eng
