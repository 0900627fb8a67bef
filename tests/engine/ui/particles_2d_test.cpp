/*
 * Checks that a particle emitter repeats itself for a seed, starts where it should, ends when told
 * to and draws one quad per living particle. A helper builds the same emitter for each test, which
 * then changes a setting and calls restart() so that emission begins anew with it.
 */
#include "engine/ui/particles_2d.h"

#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

Particles2D* confetti(Node* parent, uint32_t seed) {
    auto* p = parent->add<Particles2D>();
    p->amount = 40;
    p->lifetime = 2.0;
    p->emission_half_extent = Vec2(100, 0);
    p->direction = Vec2(0, 1);
    p->spread_degrees = 20;
    p->gravity = Vec2(0, 100);
    p->seed = seed;
    return p;
}

TEST_F(UiFixture, ConfettiIsTheSameForTheSameSeed) {
    auto* a = confetti(root, 7);
    auto* b = confetti(root, 7);
    auto* c = confetti(root, 8);
    // The runner steps the three emitters side by side, so random state shared between them would
    // pull the two with seed 7 apart.
    runner.step(30);
    ASSERT_GT(a->alive_count(), 0);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    for (size_t i = 0; i < a->particles().size(); ++i)
        EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
    EXPECT_NE(a->particles()[0].pos, c->particles()[0].pos);
}

TEST_F(UiFixture, ConfettiComesFromItsLineAndFalls) {
    auto* p = confetti(root, 3);
    p->explosiveness = 1.0f;
    p->restart();
    p->advance(1.0 / 60);
    ASSERT_EQ(p->alive_count(), 40) << "explosive: all at once";
    for (const auto& q : p->particles()) {
        // Particles start at most 100 from the centre; the extra 5 covers the sideways drift of
        // the first step. A spread of 20 degrees around straight down keeps each vertical speed
        // positive.
        EXPECT_LE(std::abs(q.pos.x), 100.0f + 5.0f);
        EXPECT_GT(q.vel.y, 0.0f);
    }
}

TEST_F(UiFixture, PreRunStartsMidFlightAndOneShotEnds) {
    auto* warm = confetti(root, 5);
    warm->preprocess = 1.0;
    warm->restart();
    // No step has run yet, so these particles come from the pre-run inside restart(). One second
    // of a two-second lifetime would release about 20 of the 40 at an even rate.
    EXPECT_GT(warm->alive_count(), 10);
    warm->one_shot = true;
    warm->restart();
    // At 60 steps to a second this is 5 seconds, well past the lifetime of 2.
    runner.step(60 * 5);
    EXPECT_EQ(warm->alive_count(), 0);
    EXPECT_FALSE(warm->is_emitting());
}

TEST_F(UiFixture, ConfettiDrawsOneQuadPerLivingParticle) {
    auto* p = confetti(root, 9);
    p->preprocess = 0.5;
    p->restart();
    layout();
    const DrawList& list = p->updated_draw_list();
    EXPECT_EQ(list.indices.size(), static_cast<size_t>(p->alive_count()) * 6);
}

}  // namespace
}  // namespace eng::ui
