// King of the table's judgements with the game's own numbers: who stands in the circle, the points, the
// circle's spots and moves, its glow and where a fallen car comes back.
#include "game/match/modes/king_math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/catalog.h"

using namespace pf;

TEST(KingMath, OnlyAliveCarsStandingWithinTheRadiusAreInside) {
    const eng::Vec3 hill(5, 0, -2.6f);
    struct Case {
        const char* name;
        KingContender car;
        bool inside;
    };
    const Case cases[] = {
        {"on the centre", {hill + eng::Vec3(0, 0.3f, 0), true}, true},
        {"just inside the ring", {hill + eng::Vec3(2.29f, 0.3f, 0), true}, true},
        {"just past the ring's outer edge", {hill + eng::Vec3(0, 0.3f, 2.31f), true}, false},
        {"high up in the air counts", {hill + eng::Vec3(1, 3.0f, 1), true}, true},
        {"falling below -0.5", {hill + eng::Vec3(0.5f, -0.6f, 0), true}, false},
        {"out of the round", {hill, false}, false},
    };
    for (const Case& c : cases) {
        // With a line-up of one car, a result that is not empty means that this car is inside.
        std::vector<size_t> inside = king_cars_inside({c.car}, hill, 2.3);
        EXPECT_EQ(!inside.empty(), c.inside) << c.name;
    }
    // The order of the line-up is kept.
    std::vector<KingContender> cars{{hill + eng::Vec3(9, 0, 0), true}, {hill, true}, {hill, true}};
    // The result holds indices into the line-up, not cars: the first car is 9 away and drops out,
    // which leaves 1 and 2.
    EXPECT_EQ(king_cars_inside(cars, hill, 2.3), (std::vector<size_t>{1, 2}));
}

TEST(KingMath, PointsGrowAtTheRateAndStopExactlyAtTheTarget) {
    struct Case {
        double points, dt, after;
    };
    // Growth is 10 points a second: 37.9 plus half a second gives 42.9. A step that would
    // overshoot is cut, so 95 plus one second gives 100, not 105. A negative time takes nothing
    // away.
    for (Case c : {Case{0, 1.0, 10.0}, Case{37.9, 0.5, 42.9}, Case{95, 1.0, 100.0}, Case{99.99, 0.02, 100.0},
                   Case{100, 1.0, 100.0}, Case{20, -1.0, 20.0}})
        EXPECT_DOUBLE_EQ(king_points_after(c.points, c.dt), c.after) << c.points << " + " << c.dt << " s";
    EXPECT_EQ(KING_RATE, 10.0);
    EXPECT_EQ(KING_TARGET, 100.0);
}

TEST(KingMath, SpotsSpreadWithTheTable) {
    // Each coordinate is multiplied by the table scale, so at 1.25 the second spot lies at x =
    // -6.25. The centre stays at zero whatever the scale, and the order of the list is fixed
    // because picking depends on it.
    for (double ts : {1.0, 1.25, 1.5}) {
        std::vector<eng::Vec3> s = king_spots(ts);
        ASSERT_EQ(s.size(), 11u);
        EXPECT_EQ(s[0], eng::Vec3(0.0f));
        EXPECT_FLOAT_EQ(s[1].x, float(-5 * ts));
        EXPECT_FLOAT_EQ(s[6].z, float(2.6 * ts));
        EXPECT_FLOAT_EQ(s[10].x, float(2.6 * ts));
        EXPECT_FLOAT_EQ(s[10].z, float(-1.5 * ts));
        for (const eng::Vec3& p : s) EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(KingMath, ThePickedSpotIsTheFirstFreeOneAwayFromTheLastSpot) {
    const std::vector<eng::Vec3> spots{{0, 0, 0}, {0.5f, 0, 0.5f}, {-5, 0, 0}, {5, 0, 0}};
    // Builds the test for a free spot. The returned function keeps its own copies of both lists,
    // so it stays usable after this call has returned.
    auto free_except = [](std::vector<size_t> busy, const std::vector<eng::Vec3>& list) {
        return [busy, list](const eng::Vec3& p) {
            for (size_t b : busy)
                if (p == list[b]) return false;
            return true;
        };
    };
    struct Case {
        const char* name;
        std::optional<eng::Vec3> current;
        std::vector<size_t> busy;
        size_t picked;
    };
    // Spot 1 lies about 0.71 from spot 0, so a move away from spot 0 rejects it as too near even
    // though it is free. Without a last spot there is no distance rule, and the same spot 1 may be
    // taken. When spots 2 and 3 are busy too, the fallback is index 0, although the circle is
    // already there.
    const Case cases[] = {
        {"first placement takes the first free spot", std::nullopt, {}, 0},
        {"first placement passes over a busy spot", std::nullopt, {0}, 1},
        {"a move passes over spots within 1.0 of the last", eng::Vec3(0, 0, 0), {}, 2},
        {"a move passes over busy spots too", eng::Vec3(0, 0, 0), {2}, 3},
        {"nothing qualifies: the first of the list", eng::Vec3(0, 0, 0), {2, 3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(king_pick_spot(spots, c.current, free_except(c.busy, spots)), c.picked) << c.name;
}

TEST(KingMath, TheCircleGlowsByWhoIsInIt) {
    const eng::Color car = eng::Color::hex(0x1f5fd6);
    struct Case {
        const char* name;
        HillState state;
        double pulse;
        eng::Color ring, disc;
    };
    // The pulse runs from 0 to 1 and shifts the colours between two ends: the empty disc's alpha
    // goes from 0.3 to 0.42, the held one's from 0.4 to 0.55.
    const Case cases[] = {
        {"set-up", HillState::SetUp, 1.0, COLOR_YELLOW, eng::Color(1.0f, 0.85f, 0.2f, 0.32f)},
        {"empty at rest", HillState::Empty, 0.0, COLOR_YELLOW, eng::Color(1.0f, 0.75f, 0.1f, 0.3f)},
        {"empty at full pulse", HillState::Empty, 1.0, COLOR_YELLOW.lerp(eng::Color::hex(0xff8a00), 0.5f),
         eng::Color(1.0f, 0.75f, 0.1f, 0.42f)},
        {"contested", HillState::Contested, 1.0, eng::Color::hex(0xff3b30).lerp(eng::Color(1, 1, 1, 1), 0.3f),
         eng::Color(1.0f, 0.25f, 0.2f, 0.38f)},
        {"held at rest", HillState::Held, 0.0, car, eng::Color(car.r, car.g, car.b, 0.4f)},
        {"held at full pulse", HillState::Held, 1.0, car.lerp(eng::Color(1, 1, 1, 1), 0.35f),
         eng::Color(car.r, car.g, car.b, 0.55f)},
    };
    for (const Case& c : cases) {
        // The car's colour is passed for every state, so the expected values also prove that it
        // shows only while the circle is held.
        HillLook look = king_hill_look(c.state, c.pulse, car);
        const float ring[] = {look.ring.r, look.ring.g, look.ring.b, look.ring.a};
        // The ring has to stay opaque in every state, so its expected alpha is fixed at 1; only
        // the disc is see-through.
        const float want_ring[] = {c.ring.r, c.ring.g, c.ring.b, 1.0f};
        const float disc[] = {look.disc.r, look.disc.g, look.disc.b, look.disc.a};
        const float want_disc[] = {c.disc.r, c.disc.g, c.disc.b, c.disc.a};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ring[i], want_ring[i], 1e-5) << c.name << " ring " << i;
            EXPECT_NEAR(disc[i], want_disc[i], 1e-5) << c.name << " disc " << i;
        }
    }
}

TEST(KingMath, AFallenCarComesBackFarFromTheOthersAndFromTheCircle) {
    const eng::Vec3 hill(0, 0, 0);
    const std::vector<eng::Vec3> corners{
        {-7, 0.5f, -3.5f}, {7, 0.5f, -3.5f}, {-7, 0.5f, 3.5f}, {7, 0.5f, 3.5f}};
    struct Case {
        const char* name;
        std::vector<eng::Vec3> spawns, others;
        std::optional<size_t> pick;
    };
    // Distance to the nearest rival decides first, then distance to the circle, then list order.
    // With rivals on corners 0 and 3, corners 1 and 2 are both 7 from the nearest one. Both are
    // cut to 6 and lie equally far from the circle, so the earlier index, 1, wins.
    const Case cases[] = {
        {"nobody else alive: all equal, the first", corners, {}, 0},
        {"away from a rival", {{-2, 0.5f, 0}, {2, 0.5f, 0}, {4, 0.5f, 0}}, {{0, 0.5f, 0}}, 2},
        {"distance counts only up to 6", corners, {{-7, 0.5f, -3.5f}, {7, 0.5f, 3.5f}}, 1},
        {"no rival near either: the one farther from the circle", {{0, 0.5f, 8}, {0, 0.5f, 2}}, {}, 0},
        {"no spawns", {}, {{1, 0, 1}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(king_respawn_spot(c.spawns, c.others, hill), c.pick) << c.name;
}
