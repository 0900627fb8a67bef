// Gradient and checker pictures made in code (blob shadows, lamp glow, vignette, menu backgrounds, floors).
// Points are in the picture's unit square: (0, 0) its top-left corner, (1, 1) its bottom-right; each pixel
// is sampled at its centre.
#pragma once

#include "engine/core/math.h"
#include "engine/image/color_ramp.h"
#include "engine/image/image.h"

namespace eng {

// Offset 0 on the line through `from`, 1 on the line through `to`, measured along from -> to; clamped.
Image linear_gradient_image(int width, int height, const ColorRamp& ramp, Vec2 from = {0.0f, 0.0f},
                            Vec2 to = {1.0f, 0.0f}, ImageFormat format = ImageFormat::RGBA8);

// Offset = distance from `center` divided by the distance from `center` to `edge`; beyond 1 the last colour.
Image radial_gradient_image(int width, int height, const ColorRamp& ramp, Vec2 center = {0.5f, 0.5f},
                            Vec2 edge = {1.0f, 0.5f}, ImageFormat format = ImageFormat::RGBA8);

// Square cells of `cell` pixels; the top-left cell has colour a, its neighbours b.
Image checker_image(int width, int height, int cell, const Color& a, const Color& b);

}  // namespace eng
