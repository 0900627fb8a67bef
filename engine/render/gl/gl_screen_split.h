// Splitting a draw's pixels by where decals can paint. A surface that a decal reaches pays for every decal
// slot at each of its pixels (a software rasteriser runs both sides of the slot's box test), yet a car's
// blob shadow covers a small part of the table top. So the surface is drawn in scissored pieces: those
// under a decal's box on screen with the slots, the rest with the variant that has none.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace eng::gl {

// Pixels [x0, x1) x [y0, y1) of a render target, y up as the scissor counts.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

struct SplitPiece {
    PixelRect rect;
    bool covered = false;  // inside the union of the cover rectangles
    bool operator==(const SplitPiece&) const = default;
};

// The pixels of a w x h target that the box `to_clip` (clip space from a unit cube centred on the origin)
// can cover, with a pixel of margin; the whole target when a corner lies behind the eye.
PixelRect screen_rect(const Mat4& to_clip, int w, int h);

// Cuts `area` into pieces each wholly inside or wholly outside the union of `cover`, every pixel of `area`
// in exactly one piece: horizontal bands between the cover rectangles' edges, neighbouring bands with the
// same runs merged.
void split_by_cover(const std::vector<PixelRect>& cover, const PixelRect& area, std::vector<SplitPiece>& out);

}  // namespace eng::gl
