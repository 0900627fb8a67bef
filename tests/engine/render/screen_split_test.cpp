#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/render/gl/gl_screen_split.h"

namespace eng::gl {
namespace {

// Every pixel of the area lies in exactly one piece, and a piece holds exactly the kinds of the cover
// rectangles over the pixel: checked pixel by pixel on small grids.
TEST(ScreenSplit, PiecesTileTheAreaAndFollowTheCover) {
    struct Case {
        std::string name;
        std::vector<CoverRect> cover;
        PixelRect area;
        size_t most_pieces;
    };
    const Case cases[] = {
        {"no cover", {}, {0, 0, 20, 10}, 1},
        {"cover holds the whole area", {{-5, -5, 50, 50}}, {2, 3, 20, 10}, 1},
        {"cover outside the area", {{30, 0, 40, 10}}, {0, 0, 20, 10}, 1},
        {"one rectangle inside", {{5, 2, 9, 6}}, {0, 0, 20, 10}, 5},
        {"touching the area's corner", {{0, 0, 4, 4}}, {0, 0, 20, 10}, 3},
        {"two overlapping", {{2, 2, 8, 8}, {5, 4, 12, 9}}, {0, 0, 20, 10}, 12},
        {"two side by side in one band", {{2, 2, 5, 6}, {9, 2, 14, 6}}, {0, 0, 20, 10}, 7},
        {"touching edges merge", {{2, 2, 5, 6}, {5, 2, 9, 6}}, {0, 0, 20, 10}, 5},
        {"empty rectangles ignored", {{4, 4, 4, 9}, {3, 3, 8, 3}}, {0, 0, 20, 10}, 1},
        {"area away from the origin", {{12, 14, 16, 30}}, {10, 12, 30, 22}, 4},
        {"two kinds overlapping", {{{2, 2, 8, 8}, 1}, {{5, 4, 12, 9}, 2}}, {0, 0, 20, 10}, 14},
        {"two kinds on the same rectangle", {{{2, 2, 8, 8}, 1}, {{2, 2, 8, 8}, 2}}, {0, 0, 20, 10}, 5},
        {"a rectangle of no kind", {{{2, 2, 8, 8}, 0}}, {0, 0, 20, 10}, 1},
    };
    std::vector<SplitPiece> out;
    for (const Case& c : cases) {
        split_by_cover(c.cover, c.area, out);
        EXPECT_LE(out.size(), c.most_pieces) << c.name;
        for (int y = c.area.y0 - 1; y <= c.area.y1; ++y)
            for (int x = c.area.x0 - 1; x <= c.area.x1; ++x) {
                bool in_area = x >= c.area.x0 && x < c.area.x1 && y >= c.area.y0 && y < c.area.y1;
                uint32_t under = 0;
                for (const CoverRect& r : c.cover)
                    if (x >= r.rect.x0 && x < r.rect.x1 && y >= r.rect.y0 && y < r.rect.y1) under |= r.kinds;
                int holders = 0;
                uint32_t covered = 0;
                for (const SplitPiece& p : out)
                    if (x >= p.rect.x0 && x < p.rect.x1 && y >= p.rect.y0 && y < p.rect.y1) {
                        ++holders;
                        covered = p.kinds;
                    }
                ASSERT_EQ(holders, in_area ? 1 : 0) << c.name << " at " << x << "," << y;
                if (in_area) {
                    ASSERT_EQ(covered, under) << c.name << " at " << x << "," << y;
                }
            }
    }
}

TEST(ScreenSplit, NothingForAnEmptyArea) {
    std::vector<SplitPiece> out{{{0, 0, 1, 1}, 1}};
    split_by_cover({{{0, 0, 5, 5}, 1}}, {3, 3, 3, 8}, out);
    EXPECT_TRUE(out.empty());
}

// A box's rectangle on a 100 x 50 target: where the projection puts it, with a pixel to spare; the whole
// target once the box reaches behind the eye.
TEST(ScreenSplit, BoxRectangleOnScreen) {
    Mat4 proj = glm::perspective(glm::radians(90.0f), 2.0f, 0.1f, 100.0f);
    auto box_at = [&](Vec3 centre, Vec3 size) {
        return proj * glm::translate(Mat4(1.0f), centre) * glm::scale(Mat4(1.0f), size);
    };
    // Straight ahead at distance 10: the near face (9.5 away) spans 1.3 pixels either side of the centre.
    EXPECT_EQ(screen_rect(box_at({0, 0, -10}, {1, 1, 1}), 100, 50), (PixelRect{47, 22, 53, 28}));
    // Up and to the right: in the upper right of the target (y counts up).
    PixelRect up_right = screen_rect(box_at({16, 8, -10}, {1, 1, 1}), 100, 50);
    EXPECT_GT(up_right.x0, 75);
    EXPECT_GT(up_right.y0, 37);
    // Partly off screen: clamped to the target.
    PixelRect off = screen_rect(box_at({30, 0, -10}, {20, 1, 1}), 100, 50);
    EXPECT_EQ(off.x1, 100);
    EXPECT_FALSE(off.empty());
    EXPECT_EQ(screen_rect(box_at({0, 0, 0}, {1, 1, 1}), 100, 50), (PixelRect{0, 0, 100, 50}));
    EXPECT_EQ(screen_rect(box_at({0, 0, 3}, {1, 1, 1}), 100, 50), (PixelRect{0, 0, 100, 50}));
}

// What is left of a box cut to a region: the points stay inside both and reach the cut's faces; a box
// wholly outside leaves nothing.
TEST(ScreenSplit, BoxCutToARegion) {
    Vec3 corners[8];
    // A slab tilted about z, as a table top looks in the light's space.
    Mat3 tilt = glm::mat3_cast(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
    for (int k = 0; k < 8; ++k)
        corners[k] = tilt * Vec3((k & 1) ? 4.0f : -4.0f, (k & 2) ? 0.2f : -0.2f, (k & 4) ? 3.0f : -3.0f);
    std::vector<Vec3> out;
    const Vec3 lo(-1, -5, -1), hi(1, 5, 1);
    clip_box(corners, lo, hi, out);
    ASSERT_FALSE(out.empty());
    Vec3 got_lo(1e9f), got_hi(-1e9f);
    for (const Vec3& p : out) {
        got_lo = glm::min(got_lo, p);
        got_hi = glm::max(got_hi, p);
    }
    EXPECT_NEAR(got_lo.x, -1, 1e-4);
    EXPECT_NEAR(got_hi.x, 1, 1e-4);
    EXPECT_NEAR(got_lo.z, -1, 1e-4);
    EXPECT_NEAR(got_hi.z, 1, 1e-4);
    // The slab is thin: at x within 1 of its middle its y stays within tan 30 + its own half thickness.
    float reach = std::tan(glm::radians(30.0f)) + 0.2f / std::cos(glm::radians(30.0f));
    EXPECT_LT(got_hi.y, reach + 1e-3f);
    EXPECT_GT(got_lo.y, -reach - 1e-3f);

    clip_box(corners, Vec3(-1, 6, -1), Vec3(1, 9, 1), out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(screen_rect(out, Mat4(1.0f), 100, 50).empty());
}

}  // namespace
}  // namespace eng::gl
