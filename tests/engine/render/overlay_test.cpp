/*
 * Draws a red label and a grey wall, and judges whether the label is visible by the share of red
 * pixels in the middle of the picture. The world is given the addresses of the fixture's items, so
 * a test changes an item and draws again.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

class OverlayTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // The skip in the base SetUp returns from that function alone, so a null renderer is the
        // sign to stop here too.
        if (!renderer) return;
        cam = camera_looking({0, 0, 6}, {0, 0, 0}, 50.0f);
        world.cameras.add(&cam);
        env.environment.background = Background::Color;
        env.environment.background_color = Color(0, 0, 0);
        world.environments.add(&env);
        auto grey = std::make_shared<Material>();
        grey->shading = ShadingMode::Unshaded;
        grey->albedo = Color::hex(0x404040);
        wall.mesh = make_box_mesh(Vec3(8, 8, 0.2f));
        wall.material_override = grey;
        world.meshes.add(&wall);
        label.text = "HI";
        label.font_size = 48;
        label.pixel_size = 0.04f;
        label.modulate = Color(1, 0, 0);
        label.outline_size = 0;
        label.transform.origin = Vec3(0, 0, -2);  // behind the wall
        world.labels.add(&label);
    }
    // Share of red pixels in the middle of the picture.
    float red_share(const std::vector<uint8_t>& px) {
        int red = 0, n = 0;
        for (int y = H / 4; y < 3 * H / 4; ++y)
            for (int x = W / 4; x < 3 * W / 4; ++x, ++n) {
                Color c = pixel(px, x, y);
                // The wall's grey is about 0.25 in each channel and the background is black, so
                // neither counts as red.
                if (c.r > 0.6f && c.g < 0.3f) ++red;
            }
        return static_cast<float>(red) / n;
    }
    RenderWorld world;
    CameraItem cam;
    EnvironmentItem env;
    MeshItem wall;
    LabelItem label;
};

TEST_F(OverlayTest, LabelWithoutDepthTestShowsThroughWall) {
    label.no_depth_test = false;
    float hidden = red_share(frame(world));
    label.no_depth_test = true;
    float shown = red_share(frame(world));
    // The middle holds 48 by 32 = 1536 pixels: below 0.001 allows one stray red pixel, above 0.03
    // needs at least 47.
    EXPECT_LT(hidden, 0.001f);
    EXPECT_GT(shown, 0.03f);
}

TEST_F(OverlayTest, LabelInFrontOfWallShows) {
    label.transform.origin = Vec3(0, 0, 1);
    EXPECT_GT(red_share(frame(world)), 0.03f);
}

TEST_F(OverlayTest, CameraCullMaskHidesOtherLayers) {
    label.transform.origin = Vec3(0, 0, 1);
    // Bit 3 is 8: a mask of 1 shares no bit with it, while the later mask of 9 does.
    label.layers = 1u << 3;
    cam.cull_mask = 1u;
    EXPECT_LT(red_share(frame(world)), 0.001f);
    cam.cull_mask = 1u | (1u << 3);
    EXPECT_GT(red_share(frame(world)), 0.03f);
}

}  // namespace
}  // namespace eng::test
