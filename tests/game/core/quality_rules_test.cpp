/*
 * Checks how a graphics quality level from 0 to 3 turns into render settings, first in the static
 * QualityRules functions and then on a live scene. The fixture builds a screen with an
 * environment, a sun, lamps and decals, and changes the level through apply_settings() once those
 * nodes exist. The scene test depends on its order: it lowers the level, raises it again, and
 * expects the values the builder chose rather than fixed defaults.
 */
#include <gtest/gtest.h>

#include "engine/render/decal_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/world_environment.h"
#include "engine/scene/headless_runner.h"
#include "fake_platform.h"

using pf::Game;
using pf::QualityRules;

TEST(QualityRulesTable, ByLevel) {
    // A row holds the results for level q when the builder asked for the effect: true for the
    // switches, 0.8 for reflection and 1.0 for blur.
    struct Case {
        int q;
        bool glow, shadows, omni, sunbeams, vignette, dof;
        float reflection, blur;
        double scale;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false, 0.0f, 0.6f, 0.55},
        {1, false, true, true, false, true, false, 0.8f, 0.6f, 0.67},
        {2, false, true, true, true, true, false, 0.8f, 1.0f, 0.8},
        {3, true, true, true, true, true, true, 0.8f, 1.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(QualityRules::environment_glow(true, c.q), c.glow);
        // A builder's false stays false at all four levels, so this rule can take glow away but
        // cannot add it.
        EXPECT_FALSE(QualityRules::environment_glow(false, c.q));
        EXPECT_EQ(QualityRules::light_shadows(true, c.q), c.shadows);
        EXPECT_EQ(QualityRules::omni_visible(true, c.q), c.omni);
        EXPECT_FALSE(QualityRules::omni_visible(false, c.q));
        EXPECT_EQ(QualityRules::sunbeams_visible(c.q), c.sunbeams);
        EXPECT_EQ(QualityRules::vignette_visible(c.q), c.vignette);
        EXPECT_EQ(QualityRules::camera_dof(true, c.q), c.dof);
        EXPECT_FLOAT_EQ(QualityRules::environment_reflection(0.8f, c.q), c.reflection);
        EXPECT_FLOAT_EQ(QualityRules::light_shadow_blur(1.0f, c.q), c.blur);
        EXPECT_DOUBLE_EQ(QualityRules::render_scale(c.q), c.scale);
        EXPECT_EQ(QualityRules::shadow_filter(c.q), c.q);
    }
}

struct QualityScene : ::testing::Test {
    eng::HeadlessRunner run;
    Game* game = nullptr;
    eng::WorldEnvironment* env = nullptr;
    eng::DirectionalLight3D* sun = nullptr;
    eng::OmniLight3D* lamp = nullptr;
    eng::OmniLight3D* dark_lamp = nullptr;
    eng::Decal3D* beams = nullptr;
    eng::Decal3D* other_decal = nullptr;

    void SetUp() override {
        game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<pf::test::FakePlatform>())));
        // Set before the screen is built, so the nodes start at the level that takes nothing away
        // from the builder's values.
        game->settings().quality = 3;
        // The lambda fills the fixture's node pointers when the screen is made, so they stay null
        // until the change of screen has been carried out.
        run.tree.register_screen("table", [this] {
            auto root = std::make_unique<eng::Node>("Table");
            // The builder sets its values right after adding, in the same frame.
            env = root->add<eng::WorldEnvironment>();
            sun = root->add<eng::DirectionalLight3D>("Sun");
            lamp = root->add<eng::OmniLight3D>("Lamp");
            dark_lamp = root->add<eng::OmniLight3D>("DarkLamp");
            beams = root->add<eng::Decal3D>("SunBeams");
            other_decal = root->add<eng::Decal3D>("Stain");
            env->environment().glow = true;
            env->environment().vignette = true;
            env->environment().reflection_energy = 0.7f;
            sun->set_shadows(true);
            // Hidden by the builder, to show later that a return to level 3 does not light every
            // lamp.
            dark_lamp->visible = false;
            return root;
        });
        run.tree.change_screen("table");
        run.step(1);
        run.step(1);
    }
    void set_quality(int q) {
        game->settings().quality = q;
        game->apply_settings();
    }
};

TEST_F(QualityScene, BuildersValuesComeBackAfterThreeZeroThree) {
    EXPECT_TRUE(env->environment().glow);
    // Level 3 permits depth of field but does not switch it on where the builder left it off.
    EXPECT_FALSE(env->environment().dof_far);
    // A view whose builder turns on its depth of field right after adding it keeps it at quality 3.
    auto* late = run.tree.current_screen()->add<eng::WorldEnvironment>("Late");
    late->environment().dof_far = true;
    run.step(1);
    EXPECT_TRUE(late->environment().dof_far);
    late->queue_free();
    env->environment().dof_far = true;
    // With the remembered value gone, the next pass takes the present true as the builder's
    // choice, and level 3 can bring it back below.
    env->remove_meta("q_dof_far");
    set_quality(0);
    EXPECT_FALSE(env->environment().glow);
    EXPECT_FALSE(env->environment().dof_far);
    // The live value drops from 0.7 to 0, so the builder's 0.7 has to be remembered elsewhere to
    // return at level 3.
    EXPECT_FLOAT_EQ(env->environment().reflection_energy, 0.0f);
    EXPECT_FALSE(sun->item().shadows);
    EXPECT_FALSE(lamp->visible);
    EXPECT_FALSE(beams->visible);
    // Both decals are the same type and differ here in name, so the rule must not hide decals in
    // general.
    EXPECT_TRUE(other_decal->visible);
    EXPECT_FALSE(env->environment().vignette);
    EXPECT_FLOAT_EQ(env->environment().render_scale, 0.55f);
    EXPECT_EQ(sun->item().shadow_filter, eng::ShadowFilter::Hard);
    set_quality(3);
    EXPECT_FLOAT_EQ(env->environment().render_scale, 1.0f);
    EXPECT_EQ(sun->item().shadow_filter, eng::ShadowFilter::Medium);
    EXPECT_TRUE(env->environment().glow);
    EXPECT_TRUE(env->environment().dof_far);
    EXPECT_FLOAT_EQ(env->environment().reflection_energy, 0.7f);
    EXPECT_TRUE(sun->item().shadows);
    EXPECT_TRUE(lamp->visible);
    EXPECT_FALSE(dark_lamp->visible);  // the builder hid it
    EXPECT_TRUE(beams->visible);
    EXPECT_TRUE(env->environment().vignette);
    set_quality(1);
    EXPECT_FALSE(beams->visible);
    EXPECT_FALSE(env->environment().glow);
    EXPECT_TRUE(sun->item().shadows);
}
