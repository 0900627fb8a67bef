// HazardBase: a table hazard, one plain 3D node that the table builder places under "Obstacles". It builds
// its own shapes once it joins a scene, wakes 4.5 s of play later while cars exist, pauses with the game
// (it inherits the table's pause mode) and offers the helpers every hazard shares: the live cars, pushes
// that never hand a body a non-finite velocity change, marks on cars, sounds and the plain looks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/scene/node3d.h"

namespace eng {
class MeshInstance3D;
class RigidBody3D;
}  // namespace eng

namespace pf {

class Game;
class HazardCar;
class MatchContext;

// A car as hazards see it: its body and its hazard face (both the same object).
struct HazardCarRef {
    eng::RigidBody3D* body = nullptr;
    HazardCar* car = nullptr;
};

class HazardBase : public eng::Node3D {
  public:
    static constexpr double START_DELAY = 4.5;

    explicit HazardBase(std::string name = "Hazard");

    // The hazard's own age: seconds of physics steps it has run.
    double _age = 0.0;
    // Old enough and at least one car in the scene (eliminated ones count).
    bool is_active() const;
    // The members of "cars" that are rigid bodies, alive and inside the scene, in the group's order.
    std::vector<HazardCarRef> alive_cars() const;
    // Every member of "cars" that is a rigid body inside the scene, alive or not.
    std::vector<HazardCarRef> all_cars() const;
    // The game's quality is "SNEL" or "LAAG" (1 or less); also without a game.
    bool low_quality() const;

    // The hazard's own random draws; seeded on entering a scene so a round replays the same way.
    eng::Random& rng() { return rng_; }
    // How much the table is scaled in the world (read along x).
    float world_scale() const;

    // A new instance of models/<name>.glb, or nothing when the file is missing or holds no scene.
    static std::unique_ptr<eng::Node3D> load_model(const std::string& name);
    // A new plain material; alpha-blended when the colour is not opaque.
    static std::shared_ptr<eng::Material> mat(const eng::Color& color, float roughness = 0.5f,
                                              bool unlit = false);
    // A flat dark disc of radius r (warning shadows, puddles), casting no shadow.
    static std::unique_ptr<eng::MeshInstance3D> shadow_disc(float r);

    // Pushes: the vector is a change of velocity (impulse) or an acceleration for one step (force), times
    // the body's mass, so every car gets the same change of speed. A vector that is not finite is dropped.
    static bool push_velocity(eng::RigidBody3D& body, const eng::Vec3& dv);
    static bool push_acceleration(eng::RigidBody3D& body, const eng::Vec3& a);
    // The horizontal part of v, normalised; zero when it has no length to speak of (never NaN).
    static eng::Vec3 flat_dir(const eng::Vec3& v, float eps = 1e-6f);
    // A random horizontal unit direction from x and z drawn in [-half, half].
    eng::Vec3 random_flat_dir(float half = 1.0f);

  protected:
    void _enter_tree() override;
    void _physics_process(double dt) override;

    // Once, on the first entry into a scene: timers, visuals and bodies.
    virtual void _setup() {}
    // Each physics step while active.
    virtual void _hazard_tick(double /*dt*/) {}
    // Each physics step whether or not active, after the base step.
    virtual void _always_tick(double /*dt*/) {}

    Game* game() const;
    // The monotonic clock in seconds, as the car marks use it.
    double now() const;
    void send(const std::string& event, const eng::Vec3& pos, double strength) const;
    void mark(const HazardCarRef& c, const std::string& hazard) const;

  private:
    eng::Random rng_;
    bool set_up_ = false;
    // The match's cars as rigid bodies and hazard faces, cast once per change of the match's cars rather
    // than for every hazard on every step.
    mutable std::vector<HazardCarRef> cast_cars_;
    mutable const MatchContext* cast_for_ = nullptr;
    mutable uint64_t cast_version_ = ~uint64_t(0);
};

}  // namespace pf
