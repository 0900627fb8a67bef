// The simulation behind a particle emitter, free of any scene: step it with the time and the emitter's
// placement, read the live particles. Same parameters, seed and steps: same particles.
//
// Timing: the emitter has `amount` slots. In every cycle of `lifetime` seconds slot i emits once, at
// i / amount of the cycle, squeezed towards the cycle's start by `explosiveness` and jittered by
// `randomness`; a new particle replaces the slot's old one. A one-shot emitter runs one cycle, stops
// emitting, and calls `on_finished` once its last particle has died.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/particles/emitter_params.h"
#include "engine/particles/particle.h"

namespace eng {

class ParticleSystem {
  public:
    explicit ParticleSystem(EmitterParams params = {});

    const EmitterParams& params() const { return params_; }
    // Takes the new settings and restarts (all particles go).
    void set_params(EmitterParams params);

    bool emitting() const { return emitting_; }
    // Turning it on starts a fresh cycle (and the pre-run); turning it off lets live particles finish.
    void set_emitting(bool on);
    // Drops every particle, rewinds the random sequence and starts emitting again.
    void restart();

    // Advances by dt seconds; `emitter` places newly born particles (world mode).
    void step(double dt, const Transform& emitter = {});

    const std::vector<Particle>& particles() const {
        if (live_stale_) rebuild_live();
        return live_;
    }
    size_t live_count() const { return particles().size(); }
    bool local_coords() const { return params_.local_coords; }
    // One-shot only: true once the cycle is over and the last particle has died.
    bool finished() const { return finished_; }

    std::function<void()> on_finished;

    // Off when nothing draws the particles: they are born, age and die exactly as ever (the same random
    // draws, so a one-shot system finishes on the same step) but their motion, size, colour and turn
    // are not worked out, and particles() holds them as they were born.
    void set_drawn(bool on) { drawn_ = on; }

  private:
    struct Slot {
        Particle p;
        bool active = false;
    };
    struct Birth {
        double time;
        int slot;
    };

    void advance(double dt, const Transform& emitter);
    void spawn(Slot& slot, float age, const Transform& emitter);
    void integrate(Particle& p, float dt) const;
    double phase(int slot, int64_t cycle) const;
    Vec3 random_in_shape();
    Vec3 random_direction();
    float range(float lo, float hi);
    void rebuild_live() const;

    EmitterParams params_;
    Random rng_;
    std::vector<Slot> slots_;
    // Gathered from the slots when read rather than every step: a tree nobody draws never reads it.
    mutable std::vector<Particle> live_;
    mutable bool live_stale_ = false;
    std::vector<Birth> births_;
    double elapsed_ = 0.0;  // since emission last started
    bool emitting_ = false;
    bool cycle_started_ = false;
    bool needs_preprocess_ = false;
    bool finished_ = false;
    bool finished_pending_ = false;
    bool drawn_ = true;
};

}  // namespace eng
