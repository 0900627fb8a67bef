// Small scenes for the physics tests: a world with a floor and a few bodies kept alive together.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/physics_area.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace eng::test {

inline Transform at(const Vec3& p) {
    Transform t;
    t.origin = p;
    return t;
}

struct Scene {
    PhysicsWorld world;
    std::vector<std::unique_ptr<PhysicsObject>> objects;

    PhysicsBody& body(BodyMode mode, const Shape& shape, const Vec3& pos, uint32_t layer = 1,
                      uint32_t mask = 1) {
        auto b = std::make_unique<PhysicsBody>(mode);
        b->add_shape(shape);
        b->set_collision_layer(layer);
        b->set_collision_mask(mask);
        b->set_transform(at(pos));
        world.add(*b);
        objects.push_back(std::move(b));
        return static_cast<PhysicsBody&>(*objects.back());
    }
    // A 22 x 13 table top whose upper face lies at height 0.
    PhysicsBody& floor(uint32_t layer = 1, uint32_t mask = 1) {
        return body(BodyMode::Static, Shape::box({22, 1, 13}), {0, -0.5f, 0}, layer, mask);
    }
    PhysicsArea& area(const Shape& shape, const Vec3& pos) {
        auto a = std::make_unique<PhysicsArea>();
        a->add_shape(shape);
        a->set_transform(at(pos));
        world.add(*a);
        objects.push_back(std::move(a));
        return static_cast<PhysicsArea&>(*objects.back());
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.step();
            world.flush_reports();
        }
    }
};

}  // namespace eng::test
