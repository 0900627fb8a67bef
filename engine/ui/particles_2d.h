// Small flat particles drawn as spinning quads (confetti): emitted along a line, spread around a direction,
// pulled by gravity, faded out at the end of their life. Seeded, so a run looks the same every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace eng::ui {

class Particles2D : public Control {
  public:
    explicit Particles2D(std::string name = "Particles2D");

    int amount = 60;
    double lifetime = 2.0;
    bool one_shot = false;
    double preprocess = 0.0;     // seconds simulated at (re)start
    float explosiveness = 0.0f;  // 0: evenly over the lifetime, 1: all at once
    // Emission line through the control's origin: from -emission_half_extent to +emission_half_extent.
    Vec2 emission_half_extent{0.0f};
    Vec2 direction{0.0f, -1.0f};
    float spread_degrees = 45.0f;
    float initial_velocity_min = 100.0f, initial_velocity_max = 200.0f;
    Vec2 gravity{0.0f, 300.0f};
    float damping = 0.0f;  // velocity lost per second, fraction
    float angular_velocity_min = -360.0f, angular_velocity_max = 360.0f;  // degrees per second
    Vec2 particle_size{10.0f, 6.0f};
    float scale_min = 0.7f, scale_max = 1.2f;
    std::vector<Color> colors{Color(1, 1, 1)};
    uint32_t seed = 1;

    void set_emitting(bool on);
    bool is_emitting() const { return emitting_; }
    // Starts over: clears every particle, re-seeds, then runs the pre-run. The first advance starts a run.
    void restart();
    // Advances the simulation (the tree calls it every frame through _process).
    void advance(double dt);
    int alive_count() const;

    struct Particle {
        Vec2 pos{0.0f}, vel{0.0f};
        float angle = 0.0f, spin = 0.0f, scale = 1.0f, age = 0.0f;
        Color color;
        bool alive = false;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  protected:
    void _process(double dt) override;
    void _draw() override;

  private:
    float random01();
    void spawn(Particle& p);
    std::vector<Particle> particles_;
    bool emitting_ = true;
    bool started_ = false;
    double cycle_time_ = 0.0;
    int emitted_in_cycle_ = 0;
    uint64_t rng_ = 1;
};

}  // namespace eng::ui
