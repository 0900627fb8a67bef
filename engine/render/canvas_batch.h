// Triangles the 2D layers hand to the renderer each frame, in window pixels (origin top-left, y down).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

// A renderer-owned texture; 0 means "plain white", so untextured triangles need no texture at all.
using TextureId = uint32_t;

struct CanvasVertex {
    Vec2 pos;     // pixels
    Vec2 uv;      // 0..1 across the texture
    Color color;  // straight (not premultiplied) alpha, multiplied with the texel
};

// Pixel rectangle outside which nothing of the batch is drawn.
struct CanvasScissor {
    int x = 0, y = 0, width = 0, height = 0;
};

// One draw: triangles (3 indices each) sharing one texture. Blending is straight alpha
// (src_alpha, one_minus_src_alpha). A single-channel texture is read as coverage: white with that alpha.
struct CanvasBatch {
    TextureId texture = 0;
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::optional<CanvasScissor> scissor;
    // Applied to every vertex position before drawing (scale, rotation, offset of a whole layer).
    Mat3 transform{1.0f};
};

}  // namespace eng
