#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gl_fixture.h"

namespace eng::test {
namespace {

// A lit box in the sun's shadow with, out of its reach, a decal, a light and an unlit one, an emitter with
// no particle yet; a rim-lit material (and, in one case, a light) waits among the samples. Each case
// changes the world the way play does. Without a prewarm the change meets a shader variant not built yet
// (so the case is real); after one, drawing the changed world builds nothing.
struct PrewarmScene {
    RenderWorld world, samples;
    CameraItem cam = camera_looking({0, 6, 6}, {0, 0, 0}, 60.0f);
    EnvironmentItem env;
    DirectionalLightItem sun;
    MeshItem box, late, sample;
    DecalItem decal, glow;
    OmniLightItem lamp, blast, flare, flare_sample;
    ParticlesItem sparks;

    PrewarmScene() {
        world.cameras.add(&cam);
        env.environment.background = Background::Color;
        world.environments.add(&env);
        sun.transform.basis = camera_looking({0, 0, 0}, {0.3f, -1.0f, 0.2f}).transform.basis;
        sun.shadows = true;
        world.directional_lights.add(&sun);
        auto plain = std::make_shared<Material>();
        box.mesh = make_box_mesh(Vec3(2.0f));
        box.material_override = plain;
        box.layers = 1;
        world.meshes.add(&box);
        decal.size = Vec3(1.0f);
        decal.cull_mask = 1;
        decal.transform.origin = Vec3(40, 0, 0);
        world.decals.add(&decal);
        // A light decal (emission only), added by the cases that need it: it takes a slot of its own.
        glow.size = Vec3(1.0f);
        glow.cull_mask = 1;
        glow.albedo_mix = 0.0f;
        glow.transform.origin = Vec3(0, 0, 40);
        lamp.transform.origin = Vec3(-40, 0, 0);
        lamp.range = 2.0f;
        world.omni_lights.add(&lamp);
        blast.transform.origin = Vec3(0, 2, 0);
        blast.energy = 0.0f;
        world.omni_lights.add(&blast);
        // A light that only play brings (a blast's), and its like among the samples.
        flare.transform.origin = Vec3(0, 2, 0);
        flare.range = 4.0f;
        flare.energy = 6.0f;
        flare_sample = flare;
        auto unlit = std::make_shared<Material>();
        unlit->shading = ShadingMode::Unshaded;
        unlit->transparency = Transparency::AlphaBlend;
        sparks.mesh = make_quad_mesh(Vec2(0.2f));
        sparks.material = unlit;
        world.particles.add(&sparks);
        auto rim = [] {
            auto m = std::make_shared<Material>();
            m->rim_enabled = true;
            m->rim = 0.5f;
            return m;
        };
        sample.mesh = make_box_mesh(Vec3(0.5f));
        sample.material_override = rim();
        samples.meshes.add(&sample);
        late.mesh = make_box_mesh(Vec3(0.5f));
        late.material_override = rim();  // its own material, of the same kind as the sample's
        late.transform.origin = Vec3(0, 1.5f, 0);
    }
};

TEST_F(GlTest, PrewarmBuildsEveryVariantPlayCanMeet) {
    struct Case {
        const char* name;
        std::function<void(PrewarmScene&)> change;
        std::function<void(PrewarmScene&)> setup = [](PrewarmScene&) {};
    };
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    TextureId glow_picture = 0;
    // Made with the renderer of the case (each case makes its own).
    auto add_glow = [&](PrewarmScene& s) {
        glow_picture = renderer->create_texture({4, 4, 4, white.data()});
        s.glow.emission_texture = glow_picture;
        s.world.decals.add(&s.glow);
    };
    const Case cases[] = {
        {"a decal slides onto the box", [](PrewarmScene& s) { s.decal.transform.origin = Vec3(0, 1, 0); }},
        {"a light decal slides onto the box",
         [](PrewarmScene& s) { s.glow.transform.origin = Vec3(0, 1, 0); }, add_glow},

        {"a light comes in reach", [](PrewarmScene& s) { s.lamp.transform.origin = Vec3(0, 2, 0); }},
        {"an unlit light is lit (the only light)", [](PrewarmScene& s) { s.blast.energy = 6.0f; },
         [](PrewarmScene& s) { s.world.omni_lights.remove(&s.lamp); }},
        {"an emitter shows its first particles", [](PrewarmScene& s) { s.sparks.particles.resize(3); }},
        {"a kind from the samples joins", [](PrewarmScene& s) { s.world.meshes.add(&s.late); }},
        {"a light the samples hold comes in play", [](PrewarmScene& s) { s.world.omni_lights.add(&s.flare); },
         [](PrewarmScene& s) {
             s.world.omni_lights.remove(&s.lamp);
             s.world.omni_lights.remove(&s.blast);
             s.samples.omni_lights.add(&s.flare_sample);
         }},
        {"the decal and the light both reach it",
         [](PrewarmScene& s) {
             s.decal.transform.origin = Vec3(0, 1, 0);
             s.lamp.transform.origin = Vec3(0, 2, 0);
         }},
    };
    GlRendererOptions opt;
    opt.gles = window->is_gles();
    for (const Case& c : cases)
        for (bool prewarm : {false, true}) {
            std::string error;
            renderer = GlRenderer::create(opt, &error);
            ASSERT_TRUE(renderer) << error;
            PrewarmScene s;
            c.setup(s);
            if (prewarm) renderer->prewarm(s.world, &s.samples);
            frame(s.world);
            int before = renderer->programs_built();
            c.change(s);
            frame(s.world);
            int built = renderer->programs_built() - before;
            if (prewarm)
                EXPECT_EQ(built, 0) << c.name;
            else
                EXPECT_GT(built, 0) << c.name << ": the change meets no new variant, so it tests nothing";
        }
}

// A prewarm draws into one pixel of the view's own target: the frame after it looks as one without it.
TEST_F(GlTest, PrewarmLeavesTheFrameAsItWas) {
    PrewarmScene cold;
    std::vector<uint8_t> plain = frame(cold.world);
    PrewarmScene warm;
    renderer->prewarm(warm.world, &warm.samples);
    EXPECT_EQ(frame(warm.world), plain);
}

// A long first load must let the window answer the desktop: the hook runs while the variants are built,
// and not more often than asked.
TEST_F(GlTest, PrewarmLetsTheWindowBreatheWhileItBuilds) {
    struct Case {
        const char* name;
        double interval_ms;
        bool expect_calls;
    };
    const Case cases[] = {
        {"after every variant when asked", 0.0, true},
        {"not at all within a long interval", 60'000.0, false},
    };
    for (const Case& c : cases) {
        std::string error;
        GlRendererOptions opt;
        opt.gles = window->is_gles();
        renderer = GlRenderer::create(opt, &error);
        ASSERT_TRUE(renderer) << error;
        int calls = 0;
        renderer->set_busy_hook([&calls] { ++calls; }, c.interval_ms);
        PrewarmScene s;
        const int before = renderer->programs_built();
        renderer->prewarm(s.world, &s.samples);
        const int built = renderer->programs_built() - before;
        ASSERT_GT(built, 0) << c.name;
        if (c.expect_calls)
            EXPECT_GE(calls, built) << c.name;
        else
            EXPECT_EQ(calls, 0) << c.name;
    }
}

}  // namespace
}  // namespace eng::test
