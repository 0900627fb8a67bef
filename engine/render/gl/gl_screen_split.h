// Splitting a draw's pixels by where decals can paint and shadows can fall. A surface that a decal or the
// shadow map reaches pays for every decal slot and every shadow tap at each of its pixels (a software
// rasteriser runs both sides of a branch), yet a car's blob shadow and its shadow cover a small part of the
// table top. So the surface is drawn in scissored pieces, each with only what can reach its pixels.
#pragma once

#include <cstdint>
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

// A rectangle where something of the given kinds (bits) can reach.
struct CoverRect {
    PixelRect rect;
    uint32_t kinds = 1;
};

struct SplitPiece {
    PixelRect rect;
    uint32_t kinds = 0;  // the kinds of every cover rectangle that holds the piece
    bool operator==(const SplitPiece&) const = default;
};

// The pixels of a w x h target that the box `to_clip` (clip space from a unit cube centred on the origin)
// can cover, with a pixel of margin; the whole target when a corner lies behind the eye.
PixelRect screen_rect(const Mat4& to_clip, int w, int h);
// The same for any points (a pixel of margin); an empty rectangle for none.
PixelRect screen_rect(const std::vector<Vec3>& points, const Mat4& to_clip, int w, int h);

// The points bounding what is left of a box (corner k: bit 0 picks max x, bit 1 max y, bit 2 max z, in any
// space where it stays a parallelepiped) once cut to the axis-aligned region [lo, hi] of that space: its
// faces clipped to the region. None when nothing is left.
void clip_box(const Vec3 (&corners)[8], const Vec3& lo, const Vec3& hi, std::vector<Vec3>& out);

// Cuts `area` into pieces over each of which the same kinds of cover hold, every pixel of `area` in exactly
// one piece: horizontal bands between the cover rectangles' edges, runs of the same kinds along each band,
// neighbouring bands with the same runs merged.
void split_by_cover(const std::vector<CoverRect>& cover, const PixelRect& area, std::vector<SplitPiece>& out);

}  // namespace eng::gl
