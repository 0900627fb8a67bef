// A small world for one hazard: a scene tree with the game as a service (its sound events recorded), a
// table node scaled by the table-size factor, and stand-in cars that float without gravity so a push shows
// as a clean change of velocity.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/scratch_platform.h"
#include "game/world/hazards/hazard_base.h"
#include "game/world/hazards/hazard_car.h"

namespace pf::test {

struct FakeCar : eng::RigidBody3D, HazardCar {
    bool alive = true;
    bool boosting = false;
    double slip_time = 0.0;
    std::string last_hazard;
    double last_hazard_time = -100.0;
    eng::Node* ground = nullptr;

    FakeCar() : eng::RigidBody3D("Car") {
        add_to_group("cars");
        set_mass(2.0f);
        set_gravity_scale(0.0f);
        set_linear_damping(0.0f);
        set_angular_damping(0.0f);
        set_can_sleep(false);
        add_shape(eng::Shape::box({1.2f, 0.75f, 2.0f}));
    }
    bool hazard_alive() const override { return alive; }
    bool hazard_boosting() const override { return boosting; }
    double hazard_slip_time() const override { return slip_time; }
    void hazard_set_slip_time(double s) override { slip_time = s; }
    void hazard_mark(const std::string& h, double t) override {
        last_hazard = h;
        last_hazard_time = t;
    }
    eng::Node* hazard_ground() const override { return ground; }

    // Like a real car, it joins the match's car list while it is in the scene.
    void _enter_tree() override { MatchContext::of(*this)->car_entered(this); }
    void _exit_tree() override { MatchContext::of(*this)->car_left(this); }
};

struct Event {
    std::string name;
    eng::Vec3 pos;
    double strength;
};

struct HazardWorld {
    eng::SceneTree tree;
    Game* game = nullptr;
    eng::Node3D* table = nullptr;
    std::vector<Event> events;

    explicit HazardWorld(float scale = 1.0f) {
        game = static_cast<Game*>(
            tree.add_service(std::make_unique<Game>(std::make_unique<ScratchPlatform>("hazard_test"))));
        game->sfx_event.connect(game, [this](std::string n, eng::Vec3 p, double s) {
            events.push_back({n, p, s});
        });
        table = tree.root()->add<eng::Node3D>("Table");
        table->set_scale(eng::Vec3(scale));
    }

    // Adds the hazard at `position` (table frame) and returns it, already set up.
    template <class H>
    H* add(std::unique_ptr<H> hazard, const eng::Vec3& position = eng::Vec3(0.0f)) {
        hazard->set_position(position);
        H* h = static_cast<H*>(table->add_child(std::move(hazard)));
        h->rng().set_seed(4242);
        return h;
    }
    template <class H>
    H* add(const eng::Vec3& position = eng::Vec3(0.0f)) {
        return add(std::make_unique<H>(), position);
    }
    FakeCar* car(const eng::Vec3& world_pos) {
        auto* c = tree.root()->add<FakeCar>();
        c->set_global_position(world_pos);
        return c;
    }
    // Wakes a hazard at once: it is as old as its start delay.
    static void wake(HazardBase& h) { h._age = HazardBase::START_DELAY; }
    void steps(int n) { tree.step_physics_only(n); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.advance(1.0 / 60);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
    const Event* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

inline bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline constexpr float DT = 1.0f / 60.0f;

}  // namespace pf::test
