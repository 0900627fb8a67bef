// Reading PNG and JPEG pictures into Images and writing Images as PNG. Nothing throws: a missing or broken
// file gives an empty Image (callers fall back to a plain colour), a failed write returns false.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace eng {

// Pictures larger than this on either side are refused rather than decoded (memory guard).
constexpr int MAX_IMAGE_SIDE = 16384;

// Decodes PNG or JPEG (anything stb_image reads) as RGBA8; grey-only files also come out as RGBA8.
Image load_image(const std::string& path);
Image load_image_from_memory(std::span<const uint8_t> bytes);

// RGBA8 and R8 are written as they are; RGBAF is clamped to 0..1 first.
std::vector<uint8_t> encode_png(const Image& image);
bool save_png(const Image& image, const std::string& path);

}  // namespace eng
