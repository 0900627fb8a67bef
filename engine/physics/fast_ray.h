// Exact ray tests for boxes and spheres (and compounds of them), much cheaper than Bullet's general
// convex cast; every other shape goes to Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng::phys {

struct RayShapeHit {
    float fraction = 1.0f;  // along from -> to
    btVector3 normal{0, 0, 0};
};

// Answers false when the shape is not one it knows (then `known` is false) or the ray misses.
// A ray starting inside a shape does not hit it.
bool fast_ray_test(const btCollisionShape* shape, const btTransform& world, const btVector3& from,
                   const btVector3& to, RayShapeHit& hit, bool& known);

}  // namespace eng::phys
