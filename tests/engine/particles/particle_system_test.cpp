/*
 * Steps particle systems by hand, with no scene, and compares live counts, particle state and
 * finish callbacks with values worked out from the emitter settings. Most tests start from one
 * small set of settings, change the few fields they are about, build a system and step it. A step
 * of 0.0 is not idle: it brings the births due at the first instant, so a test can look at
 * particles of age zero. The later tests compare systems with each other, by seed or by whether
 * they are drawn, and end with unusable settings and times.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

// Eight slots over a one-second cycle, stepped in eighths: every birth lands exactly on a step.
constexpr double STEP = 0.125;

// Without explosiveness the births are 1.0 / 8 = 0.125 s apart, the same as STEP. An eighth is
// exact in binary, so the sums of steps carry no rounding and the counts can be compared exactly.
EmitterParams eighths(bool one_shot, float explosiveness = 0.0f) {
    EmitterParams p;
    p.amount = 8;
    p.lifetime = 1.0;
    p.one_shot = one_shot;
    p.explosiveness = explosiveness;
    p.initial_velocity_min = 1.0f;
    p.initial_velocity_max = 2.0f;
    return p;
}

// The two systems differ only in one_shot, so their counts part at step 8, when the first particle
// reaches its full second. The continuous one refills that slot at the same moment and stays at 8,
// while the one-shot drops to 7.
TEST(ParticleSystem, CountsOverTimeOneShotAgainstContinuous) {
    ParticleSystem once(eighths(true)), looping(eighths(false));
    int finished = 0;
    once.on_finished = [&] { ++finished; };
    // Alive after k steps: births at 0, 1/8, ... up to now, minus those a full second old.
    struct Row {
        int step;
        size_t one_shot;
        size_t continuous;
        int finished;
    };
    // At step 4 the births at 0, 1/8, 2/8, 3/8 and 4/8 give 5. At step 12, 1.5 s in, the births up
    // to 0.5 s are gone and 3 of 8 remain. The last birth, at 0.875 s, dies at 1.875 s, which is
    // step 15, and only then does the run count as finished.
    const Row rows[] = {{1, 2, 2, 0},  {4, 5, 5, 0},  {7, 8, 8, 0}, {8, 7, 8, 0},
                        {12, 3, 8, 0}, {15, 0, 8, 1}, {40, 0, 8, 1}};
    int done = 0;
    for (const Row& r : rows) {
        // The counter carries over between rows, so the step numbers in the table are totals and
        // must rise.
        for (; done < r.step; ++done) {
            once.step(STEP);
            looping.step(STEP);
        }
        EXPECT_EQ(once.live_count(), r.one_shot) << "step " << r.step;
        EXPECT_EQ(looping.live_count(), r.continuous) << "step " << r.step;
        EXPECT_EQ(finished, r.finished) << "step " << r.step;
    }
    EXPECT_FALSE(once.emitting());
    EXPECT_TRUE(once.finished());
    EXPECT_TRUE(looping.emitting());
    EXPECT_FALSE(looping.finished());
}

TEST(ParticleSystem, ExplosivenessOneEmitsEverythingAtOnce) {
    struct Case {
        float explosiveness;
        size_t after_first_step;
    };
    // Births are squeezed into the first (1 - explosiveness) of the cycle. At 0.5 they are 0.0625
    // s apart, so 0, 0.0625 and 0.125 fall within the first step and give 3. At 0.95 the last one
    // comes at 0.04375 s, so all 8 are there.
    for (const Case c : {Case{1.0f, 8}, Case{0.95f, 8}, Case{0.5f, 3}, Case{0.0f, 2}}) {
        ParticleSystem s(eighths(true, c.explosiveness));
        s.step(STEP);
        EXPECT_EQ(s.live_count(), c.after_first_step) << c.explosiveness;
    }
    ParticleSystem burst(eighths(true, 1.0f));
    int finished = 0;
    burst.on_finished = [&] { ++finished; };
    for (int i = 0; i < 7; ++i) burst.step(STEP);
    EXPECT_EQ(burst.live_count(), 8u);
    burst.step(STEP);  // a second old: all gone together
    EXPECT_EQ(burst.live_count(), 0u);
    EXPECT_EQ(finished, 1);
}

TEST(ParticleSystem, FinishedFiresOncePerRunAndAgainAfterRestart) {
    ParticleSystem s(eighths(true, 1.0f));
    int finished = 0;
    s.on_finished = [&] { ++finished; };
    // 100 steps are 12.5 s, far past the end of the one-second run, so a callback repeated on
    // later steps would show in the count.
    for (int i = 0; i < 100; ++i) s.step(STEP);
    EXPECT_EQ(finished, 1);
    s.restart();
    // The restart itself must clear the finished state, before any further step is taken.
    EXPECT_FALSE(s.finished());
    s.step(STEP);
    EXPECT_EQ(s.live_count(), 8u);
    for (int i = 0; i < 100; ++i) s.step(STEP);
    EXPECT_EQ(finished, 2);
    s.set_emitting(true);  // a one-shot switched on again runs another cycle
    s.step(STEP);
    EXPECT_EQ(s.live_count(), 8u);
}

TEST(ParticleSystem, StoppedEmitterLetsParticlesFinish) {
    ParticleSystem s(eighths(false));
    int finished = 0;
    s.on_finished = [&] { ++finished; };
    // After 1.5 s the eight live particles were born from 0.625 s to 1.5 s.
    for (int i = 0; i < 12; ++i) s.step(STEP);
    s.set_emitting(false);
    s.step(STEP);
    // At 1.625 s the particle born at 0.625 s dies and nothing takes its slot, which leaves 7. The
    // youngest, born at 1.5 s, is gone by 2.5 s, within the next eight steps.
    EXPECT_EQ(s.live_count(), 7u);
    for (int i = 0; i < 8; ++i) s.step(STEP);
    EXPECT_EQ(s.live_count(), 0u);
    EXPECT_EQ(finished, 0);  // only one-shot emitters report finishing

    EmitterParams off = eighths(false);
    off.emitting = false;
    ParticleSystem idle(off);
    idle.step(1.0);
    EXPECT_EQ(idle.live_count(), 0u);
}

// Eight births a second over 1e12 seconds would be 8e12 births, so a step that walked through them
// one by one would never return. The cost of a step has to stay bounded however long the step is.
TEST(ParticleSystem, HugeStepsAndPreRunsEndQuicklyAndKeepEmitting) {
    for (double dt : {1e12, 3600.0}) {
        ParticleSystem looping(eighths(false));
        looping.step(dt);
        // An ordinary step after the huge one shows that the emitter's clock still moves on and
        // that births continue.
        looping.step(STEP);
        EXPECT_GT(looping.live_count(), 0u) << dt;
        EXPECT_LE(looping.live_count(), 8u) << dt;
    }
    ParticleSystem once(eighths(true));
    int finished = 0;
    once.on_finished = [&] { ++finished; };
    once.step(1e12);
    EXPECT_EQ(finished, 1) << "a one-shot run long past its end has finished";

    EmitterParams forever = eighths(false);
    // An endless pre-run has to be cut to something finite, and it must still leave live particles
    // behind.
    forever.preprocess = std::numeric_limits<double>::infinity();
    ParticleSystem pre(forever);
    pre.step(0.0);
    EXPECT_GT(pre.live_count(), 0u);
}

// The pre-run happens by the time of the first step, even one of zero length. Without gravity and
// spread each particle's height follows from its age alone, so the positions show that pre-run
// particles were really moved and not just given an age.
TEST(ParticleSystem, PreRunFillsTheCycleBeforeTheFirstFrame) {
    // The snowfall: falling straight down at 1.5 m/s, pre-run for a whole lifetime.
    EmitterParams p;
    p.amount = 24;
    p.lifetime = 7.0;
    p.preprocess = 7.0;
    p.direction = {0, -1, 0};
    p.spread = 0.0f;
    p.gravity = Vec3(0.0f);
    p.initial_velocity_min = p.initial_velocity_max = 1.5f;
    ParticleSystem s(p);
    s.step(0.0);
    // 24 births over 7 s are about 0.29 s apart. The slot that dies and is reborn right at 7 s may
    // fall on either side of the boundary, so 23 is accepted too.
    EXPECT_GE(s.live_count(), 23u);
    float oldest = 0.0f;
    for (const Particle& q : s.particles()) {
        oldest = std::max(oldest, q.age);
        EXPECT_NEAR(q.position.y, -1.5f * q.age, 1e-3f);
        EXPECT_NEAR(q.position.x, 0.0f, 1e-5f);
    }
    // The second birth, at about 0.29 s, is about 6.7 s old after the pre-run, so the whole cycle
    // is covered and not just its end.
    EXPECT_GT(oldest, 6.5f);
    ParticleSystem fresh([&] {
        EmitterParams q = p;
        q.preprocess = 0.0;
        return q;
    }());
    fresh.step(0.0);
    EXPECT_EQ(fresh.live_count(), 1u);  // only the birth at the first instant
}

// Scale is the drawn scale times the curve at age / life, and colour is the base colour times the
// ramp at the same point. At two eighths this gives 2.0 * 0.75 = 1.5 and red 0.75, blue 0.25, with
// the alpha held at 0.5 by the base colour.
TEST(ParticleSystem, ColourRampAndScaleCurveFollowTheAge) {
    EmitterParams p = eighths(true, 1.0f);
    p.amount = 1;
    p.gravity = Vec3(0.0f);
    p.scale_min = p.scale_max = 2.0f;
    p.scale_curve = Curve::linear(1.0f, 0.0f);  // shrinking to nothing
    p.color = Color(1, 1, 1, 0.5f);
    p.color_ramp = ColorRamp{{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 1)}};
    ParticleSystem s(p);
    s.step(0.0);
    struct Row {
        int steps;  // eighths of the life
        float scale;
        Color color;
    };
    // The last row stops at seven eighths because the particle is gone at eight, and there would
    // be nothing left to read.
    const Row rows[] = {{0, 2.0f, Color(1, 0, 0, 0.5f)},
                        {2, 1.5f, Color(0.75f, 0, 0.25f, 0.5f)},
                        {4, 1.0f, Color(0.5f, 0, 0.5f, 0.5f)},
                        {7, 0.25f, Color(0.125f, 0, 0.875f, 0.5f)}};
    int done = 0;
    for (const Row& r : rows) {
        for (; done < r.steps; ++done) s.step(STEP);
        ASSERT_EQ(s.live_count(), 1u);
        const Particle& q = s.particles()[0];
        EXPECT_NEAR(q.scale, r.scale, 1e-5f) << r.steps;
        EXPECT_NEAR(q.color.r, r.color.r, 1e-5f) << r.steps;
        EXPECT_NEAR(q.color.b, r.color.b, 1e-5f) << r.steps;
        EXPECT_NEAR(q.color.a, r.color.a, 1e-5f) << r.steps;
    }
}

TEST(ParticleSystem, InitialColourIsDrawnFromItsRamp) {
    EmitterParams p = eighths(true, 1.0f);
    p.amount = 64;
    // Two stops at the same offset make a hard edge, so an even draw along the ramp picks each
    // colour a quarter of the time and should not land on a blend.
    const Color stops[] = {Color::hex(0xe8473a), Color::hex(0xf2c230), Color::hex(0x4fbf5c),
                           Color::hex(0x2f9fd6)};
    // Hard-edged ramp: every piece is one of the four colours.
    p.color_initial_ramp =
        ColorRamp{{0.0f, stops[0]}, {0.25f, stops[0]}, {0.25f, stops[1]}, {0.5f, stops[1]},
                  {0.5f, stops[2]}, {0.75f, stops[2]}, {0.75f, stops[3]}, {1.0f, stops[3]}};
    ParticleSystem s(p);
    s.step(0.0);
    int seen[4] = {};
    for (const Particle& q : s.particles()) {
        bool matched = false;
        for (int i = 0; i < 4; ++i)
            if (glm::distance(Vec4(q.color.r, q.color.g, q.color.b, q.color.a),
                              Vec4(stops[i].r, stops[i].g, stops[i].b, stops[i].a)) < 1e-4f) {
                ++seen[i];
                matched = true;
            }
        EXPECT_TRUE(matched);
    }
    // 64 pieces over four colours average 16 each. Asking for more than 4 leaves wide room for
    // chance but still catches a draw stuck at one end of the ramp.
    for (int n : seen) EXPECT_GT(n, 4);
}

// Spread is the largest angle from the direction, in degrees, so 180 covers the whole sphere. The
// first direction is not of unit length, and the speed must still stay within 5 to 8. The zero
// step keeps the velocities as they were at birth.
TEST(ParticleSystem, DirectionSpreadAndSpeedStayInTheirCone) {
    struct Case {
        Vec3 direction;
        float spread;
    };
    for (const Case c : {Case{{0, 0.4f, 1}, 25.0f}, Case{{0, 0, 1}, 6.0f}, Case{{0, 1, 0}, 180.0f}}) {
        EmitterParams p = eighths(true, 1.0f);
        p.amount = 200;
        p.direction = c.direction;
        p.spread = c.spread;
        p.initial_velocity_min = 5.0f;
        p.initial_velocity_max = 8.0f;
        p.gravity = Vec3(0.0f);
        ParticleSystem s(p);
        s.step(0.0);
        float widest = 0.0f;
        for (const Particle& q : s.particles()) {
            const float speed = glm::length(q.velocity);
            EXPECT_GE(speed, 5.0f - 1e-4f);
            EXPECT_LE(speed, 8.0f + 1e-4f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp.
            const float angle = glm::degrees(std::acos(
                std::clamp(glm::dot(q.velocity / speed, safe_normalize(c.direction)), -1.0f, 1.0f)));
            EXPECT_LE(angle, c.spread + 0.01f);
            widest = std::max(widest, angle);
        }
        EXPECT_GT(widest, c.spread * 0.7f);  // the cone is used, not just its axis
    }
}

// With no speed and no gravity, a particle's stored position can change only through the emitter's
// transform. A world particle keeps its birthplace (5, 0, 0) when the emitter moves to 9, while a
// local one stays at the origin of the emitter's own frame.
TEST(ParticleSystem, WorldParticlesStayBehindLocalOnesFollow) {
    for (bool local : {false, true}) {
        EmitterParams p = eighths(false, 1.0f);
        p.amount = 1;
        p.gravity = Vec3(0.0f);
        p.initial_velocity_min = p.initial_velocity_max = 0.0f;
        p.local_coords = local;
        ParticleSystem s(p);
        Transform at;
        at.origin = {5, 0, 0};
        s.step(0.0, at);
        at.origin = {9, 0, 0};  // the emitter drives on
        s.step(STEP, at);
        EXPECT_EQ(s.particles()[0].position, local ? Vec3(0.0f) : Vec3(5, 0, 0)) << local;
    }
}

// Systems a and b share seed 42 and must match bit for bit, so positions and rotations are
// compared without tolerance. System c differs only in its seed and must part from them somewhere.
TEST(ParticleSystem, SameSeedSameParticlesAndDampingOnlySlows) {
    EmitterParams p = eighths(false, 0.3f);
    p.shape = EmissionShape::Box;
    p.box_extents = {0.7f, 0.12f, 0.05f};
    p.spread = 70.0f;
    p.damping_min = 1.5f;
    p.damping_max = 3.0f;
    p.angular_velocity_min = -400.0f;
    p.angular_velocity_max = 400.0f;
    p.seed = 42;
    ParticleSystem a(p), b(p);
    p.seed = 43;
    ParticleSystem c(p);
    for (int i = 0; i < 30; ++i) {
        a.step(1.0 / 60);
        b.step(1.0 / 60);
        c.step(1.0 / 60);
    }
    ASSERT_EQ(a.live_count(), b.live_count());
    bool differs = false;
    for (size_t i = 0; i < a.live_count(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].rotation, b.particles()[i].rotation);
        differs |= a.particles()[i].position != c.particles()[i].position;
        // The box reaches 0.7 along x, and half a second at the top speed of 2 adds at most 1.
        // Damping that sped particles up or turned them around too hard could break this bound.
        EXPECT_LE(std::abs(a.particles()[i].position.x), 0.7f + 2.0f * 0.5f);
    }
    EXPECT_TRUE(differs);
}

// Eight steps make one second, so 90 degrees a second turns the x axis onto y. The life is set to
// 2 s because a particle with a one-second life would be gone by then.
TEST(ParticleSystem, SpinTurnsAboutItsAxisAndStreaksFollowTheirMotion) {
    EmitterParams p = eighths(true, 1.0f);
    p.amount = 1;
    p.gravity = Vec3(0.0f);
    p.spin_axis = {0, 0, 1};
    p.angular_velocity_min = p.angular_velocity_max = 90.0f;  // a quarter turn in the half life below
    p.lifetime = 2.0;
    ParticleSystem spin(p);
    spin.step(0.0);
    for (int i = 0; i < 8; ++i) spin.step(STEP);
    const Vec3 x_now = spin.particles().at(0).rotation * Vec3(1, 0, 0);
    EXPECT_NEAR(x_now.y, 1.0f, 1e-4f);

    // The boost flame: streaks along their motion, which gravity bends.
    p.spin_axis = Vec3(0.0f);
    p.angular_velocity_min = p.angular_velocity_max = 0.0f;
    p.align_y_to_velocity = true;
    p.direction = {0, 0, 1};
    p.spread = 0.0f;
    p.initial_velocity_min = p.initial_velocity_max = 6.0f;
    p.gravity = {0, -9, 0};
    ParticleSystem flame(p);
    flame.step(0.0);
    // After 0.375 s gravity has added about -3.4 to a velocity that began level along z. The
    // streak must follow this bent direction, not the one it was born with.
    for (int i = 0; i < 3; ++i) flame.step(STEP);
    const Particle& q = flame.particles().at(0);
    const Vec3 along = q.rotation * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(along, safe_normalize(q.velocity)), 0.0f, 1e-4f);
    EXPECT_LT(q.velocity.y, 0.0f);
}

// Random birth times must not let a slot hold two particles, so the live count may never pass 8. A
// lifetime randomness of 0.5 shortens a life by at most half, which bounds it from 0.5 to 1 s.
TEST(ParticleSystem, RandomnessShiftsBirthsButKeepsOnePerSlotAndCycle) {
    EmitterParams p = eighths(false);
    p.randomness = 1.0f;
    p.lifetime_randomness = 0.5f;
    ParticleSystem s(p);
    s.step(0.0);
    float shortest = 1.0f;
    for (int i = 0; i < 80; ++i) {
        s.step(STEP);
        EXPECT_LE(s.live_count(), 8u);
        for (const Particle& q : s.particles()) {
            EXPECT_LT(q.age, q.life);
            EXPECT_GE(q.life, 0.5f - 1e-6f);
            shortest = std::min(shortest, q.life);
        }
    }
    // Ten cycles draw many lives, so one below 0.9 shows that the shortening is applied at all.
    EXPECT_LT(shortest, 0.9f);
    EXPECT_GT(s.live_count(), 0u);
}

// Undrawn (headless) particles skip their motion only: a drawn and an undrawn system with the same
// seed have the same number alive on every step, finish on the same step, and turned back on for
// drawing the undrawn one goes on with the same births as the drawn one.
TEST(ParticleSystem, UndrawnParticlesLiveAndDieOnTheSameSteps) {
    for (const bool one_shot : {true, false}) {
        EmitterParams p = eighths(one_shot, 0.3f);
        p.lifetime_randomness = 0.5f;
        p.preprocess = one_shot ? 0.0 : 0.5;
        ParticleSystem drawn(p), undrawn(p);
        undrawn.set_drawn(false);
        // The callbacks store the loop's own step counter, so it has to be declared before them.
        // The -1 marks a run that never finished.
        int drawn_end = -1, undrawn_end = -1, step = 0;
        drawn.on_finished = [&] { drawn_end = step; };
        undrawn.on_finished = [&] { undrawn_end = step; };
        drawn.set_emitting(true);
        undrawn.set_emitting(true);
        const Transform moved{Mat3(1.0f), Vec3(3, 1, 0)};
        for (; step < 60; ++step) {
            drawn.step(STEP / 3, moved);
            undrawn.step(STEP / 3, moved);
            ASSERT_EQ(drawn.live_count(), undrawn.live_count()) << one_shot << " step " << step;
        }
        EXPECT_EQ(drawn_end, undrawn_end) << one_shot;
        if (one_shot) {
            // Two runs that never finished would also compare equal at -1, so a real finish is
            // asked for as well.
            EXPECT_GT(drawn_end, 0);
            continue;
        }
        undrawn.set_drawn(true);
        // Thirty steps of 1/24 s are 1.25 s, longer than the longest life of 1 s, so particles
        // whose motion was skipped are gone before positions are compared.
        for (int i = 0; i < 30; ++i) {  // a full cycle later every particle was born while drawn
            drawn.step(STEP / 3, moved);
            undrawn.step(STEP / 3, moved);
        }
        ASSERT_EQ(drawn.live_count(), undrawn.live_count());
        for (size_t i = 0; i < drawn.live_count(); ++i) {
            EXPECT_EQ(drawn.particles()[i].position, undrawn.particles()[i].position) << i;
            EXPECT_EQ(drawn.particles()[i].color.a, undrawn.particles()[i].color.a) << i;
        }
    }
}

// A negative amount and a zero lifetime must give an emitter without particles, not a division by
// zero or a huge allocation.
TEST(ParticleSystem, BadSettingsAndTimesAreHarmless) {
    EmitterParams p;
    p.amount = -3;
    p.lifetime = 0.0;
    ParticleSystem s(p);
    s.step(1.0);
    EXPECT_EQ(s.live_count(), 0u);
    ParticleSystem t(eighths(false));
    t.step(std::numeric_limits<double>::quiet_NaN());
    t.step(-1.0);
    t.step(std::numeric_limits<double>::infinity());
    // None of the three times may count as time passed, which leaves at most the birth at the
    // first instant.
    EXPECT_LE(t.live_count(), 1u);
    for (const Particle& q : t.particles()) EXPECT_TRUE(std::isfinite(q.position.x));
}

}  // namespace
}  // namespace eng
