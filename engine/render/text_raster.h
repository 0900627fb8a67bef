// Rasterises a line of text with an outline into RGBA8 for 3D labels (FreeType, font found by fontconfig).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace eng {

struct TextRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
    bool empty() const { return width <= 0 || height <= 0; }
};

// Empty when no font can be found or the text has no visible glyphs. Invalid UTF-8 bytes are skipped.
TextRaster rasterize_text(const std::string& utf8, int font_size, const Color& fill, int outline_size,
                          const Color& outline_color, const std::string& font_name = "DejaVu Sans:bold");

}  // namespace eng
