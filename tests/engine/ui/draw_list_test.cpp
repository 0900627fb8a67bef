/*
 * Checks the triangles, vertices and commands that drawing calls add to a draw list, without any
 * renderer. Shapes are built from plain points, drawn into a list, and judged by index counts,
 * bounds and total triangle area. Two helpers serve the polygon tests: one makes a concave star,
 * the other adds up the area of the triangles produced.
 */
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::ui {
namespace {

// Each triangle adds half the absolute cross product of two of its edges: (0,0), (10,0), (0,10)
// gives 50. Because of the absolute value, overlapping triangles add up instead of cancelling, so
// a sum equal to the outline's area rules out both overlap and spill. Writing the condition as i +
// 2 < size also avoids unsigned wrap-around on an empty list.
float covered_area(const DrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vec2 a = list.vertices[list.indices[i]].pos, b = list.vertices[list.indices[i + 1]].pos,
             c = list.vertices[list.indices[i + 2]].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Ten points 36 degrees apart, starting at -90 degrees. Even points use the outer radius and odd
// ones the inner, so every second corner is concave.
std::vector<Vec2> star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (-90.0f + 36.0f * i) * 3.14159265f / 180.0f;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

// A simple polygon of n points splits into n - 2 triangles: 10 points give 8 triangles, or 24
// indices.
TEST(DrawList, ConcaveStarIsTriangulatedWithoutOverlap) {
    auto pts = star(Vec2(50, 50), 40, 18);
    DrawList list;
    list.polygon(pts, Color(1, 1, 0));
    EXPECT_EQ(list.indices.size(), (pts.size() - 2) * 3);
    EXPECT_NEAR(covered_area(list), std::abs(polygon_signed_area(pts)), 0.5f);
}

TEST(DrawList, LongConcaveOutlineIsCoveredExactly) {
    std::vector<Vec2> gear;
    for (int i = 0; i < 400; ++i) {
        float a = 6.2831853f * i / 400;
        // Points alternate two at 100 and two at 80, so 400 points make 100 teeth. The larger
        // shape adds up more float rounding, hence the wider area tolerance below.
        float r = i % 4 < 2 ? 100.0f : 80.0f;  // teeth
        gear.push_back(Vec2(std::cos(a), std::sin(a)) * r);
    }
    DrawList list;
    list.polygon(gear, Color());
    EXPECT_EQ(list.indices.size(), (gear.size() - 2) * 3);
    EXPECT_NEAR(covered_area(list), std::abs(polygon_signed_area(gear)), 1.0f);
}

// Callers may list an outline in either direction; a triangulator that assumed one winding would
// take convex corners for concave ones in the other.
TEST(DrawList, ReversedWindingGivesTheSameArea) {
    auto pts = star(Vec2(0, 0), 10, 4);
    std::vector<Vec2> rev(pts.rbegin(), pts.rend());
    DrawList a, b;
    a.polygon(pts, Color());
    b.polygon(rev, Color());
    EXPECT_NEAR(covered_area(a), covered_area(b), 0.01f);
}

TEST(DrawList, AntiAliasedLineHasCoreAndFadingFringe) {
    DrawList list;
    list.line(Vec2(0, 10), Vec2(100, 10), Color(1, 1, 1), 3.0f, true);
    Rect2 b = list.bounds();
    EXPECT_NEAR(b.position.y, 10 - 1.0f - 1.0f, 1e-3f);  // core half (3-1)/2 plus one fringe pixel
    EXPECT_NEAR(b.end().y, 10 + 2.0f, 1e-3f);
    int clear = 0;
    for (const auto& v : list.vertices) clear += v.color.a == 0.0f;
    // The fully transparent vertices are the outer fringe corners, one on each side at both ends
    // of the line.
    EXPECT_EQ(clear, 4);
}

TEST(DrawList, PolylineIgnoresRepeatedPointsAndTooFewPoints) {
    DrawList list;
    const Vec2 one[1] = {Vec2(1, 1)};
    list.polyline(one, Color(), 2.0f);
    EXPECT_TRUE(list.empty());
    // The repeated point makes a segment of length zero, whose direction cannot be normalized;
    // dividing by that length would spread NaN into the vertices.
    const Vec2 dup[3] = {Vec2(1, 1), Vec2(1, 1), Vec2(5, 1)};
    list.polyline(dup, Color(), 2.0f, false, true);
    for (const auto& v : list.vertices) EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
}

// The first and third rectangles share a state but stay separate commands, because merging them
// would change the drawing order around the textured one. Appending keeps the split, moves each
// position by (100, 50) and multiplies the colours, so alpha 1 becomes 0.5.
TEST(DrawList, TextureChangesSplitCommandsAndAppendTransforms) {
    auto tex = std::make_shared<UiTexture>(4, 4, 4);
    DrawList list;
    list.rect(Rect2(0, 0, 10, 10), Color(1, 0, 0));
    list.texture_rect(Rect2(0, 0, 4, 4), tex, Rect2(0, 0, 1, 1), Color(1, 1, 1));
    list.rect(Rect2(0, 0, 1, 1), Color(0, 1, 0));
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[1].texture, tex);

    DrawList out;
    out.append(list, xform_translate(Vec2(100, 50)), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(out.commands.size(), 3u);
    EXPECT_EQ(out.bounds().position, Vec2(100, 50));
    EXPECT_FLOAT_EQ(out.vertices[0].color.a, 0.5f);
}

// Sixteen segments make 17 points. The half circle keeps them all and has 16 quads between them;
// on the full circle the last point falls on the first within rounding, so 16 remain and the
// closing quad brings the count back to 16.
TEST(DrawList, FullCircleArcIsClosed) {
    DrawList open, full;
    open.arc(Vec2(0), 10, 0, 3.14159265f, 16, Color(), 2.0f);
    full.arc(Vec2(0), 10, 0, 6.2831853f, 16, Color(), 2.0f);
    // Closed outlines have one quad per point; open ones one fewer (and one duplicated end point dropped).
    EXPECT_EQ(open.indices.size(), 16u * 6);
    EXPECT_EQ(full.indices.size(), 16u * 6);
}

}  // namespace
}  // namespace eng::ui
