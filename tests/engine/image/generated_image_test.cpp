/*
 * Checks the images computed from settings: gradient noise, and linear, radial and checker
 * pictures, with ColorRamp turning a position into a colour for the gradients. The tests sample
 * pixels and compare them with values worked out from pixel centres, which lie half a pixel in
 * from the edge. Noise is random in its pattern but fixed by its seed, so its tests compare
 * repeated results exactly and otherwise check range and smoothness.
 */
#include <gtest/gtest.h>

#include "engine/image/color_ramp.h"
#include "engine/image/gradient_image.h"
#include "engine/image/gradient_noise.h"

namespace eng {
namespace {

TEST(GradientNoise, SameSeedSameValuesOtherSeedOtherValues) {
    NoiseSettings s;
    s.seed = 7;
    s.frequency = 0.02f;
    s.octaves = 3;
    const GradientNoise a(s), b(s);
    // a and b were built with seed 7 and have to keep it; if they followed later changes to s,
    // they would match c and differ would stay 0.
    s.seed = 8;
    const GradientNoise c(s);
    int differ = 0;
    for (int i = 0; i < 200; ++i) {
        const float x = i * 3.7f, y = i * 1.3f;
        EXPECT_EQ(a.get_noise_2d(x, y), b.get_noise_2d(x, y));
        differ += a.get_noise_2d(x, y) != c.get_noise_2d(x, y);
    }
    // Two seeds may agree at single points, so 150 of the 200 samples are enough.
    EXPECT_GT(differ, 150);
}

TEST(GradientNoise, StaysInRangeAndIsNotFlat) {
    struct Case {
        int octaves;
        float gain;
    };
    // A gain of 1.5 makes each octave louder than the one before. Six amplitudes starting at 1 add
    // up to about 20.8, so a bare sum could go far outside -1 to 1.
    for (const Case c : {Case{1, 0.5f}, Case{4, 0.5f}, Case{6, 1.5f}}) {
        NoiseSettings s;
        s.seed = 3;
        s.frequency = 0.05f;
        s.octaves = c.octaves;
        s.gain = c.gain;
        const GradientNoise n(s);
        // Both start at the opposite end of the range, so the first sample replaces them.
        float lo = 1, hi = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float v = n.get_noise_2d(x * 1.7f, y * 2.3f);
                ASSERT_GE(v, -1.0f);
                ASSERT_LE(v, 1.0f);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        EXPECT_GT(hi - lo, 0.5f) << c.octaves;
    }
    const GradientNoise n;
    // NaN has no place on the noise grid and gives 0. 1e30 is beyond any 64-bit integer cell
    // number, so all that is asked there is the same answer twice.
    EXPECT_EQ(n.single(NAN, 1.0f), 0.0f);
    EXPECT_EQ(n.single(1e30f, 1e30f), n.single(1e30f, 1e30f));
}

TEST(GradientNoise, SeamlessImageWrapsAround) {
    NoiseSettings s;
    s.seed = 11;
    // At 1/16 the picture spans 4 by 2 noise units, whole numbers in both directions.
    s.frequency = 1.0f / 16.0f;
    s.octaves = 3;
    const Image img = noise_image(64, 32, s, true);
    // The step across the seam is as small as steps inside the picture.
    float worst_inside = 0, worst_seam = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 1; x < 64; ++x)
            worst_inside =
                std::max(worst_inside, std::abs(img.get_pixel(x, y).r - img.get_pixel(x - 1, y).r));
        worst_seam = std::max(worst_seam, std::abs(img.get_pixel(0, y).r - img.get_pixel(63, y).r));
    }
    for (int x = 0; x < 64; ++x)
        worst_seam = std::max(worst_seam, std::abs(img.get_pixel(x, 0).r - img.get_pixel(x, 31).r));
    // The comparison is relative, since noise always has some step between neighbours; 0.02 adds
    // slack of about five levels in 255.
    EXPECT_LE(worst_seam, worst_inside * 1.5f + 0.02f);
    EXPECT_EQ(noise_image(64, 32, s, true), img);
}

TEST(ColorRamp, ExactAtStopsAndClampedOutside) {
    const Color a = Color::hex(0xff0000), b = Color::hex(0x00ff00), c = Color::hex(0x0000ff, 0.0f);
    const ColorRamp ramp{{1.0f, c}, {0.0f, a}, {0.45f, b}};  // given out of order
    struct Case {
        float at;
        Color want;
    };
    // Positions outside 0 to 1 take the nearest end stop, and NaN takes the first. 0.225 is
    // halfway from 0 to 0.45 and 0.725 halfway from 0.45 to 1, so both expect an even mix, alpha
    // included.
    const Case cases[] = {{0.0f, a},
                          {0.45f, b},
                          {1.0f, c},
                          {-3.0f, a},
                          {7.0f, c},
                          {NAN, a},
                          {0.225f, a.lerp(b, 0.5f)},
                          {0.725f, b.lerp(c, 0.5f)}};
    for (const Case& k : cases) {
        const Color got = ramp.sample(k.at);
        EXPECT_NEAR(got.r, k.want.r, 1e-6) << k.at;
        EXPECT_NEAR(got.g, k.want.g, 1e-6) << k.at;
        EXPECT_NEAR(got.b, k.want.b, 1e-6) << k.at;
        EXPECT_NEAR(got.a, k.want.a, 1e-6) << k.at;
    }
    // A ramp without stops gives opaque white.
    EXPECT_EQ(ColorRamp().sample(0.5f), Color(1, 1, 1, 1));
}

TEST(GradientImage, RadialCentreAndRimHoldTheEndStops) {
    // The lamp glow: warm centre, black from half the width outward (the corners too).
    const ColorRamp glow{
        {0.0f, Color(1.0f, 0.86f, 0.6f)}, {0.45f, Color(0.55f, 0.42f, 0.25f)}, {1.0f, Color(0, 0, 0)}};
    // The second point sets the radius: half the width, or 128 pixels. A corner is about 1.41
    // radii away and so takes the last stop.
    const Image img = radial_gradient_image(256, 256, glow, {0.5f, 0.5f}, {1.0f, 0.5f});
    const Color centre = img.get_pixel(128, 128);
    EXPECT_NEAR(centre.r, 1.0f, 0.01f);
    EXPECT_NEAR(centre.g, 0.86f, 0.01f);
    for (auto [x, y] : {std::pair{0, 0}, {255, 255}, {0, 255}, {255, 0}, {10, 10}})
        EXPECT_EQ(img.get_pixel(x, y), Color(0, 0, 0, 1));
    // This pixel's centre is 127.5 of 128 pixels out, at about 0.996 on the ramp. Red there is
    // roughly 0.55 * 0.0039 / 0.55 = 0.0039, just within one 8-bit level.
    EXPECT_LE(img.get_pixel(0, 128).r, 1.0f / 255.0f);  // the rim itself, half a pixel inside
    // Brightness falls steadily from the centre outward.
    for (int x = 129; x < 255; ++x) EXPECT_LE(img.get_pixel(x, 128).r, img.get_pixel(x - 1, 128).r);
}

TEST(GradientImage, LinearRunsFromFirstToLastStop) {
    const ColorRamp ramp{{0.0f, Color(0, 0, 0, 1)}, {1.0f, Color(1, 1, 1, 1)}};
    const Image img = linear_gradient_image(10, 4, ramp, {0.0f, 0.0f}, {0.5f, 0.0f});
    EXPECT_NEAR(img.get_pixel(0, 0).r, 0.1f, 0.005f);   // pixel centre 0.05 of 0.5
    EXPECT_EQ(img.get_pixel(5, 2), Color(1, 1, 1, 1));  // past `to`: the last stop exactly
    EXPECT_EQ(img.get_pixel(9, 3), Color(1, 1, 1, 1));
    // Both ends coincide, so there is no length to divide by; the whole picture takes the first
    // stop.
    const Image flat = linear_gradient_image(3, 3, ramp, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(flat.get_pixel(2, 2), Color(0, 0, 0, 1));
}

TEST(GradientImage, CheckerAlternatesCells) {
    const Color a = Color::hex(0x29666c), b = Color::hex(0x3f7d81);
    const Image two = checker_image(2, 2, 1, a, b);
    EXPECT_EQ(two.get_pixel(0, 0), two.get_pixel(1, 1));
    EXPECT_EQ(two.get_pixel(1, 0), two.get_pixel(0, 1));
    EXPECT_NE(two.get_pixel(0, 0), two.get_pixel(1, 0));
    // With cells of 4, (3, 3) is still in the first cell, while (4, 0) and (0, 4) lie in its two
    // neighbours and share the other colour.
    const Image big = checker_image(8, 8, 4, a, b);
    EXPECT_EQ(big.get_pixel(3, 3), big.get_pixel(0, 0));
    EXPECT_EQ(big.get_pixel(4, 0), big.get_pixel(0, 4));
    EXPECT_NE(big.get_pixel(4, 0), big.get_pixel(3, 0));
    EXPECT_EQ(checker_image(2, 2, 0, a, b), two);  // a zero cell size is one pixel
}

}  // namespace
}  // namespace eng
