// sRGB <-> linear conversions (the exact piecewise curve) for colours handed to shaders.
#pragma once

#include <cmath>

#include "engine/core/color.h"

namespace eng {

inline float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linear_to_srgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
// Alpha is left as it is.
inline Color srgb_to_linear(const Color& c) {
    return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
}
inline Color linear_to_srgb(const Color& c) {
    return {linear_to_srgb(c.r), linear_to_srgb(c.g), linear_to_srgb(c.b), c.a};
}

}  // namespace eng
