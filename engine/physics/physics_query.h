// Parameters and answers of ray casts and overlap queries against the physics world.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace eng {

class Node;
class PhysicsObject;

// A query sees an object when its mask holds the object's layer.
struct QueryFilter {
    uint32_t mask = ALL_LAYERS;
    std::vector<const PhysicsObject*> exclude;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;

    bool excludes(const PhysicsObject* object) const;
};

struct RayQuery {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    QueryFilter filter;
};

struct RayHit {
    PhysicsObject* object = nullptr;
    Node* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float fraction = 1.0f;  // along from -> to

    explicit operator bool() const { return object != nullptr; }
};

// A sphere (radius 0 is a point) tested for overlap with everything the filter lets through.
struct OverlapQuery {
    Vec3 center{0.0f};
    float radius = 0.0f;
    QueryFilter filter;
    int max_results = 32;
};

struct OverlapHit {
    PhysicsObject* object = nullptr;
    Node* collider = nullptr;
};

}  // namespace eng
