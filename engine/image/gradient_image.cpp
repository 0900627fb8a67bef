/*
 * Paints generated pictures pixel by pixel. Both gradients hand paint a function that turns a
 * pixel's unit-square position into a ramp offset, while the checker picks a colour by the parity
 * of the cell.
 */
#include "engine/image/gradient_image.h"

#include <algorithm>

namespace eng {
namespace {

template <class OffsetFn>
Image paint(int width, int height, const ColorRamp& ramp, ImageFormat format, OffsetFn offset_at) {
    Image out(width, height, format);
    // Loops over out's own size, which is 0 by 0 if either requested side is below 1.
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const Vec2 uv((x + 0.5f) / width, (y + 0.5f) / height);
            out.set_pixel(x, y, ramp.sample(offset_at(uv)));
        }
    }
    return out;
}

}  // namespace

Image linear_gradient_image(int width, int height, const ColorRamp& ramp, Vec2 from, Vec2 to,
                            ImageFormat format) {
    const Vec2 axis = to - from;
    const float len2 = glm::dot(axis, axis);
    return paint(width, height, ramp, format, [&](Vec2 uv) {
        if (len2 <= 0.0f) return 0.0f;  // a zero-length line shows the first stop everywhere
        // Projects the point onto the axis: with the default line, a picture 4 pixels wide samples
        // 0.125, 0.375, 0.625 and 0.875.
        return std::clamp(glm::dot(uv - from, axis) / len2, 0.0f, 1.0f);
    });
}

Image radial_gradient_image(int width, int height, const ColorRamp& ramp, Vec2 center, Vec2 edge,
                            ImageFormat format) {
    const float radius = glm::length(edge - center);
    return paint(width, height, ramp, format, [&](Vec2 uv) {
        // With no radius the whole picture takes the last colour.
        if (radius <= 0.0f) return 1.0f;
        return std::min(glm::length(uv - center) / radius, 1.0f);
    });
}

Image checker_image(int width, int height, int cell, const Color& a, const Color& b) {
    Image out(width, height, ImageFormat::RGBA8);
    cell = std::max(cell, 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set_pixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    return out;
}

}  // namespace eng
