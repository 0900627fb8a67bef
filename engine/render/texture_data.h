// Pixels handed to the renderer to make a texture: a borrowed, tightly packed view, rows top to bottom.
#pragma once

#include <cstdint>

namespace eng {

enum class TextureFilter { Linear, Nearest };

struct TexturePixels {
    int width = 0;
    int height = 0;
    int channels = 4;  // 4 = RGBA8 (sRGB colour), 1 = R8 coverage (font atlases, masks)
    const uint8_t* data = nullptr;

    bool valid() const {
        return width > 0 && height > 0 && (channels == 1 || channels == 4) && data != nullptr;
    }
};

struct TextureOptions {
    TextureFilter filter = TextureFilter::Linear;
    bool repeat = false;
    bool mipmaps = false;
};

}  // namespace eng
