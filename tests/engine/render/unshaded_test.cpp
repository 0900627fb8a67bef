/*
 * Draws a box with an unshaded material through the GL fixture and compares the pixel in the
 * middle of the frame with the albedo. Each colour gets a world of its own, so no box is left over
 * from the one before.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

using UnshadedTest = GlTest;

// With linear tone mapping and no adjustments, an unshaded colour reaches the screen as written.
TEST_F(UnshadedTest, ColourComesOutExact) {
    const Color colours[] = {Color::hex(0xe63b2e), Color::hex(0x2e8be6), Color::hex(0x808080),
                             Color::hex(0x0a0b0c)};
    for (const Color& want : colours) {
        RenderWorld world;
        CameraItem cam = camera_looking({0, 0, 3}, {0, 0, 0});
        world.cameras.add(&cam);
        auto mat = std::make_shared<Material>();
        mat->shading = ShadingMode::Unshaded;
        mat->albedo = want;
        MeshItem box;
        box.mesh = make_box_mesh(Vec3(2.0f));
        box.material_override = mat;
        world.meshes.add(&box);
        auto px = frame(world);
        Color got = pixel(px, W / 2, H / 2);
        // The tolerance allows one 8-bit step either way: for 0xe6, which is 230, both 229 and 231
        // pass but 232 does not.
        EXPECT_NEAR(got.r, want.r, 1.5f / 255) << want.to_html();
        EXPECT_NEAR(got.g, want.g, 1.5f / 255) << want.to_html();
        EXPECT_NEAR(got.b, want.b, 1.5f / 255) << want.to_html();
    }
}

}  // namespace
}  // namespace eng::test
