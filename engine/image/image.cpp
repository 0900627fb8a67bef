/*
 * Stores pixels as packed bytes and translates between them and Color in get_pixel and set_pixel,
 * which check bounds before computing a byte offset. fill, blit and converted build on these two,
 * but copy raw bytes where the format allows it.
 */
#include "engine/image/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

uint8_t unit_to_byte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN lands here too
    if (v >= 1.0f) return 255;
    // v is below 1 here, so the result fits a byte: 0.5 gives 127.5, rounded to 128.
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

Image::Image(int width, int height, ImageFormat format) : format_(format) {
    // Leaves both sides at 0 even if only one was bad, so empty() and inside() agree with the
    // empty buffer.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    // Widened before multiplying, as the product may not fit an int.
    bytes_.assign(static_cast<size_t>(width) * height * bytes_per_pixel(), 0);
}

int Image::bytes_per_pixel() const {
    switch (format_) {
        case ImageFormat::RGBA8:
            return 4;
        case ImageFormat::R8:
            return 1;
        case ImageFormat::RGBAF:
            return 16;
    }
    return 4;
}

Color Image::get_pixel(int x, int y) const {
    if (!inside(x, y)) return Color(0, 0, 0, 0);
    const uint8_t* p = bytes_.data() + offset(x, y);
    switch (format_) {
        case ImageFormat::RGBA8:
            return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        case ImageFormat::R8:
            return Color(p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1.0f);
        case ImageFormat::RGBAF: {
            float f[4];
            std::memcpy(f, p, sizeof f);
            return Color(f[0], f[1], f[2], f[3]);
        }
    }
    return Color(0, 0, 0, 0);
}

void Image::set_pixel(int x, int y, const Color& c) {
    if (!inside(x, y)) return;
    uint8_t* p = bytes_.data() + offset(x, y);
    switch (format_) {
        case ImageFormat::RGBA8:
            p[0] = unit_to_byte(c.r);
            p[1] = unit_to_byte(c.g);
            p[2] = unit_to_byte(c.b);
            p[3] = unit_to_byte(c.a);
            break;
        case ImageFormat::R8:
            // Keeps red only; the other channels are dropped.
            p[0] = unit_to_byte(c.r);
            break;
        case ImageFormat::RGBAF: {
            const float f[4] = {c.r, c.g, c.b, c.a};
            std::memcpy(p, f, sizeof f);
            break;
        }
    }
}

void Image::fill(const Color& c) {
    if (empty()) return;
    // Converts the colour once, then repeats the first pixel's bytes.
    set_pixel(0, 0, c);
    const int bpp = bytes_per_pixel();
    for (size_t i = bpp; i < bytes_.size(); i += bpp) std::memcpy(bytes_.data() + i, bytes_.data(), bpp);
}

void Image::blit(const Image& src, int x, int y) {
    // The target area clipped to this image; subtracting x and y gives the source pixel. A source
    // 4 wide placed at x = -1 fills columns 0..2 from its columns 1..3.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width()), y1 = std::min(height_, y + src.height());
    for (int ty = y0; ty < y1; ++ty) {
        if (src.format() == format_) {
            // Without overlap the difference can be negative, which would turn into a huge size_t
            // length.
            if (x1 > x0)
                std::memcpy(bytes_.data() + offset(x0, ty), src.data() + src.offset(x0 - x, ty - y),
                            static_cast<size_t>(x1 - x0) * bytes_per_pixel());
            continue;
        }
        for (int tx = x0; tx < x1; ++tx) set_pixel(tx, ty, src.get_pixel(tx - x, ty - y));
    }
}

Image Image::converted(ImageFormat format) const {
    if (format == format_) return *this;
    Image out(width_, height_, format);
    // The formats differ here, so blit goes pixel by pixel and set_pixel does the clamping.
    out.blit(*this, 0, 0);
    return out;
}

}  // namespace eng
