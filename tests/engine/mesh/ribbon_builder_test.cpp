/*
 * Builds flat bands from left and right edge points, either as separate four-corner segments or as
 * strips whose neighbouring points share corners. The tests read the surface back to check corner
 * order, colour, winding and counts, and they refill it after a clear to see that nothing piles up
 * from frame to frame.
 */
#include "engine/mesh/ribbon_builder.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

RibbonPoint at(Vec3 centre, Vec3 side, float half_width, float alpha) {
    return {centre - side * half_width, centre + side * half_width, Color(0.12f, 0.07f, 0.04f, alpha)};
}

TEST(RibbonBuilder, SegmentCornersColoursAndWinding) {
    RibbonBuilder r("skid");
    const Vec3 side(1, 0, 0);
    const RibbonPoint a = at({0, 0.012f, 0}, side, 0.13f, 0.8f), b = at({0, 0.012f, -1}, side, 0.13f, 0.4f);
    r.add_segment(a, b);
    const SurfaceData& s = r.surface();
    ASSERT_EQ(s.positions.size(), 4u);
    EXPECT_EQ(s.positions[0], a.left);
    EXPECT_EQ(s.positions[1], a.right);
    EXPECT_EQ(s.positions[2], b.right);
    EXPECT_EQ(s.positions[3], b.left);
    EXPECT_EQ(s.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(s.colors[1].a, 0.8f);
    EXPECT_FLOAT_EQ(s.colors[2].a, 0.4f);
    EXPECT_EQ(s.material_name, "skid");
    EXPECT_TRUE(s.valid());
    // Driving toward -z with the right side +x: the band faces up.
    const Vec3 face = glm::cross(s.positions[1] - s.positions[0], s.positions[2] - s.positions[0]);
    EXPECT_GT(face.y, 0.0f);
}

TEST(RibbonBuilder, StripsShareCornersAndRebuildsReuseTheSurface) {
    RibbonBuilder r;
    const uint64_t v0 = r.version();
    for (int frame = 0; frame < 3; ++frame) {
        r.clear();
        for (int i = 0; i < 4; ++i) r.add_strip_point(at({0, 0, -float(i)}, {1, 0, 0}, 0.5f, 1.0f));
        // Without this the lone point would join the strip and add two triangles. Five points give
        // 10 corners, but only the three gaps between the first four are filled, hence 6
        // triangles.
        r.end_strip();
        r.add_strip_point(at({5, 0, 0}, {1, 0, 0}, 0.5f, 1.0f));  // a lone point draws nothing
        EXPECT_EQ(r.surface().positions.size(), 10u);
        EXPECT_EQ(r.surface().triangle_count(), 6u);
        EXPECT_TRUE(r.surface().valid());
    }
    EXPECT_GT(r.version(), v0);
    // Corner 6 is the first of the fourth point, three steps of length 1 from the start.
    EXPECT_FLOAT_EQ(r.surface().uvs[6].y, 3.0f);  // length along the strip
    r.clear();
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(r.to_mesh().surfaces.empty());
}

}  // namespace
}  // namespace eng
