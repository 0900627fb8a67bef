/*
 * Sums octaves of Perlin noise drawn from a seeded permutation table. The constructor shuffles the
 * table, hash picks a gradient for a lattice point, single blends the four corners of a cell, and
 * get_noise_2d_periodic adds the octaves and divides by their total amplitude. noise_image samples
 * the result into a grey picture, choosing whole periods when it must tile.
 */
#include "engine/image/gradient_noise.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Advances the caller's state, so repeated calls give a sequence; the arithmetic relies on
// unsigned wrap-around.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Blend weight from 0 to 1 whose slope is zero at both ends, so neighbouring cells join without a
// crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight unit gradients; the raw sum of their dot products stays within +-sqrt(0.5).
constexpr float D = 0.70710678f;
constexpr float GRAD[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {D, D}, {-D, D}, {D, -D}, {-D, -D}};

int wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder takes the sign of v: wrap(-1, 4) gets m = -1 and returns 3.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

int octave_count(const NoiseSettings& s) {
    return std::clamp(s.octaves, 1, 16);
}

}  // namespace

GradientNoise::GradientNoise(const NoiseSettings& settings) : settings_(settings) {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint64_t state = settings.seed;
    // Fisher-Yates shuffle: entries are only swapped, so each value 0..255 stays in the table
    // once.
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(splitmix(state) % static_cast<uint64_t>(i + 1));
        std::swap(p[i], p[j]);
    }
    // Stored twice so that hash can add 0..255 to a table value without masking again; the highest
    // index is 510.
    for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

int GradientNoise::hash(int x, int y) const {
    // The mask also brings negative coordinates into the table, and makes noise without a period
    // repeat every 256 cells.
    return perm_[perm_[x & 255] + (y & 255)] & 7;
}

float GradientNoise::single(float x, float y, int period_x, int period_y) const {
    // Converting NaN or infinity to int is undefined, so such points read as 0.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
    const float fx = std::floor(x), fy = std::floor(y);
    // Far coordinates lose their fraction in float anyway; keep the cell index in int range.
    const int ix = static_cast<int>(std::fmod(fx, 16777216.0f)),
              iy = static_cast<int>(std::fmod(fy, 16777216.0f));
    const float dx = x - fx, dy = y - fy;
    auto corner = [&](int cx, int cy, float ox, float oy) {
        const float* g = GRAD[hash(wrap(ix + cx, period_x), wrap(iy + cy, period_y))];
        return g[0] * ox + g[1] * oy;
    };
    const float n00 = corner(0, 0, dx, dy), n10 = corner(1, 0, dx - 1, dy);
    const float n01 = corner(0, 1, dx, dy - 1), n11 = corner(1, 1, dx - 1, dy - 1);
    const float u = fade(dx), v = fade(dy);
    const float nx0 = n00 + (n10 - n00) * u, nx1 = n01 + (n11 - n01) * u;
    // The square root of 2 stretches the raw range of +-sqrt(0.5) to -1..1; the clamp catches
    // rounding.
    return std::clamp((nx0 + (nx1 - nx0) * v) * 1.41421356f, -1.0f, 1.0f);
}

float GradientNoise::get_noise_2d(float x, float y) const {
    return get_noise_2d_periodic(x, y, 0, 0);
}

float GradientNoise::get_noise_2d_periodic(float x, float y, int period_x, int period_y) const {
    const float f = settings_.frequency;
    float sum = 0.0f, norm = 0.0f, amp = 1.0f, scale = 1.0f;
    for (int o = 0; o < octave_count(settings_); ++o) {
        int px = 0, py = 0;
        float sx = scale, sy = scale;
        if (period_x > 0) {
            // An octave can only wrap at whole cells, so the period is rounded and the coordinate
            // scale follows it. Period 3 at scale 2.5 gives lround(7.5) = 8 cells and sx = 8 / 3,
            // which still repeats over the same distance.
            px = std::max(1, static_cast<int>(std::lround(period_x * scale)));
            sx = static_cast<float>(px) / period_x;
        }
        if (period_y > 0) {
            py = std::max(1, static_cast<int>(std::lround(period_y * scale)));
            sy = static_cast<float>(py) / period_y;
        }
        // Each octave is shifted so that lattice points of different octaves do not line up.
        sum += amp * single(x * f * sx + 31.7f * o, y * f * sy + 17.3f * o, px, py);
        // A negative gain flips the sign of amp, so the total uses magnitudes to bound the sum.
        norm += std::abs(amp);
        amp *= settings_.gain;
        scale *= settings_.lacunarity;
    }
    return norm > 0.0f ? std::clamp(sum / norm, -1.0f, 1.0f) : 0.0f;
}

Image noise_image(int width, int height, const NoiseSettings& settings, bool seamless) {
    Image out(width, height, ImageFormat::RGBA8);
    if (out.empty()) return out;
    NoiseSettings s = settings;
    int px = 0, py = 0;
    if (seamless) {
        px = std::max(1, static_cast<int>(std::lround(width * s.frequency)));
        py = std::max(1, static_cast<int>(std::lround(height * s.frequency)));
        // Width 256 and frequency 0.01 give px = 3 and a new frequency of 3 / 256, so x = 256
        // would land exactly on cell 3.
        s.frequency = static_cast<float>(px) / width;
    }
    const GradientNoise noise(s);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float n = 0.0f;
            if (seamless) {
                // Both axes share one frequency: rescale y so that height maps onto py cells as well.
                const float yy = y * (static_cast<float>(py) / height) / s.frequency;
                n = noise.get_noise_2d_periodic(static_cast<float>(x), yy, px, py);
            } else {
                n = noise.get_noise_2d(static_cast<float>(x), static_cast<float>(y));
            }
            const float g = 0.5f + 0.5f * n;
            out.set_pixel(x, y, Color(g, g, g, 1.0f));
        }
    }
    return out;
}

}  // namespace eng
