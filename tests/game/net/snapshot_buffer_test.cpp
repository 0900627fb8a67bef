// The client's snapshot buffer: the clock offset, dropping what is not newer, the blend between two snapshots
// and the extrapolation past the newest.
#include "game/net/snapshot_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/net/net_proto.h"

using eng::Dictionary;
using pf::SnapshotBuffer;

namespace {

// Carries the stamp and the message type but no cars, since these tests look only at timing.
Dictionary snap(double ts) {
    return Dictionary{{"t", "s"}, {"ts", ts}};
}

// A buffer whose offset is exactly `offset`: every snapshot arrives offset seconds after its stamp.
SnapshotBuffer filled(std::initializer_list<double> stamps, double offset = 10.0) {
    SnapshotBuffer b;
    // Stamps have to be given in rising order, because push drops one that is not newer. With
    // equal offsets the smoothing has nothing to move: 1.00 arrives at 11.00 and 1.04 at 11.04,
    // both 10.0 apart.
    for (double ts : stamps) b.push(snap(ts), ts + offset);
    return b;
}

// The reverse of what sample does with the client's clock, which takes off the offset and the
// interpolation delay. A test can so name the host time it wants to see: 1.02 becomes 11.02 plus
// the delay.
double render_clock(double render, double offset = 10.0) {
    return render + offset + pf::NetProto::INTERP_DELAY;
}

}  // namespace

TEST(SnapshotBuffer, OffsetFollowsFasterPacketsAtOnceAndSlowerOnesSlowly) {
    SnapshotBuffer b;
    // The first packet sets the offset outright, 11.0 - 1.00 = 10.0, as there is no earlier value
    // to blend with.
    b.push(snap(1.00), 11.0);
    EXPECT_DOUBLE_EQ(b.offset(), 10.0);
    b.push(snap(1.10), 11.0);  // 9.9: faster, halfway
    EXPECT_DOUBLE_EQ(b.offset(), 9.95);
    b.push(snap(1.20), 12.2);  // 11.0: slower, 0.02 of the way
    // The gap from 9.95 to 11.0 is 1.05, so the offset ends at 9.971. A single late packet hardly
    // shifts the time being shown.
    EXPECT_NEAR(b.offset(), 9.95 + 0.02 * 1.05, 1e-12);
}

TEST(SnapshotBuffer, ASnapshotNoNewerIsDroppedButMovesTheOffset) {
    SnapshotBuffer b;
    b.push(snap(1.00), 11.00);
    b.push(snap(1.10), 11.10);
    // The stamp lies before 1.10, so the snapshot isn't stored, but its arrival still counts as a
    // faster packet: halfway from 10.0 to 9.95 is 9.975.
    b.push(snap(1.05), 11.00);  // offset 9.95
    ASSERT_EQ(b.size(), 2u);
    EXPECT_DOUBLE_EQ(b.snapshots().back().get_real("ts"), 1.10);
    EXPECT_DOUBLE_EQ(b.offset(), 9.975);
}

TEST(SnapshotBuffer, SamplesBlendExtrapolateOrHoldTheOldest) {
    // The stamps of the two chosen snapshots, the blend factor k between them and the seconds to
    // extrapolate. Outside the stored range a and b are the same snapshot and k is 0; extra is
    // above 0 only past the newest.
    struct Case {
        const char* name;
        double render;
        double a, b, k, extra;
    };
    const Case cases[] = {
        {"halfway between two", 1.02, 1.00, 1.04, 0.5, 0.0},
        {"exactly on the older", 1.00, 1.00, 1.04, 0.0, 0.0},
        {"on the newest", 1.04, 1.04, 1.04, 0.0, 0.0},
        {"0.05 past the newest", 1.09, 1.04, 1.04, 0.0, 0.05},
        {"0.2 past the newest extrapolates 0.12", 1.24, 1.04, 1.04, 0.0, 0.12},
        {"before the oldest", 0.5, 1.00, 1.00, 0.0, 0.0},
    };
    // One buffer serves all cases, and the render time jumps back from 1.24 to 0.5 between the
    // last two. Sampling therefore must not throw away snapshots it has already passed.
    SnapshotBuffer buf = filled({1.00, 1.04});
    for (const Case& c : cases) {
        Dictionary s = buf.sample(render_clock(c.render));
        EXPECT_NEAR(s.get_dict("a").get_real("ts"), c.a, 1e-9) << c.name;
        EXPECT_NEAR(s.get_dict("b").get_real("ts"), c.b, 1e-9) << c.name;
        EXPECT_NEAR(s.get_real("k"), c.k, 1e-6) << c.name;
        EXPECT_NEAR(s.get_real("extra"), c.extra, 1e-6) << c.name;
    }
}

TEST(SnapshotBuffer, PicksTheNewestPairAroundTheRenderTime) {
    // With four snapshots the right pair is neither the first nor the last, so a search that stops
    // at either end fails here.
    SnapshotBuffer buf = filled({1.0, 1.1, 1.2, 1.3});
    Dictionary s = buf.sample(render_clock(1.15));
    EXPECT_NEAR(s.get_dict("a").get_real("ts"), 1.1, 1e-9);
    EXPECT_NEAR(s.get_dict("b").get_real("ts"), 1.2, 1e-9);
    EXPECT_NEAR(s.get_real("k"), 0.5, 1e-6);
}

TEST(SnapshotBuffer, HoldsThirtyAndIsEmptyBeforeTheFirst) {
    SnapshotBuffer b;
    EXPECT_TRUE(b.sample(5.0).empty());
    // Pushes 45 snapshots, 0 to 44. The oldest fall out first, which leaves number 15 in front and
    // thirty in all.
    for (int i = 0; i < 45; ++i) b.push(snap(i * 0.033), i * 0.033 + 1.0);
    EXPECT_EQ(b.size(), SnapshotBuffer::CAPACITY);
    EXPECT_NEAR(b.snapshots().front().get_real("ts"), 15 * 0.033, 1e-9);
}

TEST(SnapshotBuffer, AStampThatIsNoFiniteNumberNeverReachesTheOffset) {
    SnapshotBuffer b;
    // The offset is a running blend, so one NaN taken into it would make every later offset NaN as
    // well. A stamp sent as text is refused too, even when it reads as a number.
    b.push(snap(NAN), 11.0);
    b.push(snap(INFINITY), 11.0);
    b.push(Dictionary{{"ts", "1.0"}}, 11.0);
    EXPECT_FALSE(b.has_offset());
    EXPECT_EQ(b.size(), 0u);
    b.push(snap(1.00), 11.00);
    // The same NaN once an offset exists: it may neither change the 10.0 nor take a place between
    // 1.00 and 1.04, which the sample below has to find as neighbours.
    b.push(snap(NAN), 11.02);
    b.push(snap(1.04), 11.04);
    EXPECT_DOUBLE_EQ(b.offset(), 10.0);
    Dictionary s = b.sample(render_clock(1.02));
    EXPECT_NEAR(s.get_real("k"), 0.5, 1e-6) << "still shown after the NaN";
}
