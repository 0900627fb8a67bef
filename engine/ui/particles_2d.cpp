/*
 * Simulates and draws a fixed pool of particles. _process calls advance, which cuts the frame time
 * into short steps; each step moves the living particles first and then spawns those that have
 * come due, and _draw turns the living ones into quads. Slots are reused in order from one cycle
 * to the next. Random numbers come from one seeded stream, so the order of the draws is part of
 * the result.
 */
#include "engine/ui/particles_2d.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {
constexpr double PRERUN_STEP = 1.0 / 30.0;
constexpr double MAX_STEP = 0.1;  // a long hitch must not throw particles through walls in one go
}  // namespace

Particles2D::Particles2D(std::string name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::Ignore;
}

float Particles2D::random01() {
    // SplitMix64: tiny, fast, and the same everywhere.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Turning emission on begins a new cycle but keeps living particles and the random stream, unlike
// restart.
void Particles2D::set_emitting(bool on) {
    if (on && !emitting_) {
        cycle_time_ = 0.0;
        emitted_in_cycle_ = 0;
    }
    emitting_ = on;
}

void Particles2D::restart() {
    // Must be set before the pre-run, since advance calls restart while it is false and the two
    // would recurse without end.
    started_ = true;
    rng_ = seed;
    particles_.assign(static_cast<size_t>(std::max(amount, 0)), Particle{});
    cycle_time_ = 0.0;
    emitted_in_cycle_ = 0;
    emitting_ = true;
    // The last step is shortened to fit: 0.05 seconds run as 1/30 and then 1/60.
    for (double t = 0.0; t < preprocess; t += PRERUN_STEP) advance(std::min(PRERUN_STEP, preprocess - t));
    queue_redraw();
}

// Reordering the random01 calls changes how each seed looks. The spread applies to both sides: 45
// around straight up covers 90 degrees. Just the angle of direction counts, not its length.
void Particles2D::spawn(Particle& p) {
    const float t = random01() * 2.0f - 1.0f;
    p.pos = emission_half_extent * t;
    const float base = std::atan2(direction.y, direction.x);
    const float a = base + (random01() * 2.0f - 1.0f) * spread_degrees * eng::DEG_F;
    const float speed = initial_velocity_min + (initial_velocity_max - initial_velocity_min) * random01();
    p.vel = Vec2(std::cos(a), std::sin(a)) * speed;
    p.angle = random01() * 360.0f * eng::DEG_F;
    p.spin = (angular_velocity_min + (angular_velocity_max - angular_velocity_min) * random01()) * eng::DEG_F;
    p.scale = scale_min + (scale_max - scale_min) * random01();
    p.color = colors.empty() ? Color(1, 1, 1)
                             : colors[std::min(colors.size() - 1, size_t(random01() * colors.size()))];
    p.age = 0.0f;
    p.alive = true;
}

void Particles2D::advance(double dt) {
    // The first step starts the run, so settings made after adding the node count.
    if (!started_) restart();
    if (particles_.size() != static_cast<size_t>(std::max(amount, 0))) particles_.resize(std::max(amount, 0));
    if (particles_.empty() || lifetime <= 0.0) return;
    while (dt > 0.0) {
        const double step = std::min(dt, MAX_STEP);
        dt -= step;
        const float fs = static_cast<float>(step);
        for (Particle& p : particles_) {
            if (!p.alive) continue;
            p.age += fs;
            if (p.age >= lifetime) {
                p.alive = false;
                continue;
            }
            p.vel += gravity * fs;
            // The floor of 0 makes strong damping stop a particle instead of reversing it: 15 at a
            // step of 0.1 would give -0.5.
            p.vel *= std::max(0.0f, 1.0f - damping * fs);
            p.pos += p.vel * fs;
            p.angle += p.spin * fs;
        }
        // Comes after the movement, so particles already out live on once emission ends.
        if (!emitting_) continue;
        // Particle i of a cycle is due at i/amount of the emission window.
        cycle_time_ += step;
        const double window = lifetime * (1.0 - std::clamp(static_cast<double>(explosiveness), 0.0, 1.0));
        const int n = static_cast<int>(particles_.size());
        // The added 1 makes the first particle due at once. With 60 particles over a window of 2
        // seconds, 16 are due at 0.5.
        int due = window <= 0.0 ? n : std::min(n, static_cast<int>(std::floor(cycle_time_ / window * n)) + 1);
        for (; emitted_in_cycle_ < due; ++emitted_in_cycle_) spawn(particles_[emitted_in_cycle_ % n]);
        if (cycle_time_ >= lifetime) {
            if (one_shot) {
                emitting_ = false;
            } else {
                // Subtracting keeps the overshoot, so cycles do not drift.
                cycle_time_ -= lifetime;
                emitted_in_cycle_ = 0;
            }
        }
    }
}

int Particles2D::alive_count() const {
    return static_cast<int>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

void Particles2D::_process(double dt) {
    advance(dt);
    queue_redraw();
}

void Particles2D::_draw() {
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const float life = static_cast<float>(p.age / lifetime);
        Color c = p.color;
        // Fades over the last fifth: at 0.9 of its life a particle has half its alpha.
        if (life > 0.8f) c.a *= std::max(0.0f, (1.0f - life) / 0.2f);
        const Vec2 h = particle_size * p.scale * 0.5f;
        // Confetti flutters: the quad's width follows the spin, like a card turning in the air.
        const float flutter = std::abs(std::cos(p.angle * 0.7f));
        const Vec2 ax(std::cos(p.angle), std::sin(p.angle));
        const Vec2 ay(-ax.y, ax.x);
        // The height varies between 30% and 100%, so the quad never thins to a line.
        const Vec2 hx = ax * h.x, hy = ay * (h.y * (0.3f + 0.7f * flutter));
        draw_list().quad(p.pos - hx - hy, p.pos + hx - hy, p.pos + hx + hy, p.pos - hx + hy, c);
    }
}

}  // namespace eng::ui
