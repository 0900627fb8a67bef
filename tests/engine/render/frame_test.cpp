#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

MaterialRef flat(Color c) {
    auto m = std::make_shared<Material>();
    m->shading = ShadingMode::Unshaded;
    m->albedo = c;
    return m;
}

class FrameTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!renderer) return;
        renderer->set_clear_color(Color(0, 0, 1, 1));
        cam = camera_looking({0, 0, 5}, {0, 0, 0}, 50.0f);
        env.environment.background = Background::Color;
        env.environment.background_color = Color(0, 1, 0);
        world.environments.add(&env);
    }
    RenderWorld world;
    CameraItem cam;
    EnvironmentItem env;
};

// The window is cleared lazily (a world view covers it anyway); whatever a frame holds, no pixel may keep
// what the frame before left there.
TEST_F(FrameTest, EveryFrameStartsFromItsOwnBackground) {
    CanvasBatch red;
    const Color r(1, 0, 0);
    red.vertices = {{{0, 0}, {0, 0}, r}, {{W, 0}, {1, 0}, r}, {{W, H}, {1, 1}, r}, {{0, H}, {0, 1}, r}};
    red.indices = {0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        bool world;
        bool camera;
        Color expected;
    };
    const Case cases[] = {
        {"nothing drawn", false, false, Color(0, 0, 1)},
        {"world without a camera", true, false, Color(0, 1, 0)},
        {"world with a camera", true, true, Color(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame that paints the whole window red first.
        renderer->begin_frame({W, H});
        renderer->draw_canvas({red});
        renderer->end_frame();
        if (c.camera) world.cameras.add(&cam);
        renderer->begin_frame({W, H});
        if (c.world) renderer->render_world(world);
        renderer->end_frame();
        world.cameras.remove(&cam);
        auto px = renderer->read_pixels();
        for (auto [x, y] : {std::pair{1, 1}, std::pair{W / 2, H / 2}, std::pair{W - 2, H - 2}}) {
            Color p = pixel(px, x, y);
            EXPECT_NEAR(p.r, c.expected.r, 0.02f) << x << "," << y;
            EXPECT_NEAR(p.g, c.expected.g, 0.02f) << x << "," << y;
            EXPECT_NEAR(p.b, c.expected.b, 0.02f) << x << "," << y;
        }
    }
}

// With a sky behind the scene the colour target is not cleared: the sky must still replace every pixel an
// object covered in the frame before.
TEST_F(FrameTest, SkyReplacesWhatTheLastFrameDrew) {
    world.cameras.add(&cam);
    env.environment.background = Background::Sky;
    env.environment.sky.sun_size = 0.0f;
    MeshItem wall;
    wall.mesh = make_box_mesh(Vec3(40, 40, 0.1f));
    wall.material_override = flat(Color(1, 0, 1));
    world.meshes.add(&wall);
    auto covered = frame(world);
    Color magenta = pixel(covered, W / 2, H / 2);
    ASSERT_GT(magenta.r, 0.8f);
    ASSERT_LT(magenta.g, 0.2f);
    world.meshes.remove(&wall);
    auto sky = frame(world);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{W / 2, H / 2}, std::pair{W - 2, H - 2}}) {
        Color p = pixel(sky, x, y);
        EXPECT_GT(p.g, 0.1f) << x << "," << y;  // sky and ground colours all have green; magenta has none
    }
}

}  // namespace
}  // namespace eng::test
