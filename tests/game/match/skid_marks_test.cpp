/*
 * Checks how wheel samples become two tracks of stored points, and how those become quads in one
 * ribbon surface. add_points feeds both tracks, add_break ends a stretch, and update ages the
 * points and rebuilds the surface, so the surface is read only after an update. The fixture's z
 * carries over between drive calls, so stretches can be chained.
 */
#include "game/match/skid_marks.h"

#include <gtest/gtest.h>

#include "engine/scene/headless_runner.h"

using pf::SkidMarks;

namespace {

const eng::Vec3 RIGHT(1, 0, 0);

// Drives straight along -z, one sample per call, `step` apart.
struct Marks : ::testing::Test {
    SkidMarks marks;
    float z = 0.0f;
    void drive(int samples, bool marking, float step = 0.3f) {
        for (int i = 0; i < samples; ++i) {
            marks.add_points(eng::Vec3(-0.5f, 0.3f, z), eng::Vec3(0.5f, 0.3f, z), RIGHT, marking);
            z -= step;
        }
    }
    // Two triangles, six indices, make a quad. Both tracks share the surface, so counts are twice
    // one track's segments.
    size_t quads() const { return marks.ribbon().surface().indices.size() / 6; }
};

}  // namespace

TEST_F(Marks, PointsLieOnTheTableAtTheirSpacing) {
    marks.quality = 3;
    drive(1, true, 0.0f);
    marks.add_points(eng::Vec3(-0.5f, 0, 0.1f), eng::Vec3(0.5f, 0, 0.1f), RIGHT, true);  // 0.1 away
    EXPECT_EQ(marks.track(0).size(), 1u);
    EXPECT_FLOAT_EQ(marks.track(0).front().pos.y, SkidMarks::HEIGHT);
    for (int i = 0; i < 10; ++i) drive(1, true, 0.0f);  // standing still while sliding
    EXPECT_EQ(marks.track(0).size(), 1u);
    // The spacing limit lies between the two tries: 0.1 from the point at z 0 was refused, 0.2 is
    // kept.
    z = -0.2f;
    drive(1, true);
    EXPECT_EQ(marks.track(1).size(), 2u);
}

TEST_F(Marks, ARunOfNonMarkingSamplesStoresOnlyItsFirst) {
    marks.quality = 3;
    drive(3, true);
    drive(5, false);
    EXPECT_EQ(marks.track(0).size(), 4u);
    marks.update(0.016);
    EXPECT_EQ(quads(), 2u * 3u);  // the first non-marking point closes each ribbon
}

TEST_F(Marks, ABreakClosesTheRibbonWhereTheCarLeftTheGround) {
    marks.quality = 3;
    drive(3, true);
    marks.add_break();
    marks.add_break();
    drive(1, false);
    // Three points and one break: neither the repeated break nor the non-marking sample after it
    // is stored.
    EXPECT_EQ(marks.track(0).size(), 4u);
    EXPECT_TRUE(marks.track(0).back().is_break);
    drive(3, true);  // lands again, sliding
    marks.update(0.016);
    // Two segments before the break, two after landing; none joins the break.
    EXPECT_EQ(quads(), 2u * 4u);
}

TEST_F(Marks, AJumpLongerThanTheGapLimitLeavesAGap) {
    marks.quality = 3;
    drive(3, true);
    // The last stored point is at z -0.6 and the next at -4.9, so no quad may span those 4.3.
    z -= 4.0f;  // respawned elsewhere
    drive(3, true);
    marks.update(0.016);
    EXPECT_EQ(quads(), 2u * 4u);
}

TEST_F(Marks, MarksFadeFromEightyPercentToNothingInSixSeconds) {
    marks.quality = 3;
    drive(2, true);
    // A zero update builds the surface without ageing the points.
    marks.update(0.0);
    ASSERT_FALSE(marks.ribbon().surface().colors.empty());
    EXPECT_FLOAT_EQ(marks.ribbon().surface().colors[0].a, 0.8f);
    EXPECT_FLOAT_EQ(marks.ribbon().surface().colors[0].r, 0.12f);
    // Halfway through the six seconds: 0.8 * (1 - 3 / 6) = 0.4.
    marks.update(3.0);
    EXPECT_NEAR(marks.ribbon().surface().colors[0].a, 0.4f, 1e-5);
    EXPECT_TRUE(marks.has_surface());
    marks.update(3.01);
    EXPECT_TRUE(marks.track(0).empty());
    EXPECT_FALSE(marks.has_surface());
    EXPECT_EQ(marks.mesh(), nullptr);
}

TEST_F(Marks, PointLimitFollowsTheQuality) {
    struct Case {
        int quality;
        size_t limit;
    };
    for (Case c : {Case{3, 140}, {2, 140}, {1, 80}, {0, 80}}) {
        SkidMarks m;
        m.quality = c.quality;
        // Adds one point more than the limit, so the one at z 0 is pushed out.
        for (int i = 0; i <= int(c.limit); ++i)
            m.add_points(eng::Vec3(0, 0, -0.3f * i), eng::Vec3(1, 0, -0.3f * i), RIGHT, true);
        EXPECT_EQ(m.track(0).size(), c.limit) << "quality " << c.quality;
        EXPECT_FLOAT_EQ(m.track(0).front().pos.z, -0.3f) << "the oldest point went";
    }
}

TEST_F(Marks, LowQualityUpdatesAtMostTwentyTimesASecond) {
    marks.quality = 1;
    drive(2, true);
    marks.update(0.03);
    EXPECT_FALSE(marks.has_surface());
    EXPECT_DOUBLE_EQ(marks.track(0).front().age, 0.0);
    // The held-back 0.03 is added to this one: 0.06 passes the 0.05 interval and is applied whole.
    marks.update(0.03);
    EXPECT_TRUE(marks.has_surface());
    EXPECT_DOUBLE_EQ(marks.track(0).front().age, 0.06);
}

TEST_F(Marks, QuadCornersFollowTheSideOfEachPoint) {
    marks.quality = 3;
    drive(2, true);
    marks.update(0.0);
    const auto& pos = marks.ribbon().surface().positions;
    ASSERT_GE(pos.size(), 4u);
    EXPECT_FLOAT_EQ(pos[0].x, -0.5f - SkidMarks::WIDTH);
    EXPECT_FLOAT_EQ(pos[1].x, -0.5f + SkidMarks::WIDTH);
    EXPECT_FLOAT_EQ(pos[2].z, -0.3f);
}

TEST(SkidMarksInTree, StaysInWorldSpaceUnderAMovingCar) {
    eng::HeadlessRunner run;
    auto* car = run.tree.root()->add<eng::Node3D>("Car");
    car->set_position(eng::Vec3(5, 0, 2));
    auto* marks = car->add<SkidMarks>();
    marks->quality = 3;
    marks->add_points(eng::Vec3(5, 0, 2), eng::Vec3(6, 0, 2), RIGHT, true);
    marks->add_points(eng::Vec3(5, 0, 1), eng::Vec3(6, 0, 1), RIGHT, true);
    // The points are in world space; if the node followed its parent, old marks would slide along
    // with the car.
    car->set_position(eng::Vec3(9, 0, 9));
    run.step();
    EXPECT_EQ(marks->global_transform().origin, eng::Vec3(0.0f));
    EXPECT_TRUE(marks->has_surface());
}
