// A picture held in memory: rows top to bottom, tightly packed. The renderer uploads it as a texture;
// generators (noise, gradients, checkers) and the PNG/JPEG loader produce it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"

namespace eng {

enum class ImageFormat {
    RGBA8,  // 4 bytes a pixel, sRGB colour
    R8,     // 1 byte a pixel (masks, coverage); reads back as grey
    RGBAF,  // 4 floats a pixel, unclamped (HDR data)
};

class Image {
  public:
    Image() = default;
    // Filled with transparent black. Sizes below 1 give an empty image.
    Image(int width, int height, ImageFormat format = ImageFormat::RGBA8);

    int width() const { return width_; }
    int height() const { return height_; }
    ImageFormat format() const { return format_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int channels() const { return format_ == ImageFormat::R8 ? 1 : 4; }
    int bytes_per_pixel() const;

    // Raw pixel bytes (floats for RGBAF), width * height * bytes_per_pixel long.
    const uint8_t* data() const { return bytes_.data(); }
    uint8_t* data() { return bytes_.data(); }
    size_t byte_size() const { return bytes_.size(); }

    // Out-of-range coordinates read transparent black and are ignored when written, so callers never
    // corrupt memory with a stray index. 8-bit formats clamp to 0..1 and round to the nearest step.
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const Color& c);
    void fill(const Color& c);
    // Copies src's pixels with src's top-left at (x, y), clipped to both images; formats may differ.
    void blit(const Image& src, int x, int y);
    Image converted(ImageFormat format) const;

    bool operator==(const Image&) const = default;

  private:
    size_t offset(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * bytes_per_pixel(); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    ImageFormat format_ = ImageFormat::RGBA8;
    std::vector<uint8_t> bytes_;
};

// 0..1 to a byte, clamped and rounded (the inverse of byte / 255).
uint8_t unit_to_byte(float v);

}  // namespace eng
