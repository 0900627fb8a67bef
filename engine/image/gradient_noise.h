// Seeded 2D gradient (Perlin) noise with fractal octaves. Same seed and settings, same values, on every
// machine: the permutation comes from our own integer mixer, not from the standard library's engines.
#pragma once

#include <array>
#include <cstdint>

#include "engine/image/image.h"

namespace eng {

struct NoiseSettings {
    uint32_t seed = 0;
    float frequency = 0.01f;  // multiplies the sample coordinates
    int octaves = 1;          // 1..16
    float lacunarity = 2.0f;  // frequency factor from one octave to the next
    float gain = 0.5f;        // amplitude factor from one octave to the next
};

class GradientNoise {
  public:
    explicit GradientNoise(const NoiseSettings& settings = {});

    const NoiseSettings& settings() const { return settings_; }

    // Fractal noise at (x, y) times the frequency; always within -1..1.
    float get_noise_2d(float x, float y) const;
    // The same, repeating every period_x by period_y lattice cells of the first octave (0 = no repeat).
    // Later octaves repeat over the same distance, so a tile made this way has no seam.
    float get_noise_2d_periodic(float x, float y, int period_x, int period_y) const;
    // One octave of raw gradient noise at lattice coordinates, within -1..1.
    float single(float x, float y, int period_x = 0, int period_y = 0) const;

  private:
    int hash(int x, int y) const;

    NoiseSettings settings_;
    std::array<uint8_t, 512> perm_{};
};

// A grey RGBA8 picture of the noise mapped from -1..1 to 0..1, sampled at pixel (x, y). With seamless the
// frequency is rounded so that a whole number of cells fits the picture, and the picture tiles.
Image noise_image(int width, int height, const NoiseSettings& settings, bool seamless = false);

}  // namespace eng
