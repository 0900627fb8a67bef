/*
 * Checks the geometry a flat style box adds to a draw list: its bounds, vertex colours and
 * triangles. Small helpers scan the whole list for bad positions, bad indices or transparent
 * vertices. Where exact edges matter, a test switches anti-aliasing off, because the fringe
 * reaches half a pixel past the rect. The last test covers margins alone and draws nothing.
 */
#include "engine/ui/style_box.h"

#include <gtest/gtest.h>

namespace eng::ui {
namespace {

// An empty list passes, so a box that draws nothing counts as finite.
bool all_finite(const DrawList& list) {
    for (const auto& v : list.vertices)
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) return false;
    return true;
}

// Each index must name an existing vertex and the indices must form whole triangles; an empty list
// passes here too.
bool indices_valid(const DrawList& list) {
    for (uint32_t i : list.indices)
        if (i >= list.vertices.size()) return false;
    return list.indices.size() % 3 == 0;
}

int transparent_vertices(const DrawList& list) {
    int n = 0;
    // The comparison adds 0 or 1. Only full transparency counts, so a shadow vertex with alpha
    // 0.35 would not.
    for (const auto& v : list.vertices) n += v.color.a == 0.0f;
    return n;
}

TEST(StyleBoxFlat, FillsItsRectWithAHalfPixelFringeOutside) {
    StyleBoxFlat box;
    box.set_corner_radius_all(10);
    DrawList list;
    box.draw(list, Rect2(10, 20, 100, 50));
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(indices_valid(list));
    Rect2 b = list.bounds();
    // The rect spans 10 to 110 across and 20 to 70 down, and the fringe moves each side out by
    // 0.5.
    EXPECT_NEAR(b.position.x, 9.5f, 0.01f);
    EXPECT_NEAR(b.position.y, 19.5f, 0.01f);
    EXPECT_NEAR(b.end().x, 110.5f, 0.01f);
    EXPECT_NEAR(b.end().y, 70.5f, 0.01f);
    EXPECT_GT(transparent_vertices(list), 0) << "the anti-aliased edge fades out";
}

TEST(StyleBoxFlat, WithoutAntiAliasingStaysInsideAndHasNoFringe) {
    StyleBoxFlat box;
    box.anti_aliased = false;
    DrawList list;
    box.draw(list, Rect2(0, 0, 40, 30));
    EXPECT_EQ(list.bounds(), Rect2(0, 0, 40, 30));
    EXPECT_EQ(transparent_vertices(list), 0);
}

TEST(StyleBoxFlat, SkewMovesTheTopEdgeRightOfTheBottom) {
    StyleBoxFlat box;
    box.anti_aliased = false;
    box.skew = Vec2(0.18f, 0.0f);
    DrawList list;
    box.draw(list, Rect2(0, 0, 100, 50));
    // Both start above any real x, so the loop leaves the leftmost vertex of the top and of the
    // bottom edge. With a skew of 0.18 over a height of 50 they lie 9 apart.
    float top_min = 1e9f, bottom_min = 1e9f;
    for (const auto& v : list.vertices) {
        if (v.pos.y < 0.01f) top_min = std::min(top_min, v.pos.x);
        if (v.pos.y > 49.99f) bottom_min = std::min(bottom_min, v.pos.x);
    }
    EXPECT_NEAR(top_min - bottom_min, 0.18f * 50, 0.01f);
}

TEST(StyleBoxFlat, ShadowExtendsByItsSizeAndOffset) {
    StyleBoxFlat box;
    box.anti_aliased = false;
    box.shadow_color = Color(0, 0, 0, 0.35f);
    box.shadow_size = 6;
    box.shadow_offset = Vec2(0, 6);
    DrawList list;
    box.draw(list, Rect2(0, 0, 100, 40));
    Rect2 b = list.bounds();
    // The bottom edge is at 40, plus 6 for the shadow's size and 6 for its offset, so 52. The
    // offset has no x part, so the left side grows by the size alone.
    EXPECT_NEAR(b.end().y, 40 + 6 + 6, 0.01f);
    EXPECT_NEAR(b.position.x, -6, 0.01f);
}

struct DegenerateCase {
    const char* name;
    Rect2 rect;
    float radius;
    float border;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const DegenerateCase& c, std::ostream* os) {
    *os << c.name;
}

class StyleBoxDegenerate : public testing::TestWithParam<DegenerateCase> {};

TEST_P(StyleBoxDegenerate, StaysFiniteAndInBounds) {
    const auto& c = GetParam();
    StyleBoxFlat box;
    box.set_corner_radius_all(c.radius);
    box.set_border_width_all(c.border);
    box.skew = Vec2(0.18f, 0);
    DrawList list;
    box.draw(list, c.rect);
    EXPECT_TRUE(all_finite(list));
    EXPECT_TRUE(indices_valid(list));
    if (!list.empty()) {
        Rect2 b = list.bounds();
        // One pixel covers the fringe and the rest covers the skew: a box 10 high gets 1 + 1.8 =
        // 2.8. Only x is compared, since the skew moves points sideways.
        float slack = 1.0f + 0.18f * c.rect.size.y;
        EXPECT_GE(b.position.x, c.rect.position.x - slack);
        EXPECT_LE(b.end().x, c.rect.end().x + slack);
    }
}

// Each case asks for more than the box can hold or sits at a limit: a radius of 100 on a 20 x 10
// box, borders of 20 on both sides of a width of 20, no size at all, and a square whose radius
// makes it round.
INSTANTIATE_TEST_SUITE_P(Cases, StyleBoxDegenerate,
                         testing::Values(DegenerateCase{"radius_larger_than_box", Rect2(0, 0, 20, 10), 100,
                                                        0},
                                         DegenerateCase{"border_fills_box", Rect2(0, 0, 20, 10), 4, 20},
                                         DegenerateCase{"zero_size", Rect2(5, 5, 0, 0), 4, 2},
                                         DegenerateCase{"circle", Rect2(0, 0, 48, 48), 100, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StyleBoxFlat, RightBorderAloneIsDrawnOnlyOnTheRight) {
    StyleBoxFlat box;
    box.anti_aliased = false;
    box.bg_color = Color(0, 0, 1);
    box.border_color = Color(1, 0, 0);
    box.border_width[SIDE_RIGHT] = 10;
    DrawList list;
    box.draw(list, Rect2(0, 0, 100, 40));
    // Border-coloured triangles cover exactly the 10 x 40 strip on the right.
    float area = 0, min_x = 1e9f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const auto &a = list.vertices[list.indices[i]], &b = list.vertices[list.indices[i + 1]],
                   &c = list.vertices[list.indices[i + 2]];
        // Only triangles with the border colour on all three corners count, so the fill is left
        // out of the area.
        if (!(a.color == Color(1, 0, 0) && b.color == a.color && c.color == a.color)) continue;
        // Half the cross product of two sides is the triangle's area, and abs makes the winding
        // order irrelevant.
        float t =
            std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) /
            2;
        area += t;
        // Triangles without area are passed over, since a collapsed border on another side would
        // pull min_x to 0 without being visible.
        if (t > 1e-3f) min_x = std::min({min_x, a.pos.x, b.pos.x, c.pos.x});
    }
    EXPECT_NEAR(area, 400.0f, 0.5f);
    EXPECT_GE(min_x, 89.99f);
}

TEST(StyleBox, ContentMarginsFallBackToBorders) {
    StyleBoxFlat box;
    box.set_border_width_all(5);
    box.content_margin[SIDE_LEFT] = 34;
    EXPECT_EQ(box.get_margin(SIDE_LEFT), 34);
    EXPECT_EQ(box.get_margin(SIDE_TOP), 5);
    // The left margin of 34 is set and the other sides take the border's 5, so the minimum is 34 +
    // 5 by 5 + 5. In a 100 x 50 rect that leaves 61 x 40 for content.
    EXPECT_EQ(box.minimum_size(), Vec2(39, 10));
    EXPECT_EQ(box.content_rect(Rect2(0, 0, 100, 50)), Rect2(34, 5, 61, 40));
}

}  // namespace
}  // namespace eng::ui
