/*
 * Simulates particles in a fixed array of slots. A step runs the pre-run if one is due, then
 * splits its time into short advances. An advance first ages or retires the live particles, then
 * spawns those whose birth time falls inside it. Birth times are computed from seed, cycle and
 * slot, while the particles' own properties come from one random sequence, so the order of draws
 * must stay fixed. The finish report is only noted during an advance and delivered at the end of
 * the step.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace eng {
namespace {

// Longer steps are split so that motion stays close to the same at low frame rates: 0.05 s becomes
// two advances of 0.025 s.
constexpr double MAX_SUBSTEP = 1.0 / 30.0;
constexpr double PREPROCESS_STEP = 1.0 / 60.0;
// One step or pre-run simulates at most this long: a longer gap (the program was suspended, a huge time
// scale) would otherwise take billions of substeps, and an emitter looks the same after a few cycles.
constexpr double MAX_SIMULATED_SPAN = 10.0;

// Scrambles all 64 bits, so that neighbouring slots and cycles get unrelated jitter.
uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A unit vector perpendicular to n.
Vec3 any_perpendicular(const Vec3& n) {
    // The helper axis must not be nearly parallel to n, or the cross product would vanish: n = (1,
    // 0, 0) is crossed with y instead of x.
    const Vec3 a = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return safe_normalize(glm::cross(n, a));
}

// The turn that takes +y onto dir.
Quat y_onto(const Vec3& dir) {
    const Vec3 d = safe_normalize(dir);
    if (d == Vec3(0.0f)) return Quat(1, 0, 0, 0);
    const float c = glm::dot(Vec3(0, 1, 0), d);
    // Almost opposite to +y no single rotation axis stands out, so a half turn about x is used.
    if (c < -0.99999f) return glm::angleAxis(eng::PI_F, Vec3(1, 0, 0));
    return glm::rotation(Vec3(0, 1, 0), d);
}

}  // namespace

Mat4 Particle::to_mat4() const {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale;
    m[1] *= scale;
    m[2] *= scale;
    // Set after the scaling, so the position itself is not scaled.
    m[3] = Vec4(position, 1.0f);
    return m;
}

ParticleSystem::ParticleSystem(EmitterParams params) {
    set_params(std::move(params));
}

// The values are brought into range before restart(), which sizes the slots from amount and reads
// preprocess.
void ParticleSystem::set_params(EmitterParams params) {
    params_ = std::move(params);
    params_.amount = std::max(params_.amount, 0);
    // Written as a negated test so that NaN is replaced too.
    if (!(params_.lifetime > 0.0)) params_.lifetime = 0.001;  // a zero cycle would emit forever in one step
    params_.preprocess = params_.preprocess > 0.0 ? std::min(params_.preprocess, MAX_SIMULATED_SPAN) : 0.0;
    params_.explosiveness = std::clamp(params_.explosiveness, 0.0f, 1.0f);
    params_.randomness = std::clamp(params_.randomness, 0.0f, 1.0f);
    params_.lifetime_randomness = std::clamp(params_.lifetime_randomness, 0.0f, 1.0f);
    const bool on = params_.emitting;
    emitting_ = false;
    restart();
    // restart() has just switched emission on, so a system configured as off is switched back here
    // and its pre-run is cancelled.
    if (!on) {
        emitting_ = false;
        needs_preprocess_ = false;
    }
}

void ParticleSystem::restart() {
    rng_.set_seed(params_.seed);
    slots_.assign(static_cast<size_t>(params_.amount), Slot{});
    live_.clear();
    elapsed_ = 0.0;
    cycle_started_ = false;
    emitting_ = true;
    needs_preprocess_ = params_.preprocess > 0.0;
    finished_ = false;
    finished_pending_ = false;
}

// Unlike restart(), this keeps the slots and the position in the random sequence, so a second run
// draws new values while older particles live on until they die or their slot emits again.
void ParticleSystem::set_emitting(bool on) {
    if (on == emitting_) return;
    emitting_ = on;
    if (on) {
        elapsed_ = 0.0;
        cycle_started_ = false;
        finished_ = false;
        needs_preprocess_ = params_.preprocess > 0.0;
    }
}

// Birth time of a slot within a cycle, in seconds. With 8 slots, lifetime 1 and explosiveness 0.5,
// slot 4 emits at 4 / 8 x 0.5 = 0.25. It uses a hash rather than rng_, because advance() asks
// again for the same slot and cycle and must get the same answer.
double ParticleSystem::phase(int slot, int64_t cycle) const {
    double offset = static_cast<double>(slot);
    if (params_.randomness > 0.0f) {
        const uint64_t h = mix(params_.seed ^ mix(static_cast<uint64_t>(cycle) * 0x100000001b3ull + slot));
        // The top 53 bits become a fraction below 1, so jitter never carries a slot past its own
        // share.
        offset += params_.randomness * static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
    }
    return offset / params_.amount * (1.0 - params_.explosiveness) * params_.lifetime;
}

float ParticleSystem::range(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng_.randf());
}

Vec3 ParticleSystem::random_direction() {
    // Equal steps in z cover equal areas of a sphere, so uniform z and angle give evenly spread
    // directions.
    const float z = range(-1.0f, 1.0f), a = range(0.0f, eng::TAU_F);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 ParticleSystem::random_in_shape() {
    // Every shape draws the same number of values, so switching shapes keeps the rest of the sequence.
    const Vec3 box(range(-1, 1), range(-1, 1), range(-1, 1));
    const Vec3 dir = random_direction();
    const float u = static_cast<float>(rng_.randf());
    switch (params_.shape) {
        case EmissionShape::Point:
            return Vec3(0.0f);
        case EmissionShape::Box:
            return box * params_.box_extents;
        case EmissionShape::Sphere:
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: u
            // = 0.125 lands at half the radius.
            return dir * params_.sphere_radius * std::cbrt(u);
        case EmissionShape::SphereSurface:
            return dir * params_.sphere_radius;
    }
    return Vec3(0.0f);
}

// Fills the slot with a newborn that is already `age` seconds old, since its birth time lies
// somewhere inside the current advance.
void ParticleSystem::spawn(Slot& slot, float age, const Transform& emitter) {
    Particle p;
    Vec3 pos = random_in_shape();
    // Cone around the direction: uniform over the cap of half angle `spread`.
    Vec3 axis = safe_normalize(params_.direction);
    if (axis == Vec3(0.0f)) axis = Vec3(0, 1, 0);
    const float cos_spread = std::cos(std::clamp(params_.spread, 0.0f, 180.0f) * eng::DEG_F);
    // At spread 90 a draw of 0.5 gives cz = 0.5, which is 60 degrees off the axis.
    const float cz = 1.0f - static_cast<float>(rng_.randf()) * (1.0f - cos_spread);
    const float az = range(0.0f, eng::TAU_F);
    const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    const Vec3 t1 = any_perpendicular(axis), t2 = glm::cross(axis, t1);
    Vec3 vel = (axis * cz + (t1 * std::cos(az) + t2 * std::sin(az)) * sz) *
               range(params_.initial_velocity_min, params_.initial_velocity_max);
    p.base_scale = range(params_.scale_min, params_.scale_max);
    p.base_color = params_.color;
    // Drawn even without a ramp, as is the random axis below, so that setting either option does
    // not shift the later draws.
    const float pick = static_cast<float>(rng_.randf());
    if (!params_.color_initial_ramp.empty()) {
        const Color c = params_.color_initial_ramp.sample(pick);
        p.base_color =
            Color(p.base_color.r * c.r, p.base_color.g * c.g, p.base_color.b * c.b, p.base_color.a * c.a);
    }
    p.angle = range(params_.angle_min, params_.angle_max) * eng::DEG_F;
    p.angular_velocity = range(params_.angular_velocity_min, params_.angular_velocity_max) * eng::DEG_F;
    const Vec3 random_axis = random_direction();
    p.spin_axis = params_.spin_axis == Vec3(0.0f) ? random_axis : safe_normalize(params_.spin_axis);
    p.damping = range(params_.damping_min, params_.damping_max);
    p.life = static_cast<float>(params_.lifetime) *
             (1.0f - params_.lifetime_randomness * static_cast<float>(rng_.randf()));
    if (!params_.local_coords) {
        pos = emitter.xform(pos);
        // Direction turns with the emitter; its scale does not change the speed.
        const Mat3 turn(safe_normalize(emitter.basis[0]), safe_normalize(emitter.basis[1]),
                        safe_normalize(emitter.basis[2]));
        vel = turn * vel;
    }
    p.position = pos;
    p.velocity = vel;
    p.age = 0.0f;
    slot.p = p;
    slot.active = true;
    // Born and expired within the same advance. The check comes after all draws, so the sequence
    // is the same either way.
    if (age >= p.life) {
        slot.active = false;
        return;
    }
    // Runs even at age 0, where it moves nothing but sets the first scale, colour and rotation.
    if (drawn_) integrate(slot.p, age);
    slot.p.age = age;
}

// Expects p.age to be the age before dt; callers add dt afterwards, or the curves would be sampled
// too far ahead.
void ParticleSystem::integrate(Particle& p, float dt) const {
    p.velocity += params_.gravity * dt;
    if (p.damping > 0.0f) {
        const float speed = glm::length(p.velocity);
        // Damping stops a particle but never reverses it: speed 3 with damping 2 over 0.5 s leaves
        // 2.
        const float slower = std::max(0.0f, speed - p.damping * dt);
        p.velocity = speed > 0.0f ? p.velocity * (slower / speed) : p.velocity;
    }
    p.position += p.velocity * dt;
    p.angle += p.angular_velocity * dt;
    const float t = p.life > 0.0f ? std::clamp((p.age + dt) / p.life, 0.0f, 1.0f) : 1.0f;
    p.scale = p.base_scale * params_.scale_curve.sample(t);
    const Color ramp = params_.color_ramp.empty() ? Color(1, 1, 1, 1) : params_.color_ramp.sample(t);
    p.color = Color(p.base_color.r * ramp.r, p.base_color.g * ramp.g, p.base_color.b * ramp.b,
                    p.base_color.a * ramp.a);
    Quat spin = glm::angleAxis(p.angle, p.spin_axis);
    // The right-hand turn applies first: the particle spins about its own +y, which is then laid
    // along the velocity. spin_axis is not used here.
    if (params_.align_y_to_velocity) spin = y_onto(p.velocity) * glm::angleAxis(p.angle, Vec3(0, 1, 0));
    p.rotation = spin;
}

void ParticleSystem::advance(double dt, const Transform& emitter) {
    const float fdt = static_cast<float>(dt);
    // Existing particles age before the births below, since a newborn already receives its share
    // of this advance in spawn().
    for (Slot& s : slots_) {
        if (!s.active) continue;
        if (s.p.age + fdt >= s.p.life) {
            s.active = false;
            continue;
        }
        if (drawn_) integrate(s.p, fdt);
        s.p.age += fdt;
    }
    if (emitting_) {
        const double t0 = elapsed_, t1 = elapsed_ + dt, life = params_.lifetime;
        std::vector<Birth>& births = births_;  // kept between steps: no allocation per frame
        births.clear();
        // A phase is shorter than the cycle, so only the cycles touched by t0..t1 can hold births.
        const int64_t first = static_cast<int64_t>(std::floor(t0 / life));
        const int64_t last = params_.one_shot ? 0 : static_cast<int64_t>(std::floor(t1 / life));
        for (int64_t k = first; k <= last; ++k)
            for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
                const double at = k * life + phase(i, k);
                // Births at the step's end count (age 0); the run's very first instant counts too.
                if ((at > t0 || (at == t0 && !cycle_started_)) && at <= t1) births.push_back({at, i});
            }
        // Time order fixes the order of random draws; the stable sort keeps simultaneous births,
        // as with explosiveness 1, in slot order.
        std::stable_sort(births.begin(), births.end(),
                         [](const Birth& a, const Birth& b) { return a.time < b.time; });
        for (const Birth& b : births) spawn(slots_[b.slot], static_cast<float>(t1 - b.time), emitter);
        elapsed_ = t1;
        cycle_started_ = true;
        if (params_.one_shot && elapsed_ >= life) emitting_ = false;
    }
    if (params_.one_shot && !emitting_ && !finished_) {
        const bool any = std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; });
        // Without elapsed time nothing was emitted yet, so a one-shot system that was never
        // switched on does not report finishing.
        if (!any && elapsed_ > 0.0) {
            finished_ = true;
            finished_pending_ = true;
        }
    }
}

void ParticleSystem::rebuild_live() const {
    live_stale_ = false;
    live_.clear();
    for (const Slot& s : slots_)
        if (s.active) live_.push_back(s.p);
}

void ParticleSystem::step(double dt, const Transform& emitter) {
    if (needs_preprocess_ && emitting_) {
        needs_preprocess_ = false;
        // The last part is cut to fit: 0.04 s runs as two full steps and a remainder of about
        // 0.0067 s. The whole pre-run uses the emitter's current placement.
        for (double done = 0.0; done < params_.preprocess; done += PREPROCESS_STEP)
            advance(std::min(PREPROCESS_STEP, params_.preprocess - done), emitter);
    }
    // A zero step still lets the births of the run's first instant happen.
    if (std::isfinite(dt) && dt >= 0.0) {
        dt = std::min(dt, MAX_SIMULATED_SPAN);
        const int parts = std::max(1, static_cast<int>(std::ceil(dt / MAX_SUBSTEP)));
        for (int i = 0; i < parts; ++i) advance(dt / parts, emitter);
    }
    // Set before the handler runs, so that it reads up-to-date particles.
    live_stale_ = true;
    if (finished_pending_) {
        // Cleared before the call, so a handler that steps this system again does not get the same
        // report twice.
        finished_pending_ = false;
        if (on_finished) on_finished();  // last: the handler may free the owner of this system
    }
}

}  // namespace eng
