// Physics steps per second for a match-sized scene: 4 box cars driven by forces, each with a ground ray
// and contact reports, 30 static boxes and 9 balls on a 22 x 13 table. Links: pf_game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_tree.h"
#include "engine/physics/ray_cast_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/scene_tree.h"

namespace {

using namespace eng;

constexpr float TOP_SPEED = 11.0f;  // the fastest car's top speed in m/s

// drive() pairs cars[i] with rays[i], so both vectors must be filled in the same order. The
// contact handlers capture this, so a scene must stay at the address where it was built.
struct MatchScene {
    SceneTree tree;
    std::vector<RigidBody3D*> cars;
    std::vector<RayCast3D*> rays;
    int contacts_heard = 0;

    MatchScene() {
        auto* table = tree.root()->add<StaticBody3D>("Table");
        // Half the one-unit thickness below the origin puts the table's top at y = 0, the height
        // the other positions count from.
        table->add_shape(Shape::box({22, 1, 13}), Transform{Mat3(1.0f), Vec3(0, -0.5f, 0)});
        for (int i = 0; i < 30; ++i) {
            auto* prop = tree.root()->add<StaticBody3D>("Prop");
            prop->add_shape(Shape::box({0.6f, 0.8f + 0.05f * (i % 5), 0.6f}));
            // Ten columns and three rows, the row from integer division: i = 23 is column 3, row
            // 2, so x = -3.2 and z = 5.0, then 5.8 with the shift below.
            float x = -9.5f + (i % 10) * 2.1f, z = -5.0f + (i / 10) * 5.0f;
            prop->set_position({x, 0.4f, z + 0.8f});
        }
        for (int i = 0; i < 9; ++i) {
            auto* ball = tree.root()->add<RigidBody3D>("Ball");
            ball->add_shape(Shape::sphere(0.3f));
            ball->set_mass(0.35f);
            ball->set_bounce(0.45f);
            ball->set_friction(0.5f);
            ball->set_linear_damping(0.35f);
            ball->set_position({-4.0f + i, 0.3f, 2.5f});
        }
        for (int i = 0; i < 4; ++i) {
            auto* car = tree.root()->add<RigidBody3D>("Car");
            car->add_shape(Shape::box({1.9f, 0.9f, 3.0f}), Transform{Mat3(1.0f), Vec3(0, 0.6f, 0)});
            car->set_mass(2.0f);
            car->set_gravity_scale(1.6f);
            car->set_ccd(true);
            car->set_contact_monitor(true);
            car->set_max_contacts_reported(6);
            car->set_linear_damping(0.15f);
            car->set_angular_damping(2.5f);
            car->set_center_of_mass({0, -0.12f, 0});
            car->set_friction(0.35f);
            car->set_bounce(0.25f);
            car->set_position({-6.0f + 4.0f * i, 0.2f, -2.5f});
            car->body_entered.connect([this](Node*) { ++contacts_heard; });
            auto* ray = car->add<RayCast3D>("Ray");
            ray->set_position({0, 0.35f, 0});
            // The ray ends 0.35 below the car's origin, so it still reaches the table from the
            // respawn height of 0.3.
            ray->target_position = {0, -0.7f, 0};
            cars.push_back(car);
            rays.push_back(ray);
        }
    }

    // What each car does in its fixed step: engine, grip, steering; back on the table when it falls.
    void drive(int step) {
        for (size_t i = 0; i < cars.size(); ++i) {
            RigidBody3D* car = cars[i];
            Vec3 p = car->global_position();
            if (p.y < -3.0f) {
                // Back to the car's own starting column, with the falling speed cleared; it gets
                // no forces this step.
                car->teleport(Transform{Mat3(1.0f), Vec3(-6.0f + 4.0f * i, 0.3f, -2.5f)});
                car->set_linear_velocity(Vec3(0));
                continue;
            }
            // A car off the ground gets no engine, grip or steering.
            if (!rays[i]->is_colliding()) continue;
            Vec3 fwd = -car->global_transform().basis[2];
            Vec3 right = car->global_transform().basis[0];
            Vec3 v = car->linear_velocity();
            // The offset i puts the cars one radian apart, so they don't all turn alike.
            float steer = std::sin(step * 0.02f + i);
            // Multiplying by mass makes 24 an acceleration; only forward speed counts towards the
            // limit.
            if (glm::dot(v, fwd) < TOP_SPEED) car->apply_central_force(fwd * 24.0f * car->mass());
            car->apply_central_force(-right * glm::dot(v, right) * 8.0f * car->mass());
            Vec3 w = car->angular_velocity();
            // Yaw closes 16% of the gap to its target each step: from 0 at full steer it goes to
            // -0.48, then about -0.88. Pitch and roll rates stay as they were.
            w.y += (-steer * 3.0f - w.y) * 0.16f;
            car->set_angular_velocity(w);
        }
    }
};

void BM_PhysicsMatchStep(benchmark::State& state) {
    MatchScene scene;
    int step = 0;
    for (int i = 0; i < 120; ++i) {  // settle before timing
        scene.drive(step++);
        scene.tree.step_physics_only(1);
    }
    for (auto _ : state) {
        // Driving comes first so that this step integrates the new forces.
        scene.drive(step++);
        scene.tree.step_physics_only(1);
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // A running total that includes the settling steps, so it grows with the iteration count.
    state.counters["contacts_heard"] = scene.contacts_heard;
}
BENCHMARK(BM_PhysicsMatchStep)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
