// The pad's controls at several screen heights and which control a touch hits.
#include "game/remote/pad_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

// Returns the first control with this id as a reference into `all`, so the list must outlive its
// use: callers keep the list in a variable or read the result within the same statement. A missing
// id records a failure without ending the test, and the checks go on with default values.
const PadControl& find(const std::vector<PadControl>& all, const std::string& id) {
    for (const PadControl& c : all)
        if (c.id == id) return c;
    // Static, because a reference to it is still in use after the function returns.
    static const PadControl none;
    ADD_FAILURE() << "no " << id;
    return none;
}

// The expected factors fit height / 900 held between 1 and 1.6: 1080 gives 1.2, while 1600 would
// give 1.78 and stops at 1.6.
TEST(PadLayout, ScalesWithTheHeightBetween1And16) {
    struct Case {
        float w, h, k;
    } cases[] = {
        {1280, 720, 1.0f}, {1600, 900, 1.0f}, {1920, 1080, 1.2f}, {2560, 1600, 1.6f}, {3000, 2000, 1.6f}};
    for (const Case& c : cases) {
        const eng::Vec2 s(c.w, c.h);
        EXPECT_FLOAT_EQ(pad_scale(s), c.k) << c.h;
        std::vector<PadControl> drive = pad_layout(s, true);
        const PadControl& gas = find(drive, "gas");
        // The gas pedal is placed from the bottom-right corner, so what scales is its distance to
        // the right and bottom edges, not its coordinates.
        EXPECT_FLOAT_EQ(c.w - gas.centre.x, 210 * c.k) << c.h;
        EXPECT_FLOAT_EQ(c.h - gas.centre.y, 230 * c.k) << c.h;
        EXPECT_FLOAT_EQ(gas.radius, 150 * c.k) << c.h;
        const PadControl& steer = find(drive, "steer");
        // The slider's width follows the screen and only its height follows the factor: 844.8 by
        // 228 at 1920 x 1080.
        EXPECT_FLOAT_EQ(steer.size.x, 0.44f * c.w) << c.h;
        EXPECT_FLOAT_EQ(steer.size.y, 190 * c.k) << c.h;
        EXPECT_EQ(find(drive, "stop").size, eng::Vec2(150, 76)) << "the top row does not scale";
    }
    // The same rule in plain numbers: 210 * 1.2 = 252, 230 * 1.2 = 276 and 150 * 1.2 = 180.
    const std::vector<PadControl> at_1080 = pad_layout({1920, 1080}, true);
    const PadControl& gas = find(at_1080, "gas");
    EXPECT_FLOAT_EQ(gas.centre.x, 1920 - 252);
    EXPECT_FLOAT_EQ(gas.centre.y, 1080 - 276);
    EXPECT_FLOAT_EQ(gas.radius, 180);
}

// The order matters beyond drawing: pad_hit answers with an index into this list and gives equal
// distances to the earlier control.
TEST(PadLayout, PanelsInTableOrder) {
    auto ids = [](const std::vector<PadControl>& all) {
        std::vector<std::string> out;
        for (const PadControl& c : all) out.push_back(c.id);
        return out;
    };
    EXPECT_EQ(ids(pad_layout({1280, 720}, true)),
              (std::vector<std::string>{"swap", "stop", "steer", "gas", "rev", "turbo", "horn", "start"}));
    EXPECT_EQ(ids(pad_layout({1280, 720}, false)),
              (std::vector<std::string>{"swap", "stop", "up", "down", "left", "right", "a", "b", "y", "x",
                                        "start"}));
    EXPECT_EQ(pad_layout({1280, 720}, true)[0].label, "MENU");
    EXPECT_EQ(pad_layout({1280, 720}, false)[0].label, "RIJDEN");
    const std::vector<PadControl> menu = pad_layout({1280, 720}, false);
    // Here 300 beats 0.2 * 1280 = 256, and up sits 165 above the four-way pad's centre at y = 432,
    // so at y = 267.
    const PadControl& up = find(menu, "up");
    EXPECT_EQ(up.centre, eng::Vec2(300, 0.6f * 720 - 165)) << "D.x = max(300 k, 0.2 w)";
}

// The empty space between two drawn controls (negative when they overlap); the slider counts as its box.
float gap(const PadControl& a, const PadControl& b) {
    auto is_circle = [](const PadControl& c) { return c.shape == PadShape::circle; };
    if (is_circle(a) && is_circle(b)) return glm::length(a.centre - b.centre) - a.radius - b.radius;
    if (is_circle(a) || is_circle(b)) {
        const PadControl& c = is_circle(a) ? a : b;
        const PadControl& r = is_circle(a) ? b : a;
        const eng::Vec2 half = r.size * 0.5f;
        // The point of the box closest to the circle's centre. With a circle of radius 10 at (0,
        // 0) and a 40 x 20 box at (50, 0) that is (30, 0), a gap of 20. A centre inside the box is
        // its own nearest point, which gives minus the radius.
        const eng::Vec2 nearest = glm::clamp(c.centre, r.centre - half, r.centre + half);
        return glm::length(c.centre - nearest) - c.radius;
    }
    // The space along each axis, negative where the boxes overlap on it. Two positive values mean
    // the boxes are diagonal to each other, so the corners' distance counts. Otherwise the larger
    // value decides: (30, -10) is a gap of 30, (-5, -20) an overlap of 5.
    const eng::Vec2 d = glm::abs(a.centre - b.centre) - (a.size + b.size) * 0.5f;
    return d.x > 0 && d.y > 0 ? glm::length(d) : std::max(d.x, d.y);
}

// Half the bounding box. A circle takes its radius on both axes, as its size field may be left
// empty.
eng::Vec2 half_extent(const PadControl& c) {
    return c.shape == PadShape::circle ? eng::Vec2(c.radius) : c.size * 0.5f;
}

// The surfaces a sideways phone, a tablet and a desktop window give the pad (the window over the interface's
// scale, so 844x390 comes in as 1558x720): every control stands clear of its neighbours, under the bar
// (the top row on it) and inside the screen.
TEST(PadLayout, ControlsStandClearOfEachOtherAndTheBar) {
    struct Surface {
        const char* what;
        eng::Vec2 size;
    } surfaces[] = {
        {"1280x720 window", {1280, 720}}, {"844x390 phone", {844.0f * 720 / 390, 720}},
        {"20:9 phone", {1600, 720}},      {"16:10 window", {1280, 800}},
        {"4:3 tablet", {1280, 960}},      {"1600x900", {1600, 900}},
        {"1920x1080", {1920, 1080}},      {"2560x1600", {2560, 1600}},
        {"21:9 phone", {1680, 720}},      {"just under 900", {1300, 890}},
    };
    for (const Surface& s : surfaces) {
        for (bool driving : {true, false}) {
            const std::vector<PadControl> all = pad_layout(s.size, driving);
            const std::string panel = std::string(s.what) + (driving ? ", driving: " : ", menu: ");
            for (size_t i = 0; i < all.size(); ++i) {
                const PadControl& c = all[i];
                const eng::Vec2 half = half_extent(c);
                // The centre decides which rule holds: a control on the bar must end within it,
                // any other must start at least PAD_CLEARANCE below it.
                const bool on_bar = c.centre.y < PAD_BAR_HEIGHT;
                if (on_bar)
                    EXPECT_LE(c.centre.y + half.y, PAD_BAR_HEIGHT) << panel << c.id;
                else
                    EXPECT_GE(c.centre.y - half.y, PAD_BAR_HEIGHT + PAD_CLEARANCE) << panel << c.id;
                EXPECT_GE(c.centre.x - half.x, 0.0f) << panel << c.id;
                EXPECT_LE(c.centre.x + half.x, s.size.x) << panel << c.id;
                EXPECT_LE(c.centre.y + half.y, s.size.y) << panel << c.id;
                // Starting at i + 1 visits each pair once, which is enough because gap gives the
                // same answer in either order.
                for (size_t j = i + 1; j < all.size(); ++j)
                    EXPECT_GE(gap(c, all[j]), PAD_CLEARANCE) << panel << c.id << " and " << all[j].id;
            }
        }
    }
}

TEST(PadLayout, TallScreensKeepTheTablePlaces) {
    const std::vector<PadControl> drive = pad_layout({1920, 1080}, true);
    // At factor 1.2 turbo lands on (1524, 456) and horn on (1788, 456), side by side above the
    // pedals.
    EXPECT_EQ(find(drive, "turbo").centre, eng::Vec2(1920 - 330 * 1.2f, 1080 - 520 * 1.2f));
    EXPECT_EQ(find(drive, "horn").centre, eng::Vec2(1920 - 110 * 1.2f, 1080 - 520 * 1.2f));
    EXPECT_EQ(find(pad_layout({1920, 1080}, false), "start").centre, eng::Vec2(960, 1000));
    EXPECT_EQ(find(pad_layout({844.0f * 720 / 390, 720}, false), "start").centre.x, 0.5f * 844 * 720 / 390)
        << "wide enough for START in the middle";
}

// A touch area reaches past the drawn shape, so areas can overlap where the drawings do not; the
// nearer centre then wins. At 1600 x 900 the factor is 1: gas is centred on (1390, 670) with
// radius 150, and stop's right edge is at 1565, so a touch at 1589 hits and one at 1590 misses.
// The point at 1392 is 23 px left of stop's box and 98 px from its centre. Since swap is earlier
// in the list and would win a tie, its centre must be farther away.
TEST(PadHit, CirclesRectsAndTheNearerCentre) {
    const eng::Vec2 s(1600, 900);
    std::vector<PadControl> drive = pad_layout(s, true);
    const PadControl& gas = find(drive, "gas");
    auto hit_id = [&](const std::vector<PadControl>& all, eng::Vec2 p) {
        // pad_hit gives an index into the list it was handed, negative for a miss.
        int i = pad_hit(all, p);
        return i < 0 ? std::string("nothing") : all[size_t(i)].id;
    };
    struct Case {
        const char* what;
        eng::Vec2 p;
        std::string id;
    } cases[] = {
        {"gas at 1.15 r", gas.centre + eng::Vec2(0, 1.15f * gas.radius), "gas"},
        {"gas at 1.2 r", gas.centre + eng::Vec2(0, 1.2f * gas.radius), "nothing"},
        {"stop 24 px outside", eng::Vec2(1600 - 110 + 75 + 24, 60), "stop"},
        {"stop 25 px outside", eng::Vec2(1600 - 110 + 75 + 25, 60), "nothing"},
        {"where swap and stop overlap", eng::Vec2(1392, 60), "stop"},
        {"the slider", eng::Vec2(0.27f * 1600, 0.62f * 900), "steer"},
        {"empty corner", eng::Vec2(5, 890), "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_id(drive, c.p), c.id) << c.what;

    std::vector<PadControl> menu = pad_layout(s, false);
    const eng::Vec2 d = find(menu, "up").centre + eng::Vec2(0, 165);  // the four-way pad's centre
    struct Overlap {
        eng::Vec2 offset;
        // Points around the diagonals between two arrows. (-80, -95) is about 106 px from up's
        // centre and goes to up; swapping the two numbers goes to left. On the diagonal itself,
        // (-90, -90), up wins as the earlier of the two in the list.
        std::string id;
    } overlaps[] = {{{-80, -95}, "up"}, {{-95, -80}, "left"}, {{-90, -90}, "up"}, {{95, 80}, "right"}};
    for (const Overlap& o : overlaps)
        EXPECT_EQ(hit_id(menu, d + o.offset), o.id) << o.offset.x << "," << o.offset.y;
}

TEST(PadHit, EqualDistancesGoToTheEarlierControl) {
    // Circles of radius 50 whose centres are 60 apart, so both contain the points tested. x = 30
    // is equally far from both; x = 31 is 31 from the first and 29 from the second.
    std::vector<PadControl> two{{"first", PadShape::circle, {0, 0}, {}, 50, ""},
                                {"second", PadShape::circle, {60, 0}, {}, 50, ""}};
    EXPECT_EQ(pad_hit(two, {30, 0}), 0);
    EXPECT_EQ(pad_hit(two, {31, 0}), 1);
}

// The slider is 0.44 * 1600 = 704 wide, so full value comes 352 - 60 = 292 px from the centre, and
// 146 px to the left gives -0.5. A touch 30 px past the end stays at 1. The points use y = 0, away
// from the slider, because only x counts.
TEST(PadSteer, FullValue60PixelsBeforeTheEnds) {
    const std::vector<PadControl> drive = pad_layout({1600, 900}, true);
    const PadControl& steer = find(drive, "steer");
    const float end = steer.centre.x + steer.size.x / 2;
    EXPECT_DOUBLE_EQ(pad_steer_at(steer, steer.centre), 0.0);
    EXPECT_NEAR(pad_steer_at(steer, {end - 60, 0}), 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(pad_steer_at(steer, {end + 30, 0}), 1.0);
    EXPECT_NEAR(pad_steer_at(steer, {steer.centre.x - (steer.size.x / 2 - 60) / 2, 0}), -0.5, 1e-6);
}

}  // namespace
}  // namespace pf
