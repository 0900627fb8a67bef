/*
 * Checks the effects applied to the finished picture, along with custom shaders and mesh updates,
 * by comparing single pixels or pixel contrast between frames. The fixture sets up a camera five
 * units from a small box on black; a test gives the box a material, draws a baseline, changes the
 * environment and draws again. Materials are unshaded, so differences come from the setting under
 * test and not from lighting. Settings stay in force from one frame to the next within a test, so
 * the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gl_fixture.h"

namespace eng::test {
namespace {

// A positive emission also makes the material emit its own colour at that energy, which is how the
// tests get things bright enough to glow; zero leaves emission off.
MaterialRef unshaded(Color c, float emission = 0.0f) {
    auto m = std::make_shared<Material>();
    m->shading = ShadingMode::Unshaded;
    m->albedo = c;
    if (emission > 0.0f) {
        m->emission_enabled = true;
        m->emission = c;
        m->emission_energy = emission;
    }
    return m;
}

class PostTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!renderer) return;
        cam = camera_looking({0, 0, 5}, {0, 0, 0}, 50.0f);
        world.cameras.add(&cam);
        env.environment.background = Background::Color;
        env.environment.background_color = Color(0, 0, 0);
        world.environments.add(&env);
        box.mesh = make_box_mesh(Vec3(0.6f));
        world.meshes.add(&box);
    }
    // Returns a reference into the item the world already points to, so a change made through it
    // applies to the next frame without adding the item again.
    Environment& e() { return env.environment; }
    // An unshaded material of one-texel black and white stripes, eight repeats across a face.
    std::shared_ptr<Material> stripes(Color tint) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int i = 0; i < 16 * 16; ++i) {
            // The row length of 16 is even, so each row starts on black again (i = 0, 16, 32) and
            // the parity of i gives vertical stripes, not a checkerboard.
            uint8_t v = (i % 2) ? 255 : 0;
            px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = v;
            px[i * 4 + 3] = 255;
        }
        TextureOptions opt;
        opt.filter = TextureFilter::Nearest;
        // The UV scale of 8 takes the coordinates past 1, so the stripes tile across the face only
        // with repeat on.
        opt.repeat = true;
        auto m = std::make_shared<Material>(*unshaded(tint));
        m->albedo_texture = renderer->create_texture({16, 16, 4, px.data()}, opt);
        m->filter = TextureFilter::Nearest;
        m->uv_scale = Vec3(8.0f);
        return m;
    }
    RenderWorld world;
    CameraItem cam;
    EnvironmentItem env;
    MeshItem box;
};

TEST_F(PostTest, GlowSpillsAroundBrightThings) {
    box.material_override = unshaded(Color(1, 0.8f, 0.3f), 6.0f);
    int probe_x = W / 2 + 10;  // just outside the box's edge
    // The baseline is taken before glow is switched on, and both downscale settings are compared
    // with it.
    float off = luma(pixel(frame(world), probe_x, H / 2));
    e().glow = true;
    e().glow_threshold = 0.8f;
    e().glow_intensity = 1.0f;
    e().glow_blend = GlowBlend::Additive;
    for (int div : {2, 4}) {
        e().glow_downscale = div;
        float on = luma(pixel(frame(world), probe_x, H / 2));
        EXPECT_GT(on, off + 0.05f) << "downscale " << div;
    }
}

TEST_F(PostTest, ExposureAndToneMapping) {
    box.material_override = unshaded(Color(0.5f, 0.5f, 0.5f));
    float linear = luma(pixel(frame(world), W / 2, H / 2));
    e().exposure = 2.0f;
    float brighter = luma(pixel(frame(world), W / 2, H / 2));
    EXPECT_GT(brighter, linear + 0.1f);
    e().tonemap = ToneMapper::AgX;
    // Exposure goes back to 1 so that this frame shows the tone mapper alone, not the doubling
    // from the step before.
    e().exposure = 1.0f;
    float agx = luma(pixel(frame(world), W / 2, H / 2));
    EXPECT_GT(agx, 0.1f);
    EXPECT_LT(agx, 0.9f);
    // A very bright colour is rolled off below white instead of clipping hard.
    box.material_override = unshaded(Color(1, 0.2f, 0.2f), 20.0f);
    Color hot = pixel(frame(world), W / 2, H / 2);
    EXPECT_GT(hot.g, 0.3f) << "AgX desaturates extreme brightness towards white";
}

TEST_F(PostTest, ColourAdjustments) {
    box.material_override = unshaded(Color(0.8f, 0.2f, 0.2f));
    Color plain = pixel(frame(world), W / 2, H / 2);
    e().adjustments = true;
    e().saturation = 0.0f;
    Color grey = pixel(frame(world), W / 2, H / 2);
    EXPECT_NEAR(grey.r, grey.g, 0.02f);
    // Saturation is restored first, so that halved brightness is the only difference from the
    // plain frame. A red of 0.8 in that frame would have to come out at 0.4, give or take 0.03.
    e().saturation = 1.0f;
    e().brightness = 0.5f;
    Color dim = pixel(frame(world), W / 2, H / 2);
    EXPECT_NEAR(dim.r, plain.r * 0.5f, 0.03f);
}

TEST_F(PostTest, RenderScaleStillFillsTheWindow) {
    // The wall reaches past every edge of the view in one flat colour, so resampling cannot change
    // a pixel. The probe sits near a corner, where a 48 by 32 picture that was not stretched to 96
    // by 64 could leave a gap.
    box.mesh = make_box_mesh(Vec3(20, 20, 0.1f));
    box.material_override = unshaded(Color::hex(0x3366cc));
    Color full = pixel(frame(world), 2, 2);
    e().render_scale = 0.5f;
    Color half = pixel(frame(world), 2, 2);
    EXPECT_NEAR(half.b, full.b, 0.02f);
    EXPECT_NEAR(half.r, full.r, 0.02f);
}

TEST_F(PostTest, FarDepthOfFieldBlursOnlyFarAway) {
    // A fine stripe texture on a wall: contrast between neighbouring pixels, before and after the blur.
    box.mesh = make_box_mesh(Vec3(40, 40, 0.1f));
    box.material_override = stripes(Color(1, 1, 1));
    // Each call draws a new frame with the settings then in force and sums the brightness steps
    // between neighbours along the middle row. Sharp stripes give a large sum; blurred ones
    // flatten it.
    auto contrast = [&] {
        auto px = frame(world);
        float sum = 0;
        for (int x = W / 4; x < 3 * W / 4; ++x)
            sum += std::abs(luma(pixel(px, x, H / 2)) - luma(pixel(px, x + 1, H / 2)));
        return sum;
    };
    float sharp = contrast();
    e().dof_far = true;
    // The wall's front is 4.95 units from the camera, well past the point where the transition
    // ends (1 + 1 = 2), so the blur is at full strength there.
    e().dof_far_begin = 1.0f;
    e().dof_far_transition = 1.0f;
    e().dof_amount = 0.5f;
    float blurred = contrast();
    EXPECT_LT(blurred, sharp * 0.5f);
    e().dof_far_begin = 50.0f;  // wall is nearer than the blur starts
    // The blur is still enabled here, so the contrast coming back shows that distance decides what
    // is blurred, not just the switch.
    EXPECT_NEAR(contrast(), sharp, sharp * 0.05f);
}

TEST_F(PostTest, GlowAndFarBlurShareTheirPassesAndStillDoBoth) {
    // A bright box before a far wall of fine stripes: glow spills beside the box, the wall blurs.
    auto m = stripes(Color(0.5f, 0.5f, 0.5f));
    MeshItem wall;
    wall.mesh = make_box_mesh(Vec3(40, 40, 0.1f));
    wall.material_override = m;
    wall.transform.origin = Vec3(0, 0, -10);
    world.meshes.add(&wall);
    box.material_override = unshaded(Color(1, 0.8f, 0.3f), 6.0f);
    // Unlike the lambda of the test before, this one measures a picture already drawn, so glow and
    // blur are judged from the same frame. It reads row 4 in the left quarter, where only the wall
    // shows, away from the box.
    auto contrast = [&](const std::vector<uint8_t>& px) {
        float sum = 0;
        for (int x = 2; x < W / 4; ++x) sum += std::abs(luma(pixel(px, x, 4)) - luma(pixel(px, x + 1, 4)));
        return sum;
    };
    const int probe_x = W / 2 + 10;
    auto plain = frame(world);
    e().glow = true;
    e().glow_threshold = 0.8f;
    e().glow_intensity = 1.0f;
    e().dof_far = true;
    // The box lies about 5 units away, nearer than the start of the blur, while the wall's front
    // at 14.95 is past its end at 8 + 1 = 9.
    e().dof_far_begin = 8.0f;
    e().dof_far_transition = 1.0f;
    e().dof_amount = 0.5f;
    // Screen lays the glow after tone mapping, read from an 8-bit picture; additive adds it before.
    for (GlowBlend blend : {GlowBlend::Additive, GlowBlend::Screen})
        for (int div : {2, 4}) {  // a quarter: one gathering pass and shared blurs; an eighth: apart
            SCOPED_TRACE(testing::Message() << "blend " << int(blend) << " downscale " << div);
            e().glow_blend = blend;
            e().glow_downscale = div;
            auto both = frame(world);
            EXPECT_GT(luma(pixel(both, probe_x, H / 2)), luma(pixel(plain, probe_x, H / 2)) + 0.05f);
            EXPECT_LT(contrast(both), contrast(plain) * 0.5f);
        }
    // The wall is local to this test but the world is a fixture member that holds its address, so
    // it is taken out before it goes out of scope.
    world.meshes.remove(&wall);
}

TEST_F(PostTest, VignetteTintsTowardTheCornersOnly) {
    box.mesh = make_box_mesh(Vec3(20, 20, 0.1f));
    box.material_override = unshaded(Color(0.5f, 0.5f, 0.5f));
    auto plain = frame(world);
    e().vignette = true;
    e().vignette_color = Color(1, 0, 0, 0.8f);
    e().vignette_begin = 0.6f;
    e().vignette_radius = 0.6f;
    auto tinted = frame(world);
    Color centre = pixel(tinted, W / 2, H / 2), was = pixel(plain, W / 2, H / 2);
    EXPECT_NEAR(centre.r, was.r, 0.01f);
    EXPECT_NEAR(centre.g, was.g, 0.01f);
    // A corner lies past the radius: the full colour at its alpha over the picture.
    Color corner = pixel(tinted, 0, 0), under = pixel(plain, 0, 0);
    // With a picture value of 0.5 and the tint's alpha of 0.8, red becomes 0.5 * 0.2 + 0.8 = 0.9
    // and green 0.5 * 0.2 = 0.1.
    EXPECT_NEAR(corner.r, under.r * 0.2f + 0.8f, 0.02f);
    EXPECT_NEAR(corner.g, under.g * 0.2f, 0.02f);
}

TEST_F(PostTest, CustomShaderSnippetRunsAndBrokenOneFallsBack) {
    auto shader = std::make_shared<CustomShader>();
    shader->fragment =
        "uniform vec4 tint;\n"
        "void custom_fragment(inout vec3 albedo, inout float alpha, inout vec3 emission, vec3 lp, vec2 uv) "
        "{\n"
        "    albedo = tint.rgb;\n"
        "}\n";
    auto m = std::make_shared<Material>(*unshaded(Color(1, 1, 1)));
    m->shader = shader;
    // The key must match the uniform's name in the snippet. The tint has no green while the
    // material's albedo is white, so the loss of green below proves that the snippet ran.
    m->uniforms["tint"] = Vec4(1, 0, 1, 1);
    box.material_override = m;
    Color c = pixel(frame(world), W / 2, H / 2);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.05f);
    EXPECT_GT(c.b, 0.95f);

    auto broken = std::make_shared<CustomShader>();
    broken->fragment = "this is not glsl";
    auto mb = std::make_shared<Material>(*unshaded(Color(0, 1, 0)));
    mb->shader = broken;
    box.material_override = mb;
    // The snippet cannot compile, so the box must still be drawn in the material's own green
    // instead of vanishing or stopping the frame.
    EXPECT_GT(pixel(frame(world), W / 2, H / 2).g, 0.95f);
}

TEST_F(PostTest, DynamicMeshIsUploadedAgainWhenItChanges) {
    box.material_override = unshaded(Color(1, 1, 1));
    // This first frame matters beyond its check: it makes the renderer take in the original mesh,
    // so the second frame tests an update and not a first upload.
    EXPECT_GT(luma(pixel(frame(world), W / 2, H / 2)), 0.9f);
    auto moved = make_box_mesh(Vec3(0.6f))->surfaces();
    for (auto& p : moved[0].positions) p.x += 3.0f;  // out of the centre
    // The mesh object stays the same and only its content changes, so the renderer cannot rely on
    // a new pointer to notice. The box now spans x = 2.7 to 3.3, which leaves black at the centre.
    box.mesh->set_surfaces(moved);
    EXPECT_LT(luma(pixel(frame(world), W / 2, H / 2)), 0.05f);
}

}  // namespace
}  // namespace eng::test
