/*
 * Draws 2D batches through the renderer and reads the frame back to check single pixels. The
 * fixture's draw clears to opaque black first, so a pixel that nothing painted reads as 0. The
 * texture tests also cover uploads, partial updates and refused input.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

// Builds two triangles that share the diagonal from corner 0 to corner 2, with texture coordinates
// from 0 to 1 across the rectangle. Texture 0 stands for none and leaves the plain vertex colour.
CanvasBatch rect(float x0, float y0, float x1, float y1, Color c, TextureId tex = 0) {
    CanvasBatch b;
    b.texture = tex;
    b.vertices = {{{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
    b.indices = {0, 1, 2, 0, 2, 3};
    return b;
}

class CanvasTest : public GlTest {
  protected:
    std::vector<uint8_t> draw(const std::vector<CanvasBatch>& batches) {
        renderer->set_clear_color(Color(0, 0, 0, 1));
        renderer->begin_frame({W, H});
        renderer->draw_canvas(batches);
        renderer->end_frame();
        return renderer->read_pixels();
    }
};

// Pixel coordinates start top-left: a rectangle in the top-left corner shows there.
TEST_F(CanvasTest, OriginIsTopLeft) {
    auto px = draw({rect(0, 0, 10, 10, Color(1, 0, 0))});
    EXPECT_GT(pixel(px, 2, 2).r, 0.99f);
    EXPECT_LT(pixel(px, 2, H - 3).r, 0.01f);
}

TEST_F(CanvasTest, StraightAlphaBlendsOverWhatIsThere) {
    auto px = draw({rect(0, 0, W, H, Color(1, 1, 1)), rect(0, 0, W, H, Color(0, 0, 0, 0.5f))});
    EXPECT_NEAR(pixel(px, W / 2, H / 2).r, 0.5f, 0.02f);
}

TEST_F(CanvasTest, SingleChannelTextureIsCoverage) {
    // The first row is 0, 255, so the upper left quarter is empty and the upper right one full.
    // Nearest filtering keeps the quarters from blending.
    const uint8_t mask[4] = {0, 255, 255, 0};  // 2x2
    TextureId t = renderer->create_texture({2, 2, 1, mask}, {TextureFilter::Nearest});
    ASSERT_NE(t, 0u);
    auto px = draw({rect(0, 0, W, H, Color(0, 1, 0), t)});
    EXPECT_LT(pixel(px, W / 4, H / 4).g, 0.01f);      // coverage 0: nothing
    EXPECT_GT(pixel(px, 3 * W / 4, H / 4).g, 0.99f);  // coverage 1: vertex colour
}

TEST_F(CanvasTest, UpdateSubRectangleAndRejectOutOfRange) {
    std::vector<uint8_t> red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    TextureId t = renderer->create_texture({4, 4, 4, red.data()}, {TextureFilter::Nearest});
    const uint8_t blue[4] = {0, 0, 255, 255};
    renderer->update_texture(t, 3, 3, {1, 1, 4, blue});   // fits
    renderer->update_texture(t, 4, 0, {1, 1, 4, blue});   // outside: ignored
    renderer->update_texture(t, -1, 0, {1, 1, 4, blue});  // outside: ignored
    renderer->update_texture(t, 0, 0, {1, 1, 1, blue});   // wrong format: ignored
    auto tex = renderer->read_texture(t);
    ASSERT_EQ(tex.size(), 64u);
    // Byte (3 * 4 + 3) * 4 + 2 = 62 is the blue of the last texel, the one changed by the update
    // that fits.
    EXPECT_EQ(tex[(3 * 4 + 3) * 4 + 2], 255);
    EXPECT_EQ(tex[0], 255);
    EXPECT_EQ(tex[2], 0);
}

TEST_F(CanvasTest, ScissorClipsAndTransformMoves) {
    CanvasBatch clipped = rect(0, 0, W, H, Color(1, 0, 0));
    clipped.scissor = CanvasScissor{0, 0, W / 2, H};
    CanvasBatch moved = rect(0, 0, 4, 4, Color(0, 0, 1));
    moved.transform = Mat3(1.0f);
    // Column 2 holds the translation, so the square covers W - 8 to W - 4. It lies outside the
    // first batch's scissor, which must not carry over.
    moved.transform[2] = Vec3(W - 8, H - 8, 1);  // offset
    auto px = draw({clipped, moved});
    EXPECT_GT(pixel(px, W / 4, H / 2).r, 0.99f);
    EXPECT_LT(pixel(px, 3 * W / 4, H / 2).r, 0.01f);
    EXPECT_GT(pixel(px, W - 6, H - 6).b, 0.99f);
}

TEST_F(CanvasTest, BadInputIsRefusedNotDrawn) {
    EXPECT_EQ(renderer->create_texture({0, 4, 4, nullptr}), 0u);
    EXPECT_EQ(renderer->create_texture({4, 4, 3, nullptr}), 0u);
    CanvasBatch bad = rect(0, 0, W, H, Color(1, 1, 1));
    // The first six indices are still valid, so a black centre shows that the whole batch is
    // dropped and not just its bad triangle.
    bad.indices.push_back(99);  // past the vertices
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    auto px = draw({bad});
    EXPECT_LT(pixel(px, W / 2, H / 2).r, 0.01f);
    renderer->destroy_texture(12345);  // unknown: nothing happens
}

}  // namespace
}  // namespace eng::test
