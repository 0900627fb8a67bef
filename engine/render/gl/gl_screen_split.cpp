/*
 * Turns shapes into pixel rectangles and cuts a pixel area into disjoint pieces labelled with the
 * bits of the covers over them. clip_box yields points in the form screen_rect projects, and
 * screen_rect yields rectangles in the form split_by_cover takes for its covers and its area.
 * Nothing is kept between calls except one constant cube, and both functions that fill `out` clear
 * it first, so a caller can reuse the vector.
 */
#include "engine/render/gl/gl_screen_split.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

PixelRect screen_rect(const std::vector<Vec3>& points, const Mat4& to_clip, int w, int h) {
    PixelRect whole{0, 0, w, h};
    if (points.empty()) return {};
    float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
    for (const Vec3& p : points) {
        // The test on w is written as a negation so that a NaN, which fails every comparison, also
        // returns the whole target.
        Vec4 c = to_clip * Vec4(p, 1.0f);
        // Behind (or at) the eye the projection folds over: nothing can be said of the extent.
        if (!(c.w > 1e-4f)) return whole;
        // The divide gives -1..1, mapped here to 0..w: c.x / c.w = 0.5 on a target 800 wide lands
        // at 0.75 * 800 = 600.
        float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w);
        float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(h);
        lo_x = std::min(lo_x, x);
        lo_y = std::min(lo_y, y);
        hi_x = std::max(hi_x, x);
        hi_y = std::max(hi_y, y);
    }
    // Clamping comes before the cast, because converting a float beyond the range of int is
    // undefined.
    auto clamp_to = [](float v, int n) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(n)));
    };
    // An extent of 10.3 to 20.2 becomes [9, 22). A shape wholly to the left has both x edges
    // clamped to 0, which makes the rectangle empty.
    return {clamp_to(std::floor(lo_x) - 1.0f, w), clamp_to(std::floor(lo_y) - 1.0f, h),
            clamp_to(std::ceil(hi_x) + 1.0f, w), clamp_to(std::ceil(hi_y) + 1.0f, h)};
}

PixelRect screen_rect(const Mat4& to_clip, int w, int h) {
    static const std::vector<Vec3> cube = [] {
        std::vector<Vec3> c;
        for (int k = 0; k < 8; ++k)
            c.emplace_back((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
        return c;
    }();
    return screen_rect(cube, to_clip, w, h);
}

void clip_box(const Vec3 (&corners)[8], const Vec3& lo, const Vec3& hi, std::vector<Vec3>& out) {
    out.clear();
    std::vector<Vec3> poly, next;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // The face's corners in turn around it.
            int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3), base = side << axis;
            // For axis 0 and side 1 this takes corners 1, 3, 7, 5, the max x face. Going round the
            // edge matters, since the clipping below joins consecutive points.
            poly = {corners[base], corners[base | u], corners[base | u | v], corners[base | v]};
            for (int plane = 0; plane < 6 && !poly.empty(); ++plane) {
                int i = plane / 2;
                bool upper = plane % 2 == 1;
                float limit = upper ? hi[i] : lo[i];
                auto inside = [&](const Vec3& p) { return upper ? p[i] <= limit : p[i] >= limit; };
                next.clear();
                for (size_t k = 0; k < poly.size(); ++k) {
                    const Vec3& a = poly[k];
                    const Vec3& b = poly[(k + 1) % poly.size()];
                    if (inside(a)) next.push_back(a);
                    if (inside(a) != inside(b)) {
                        // The two ends lie on different sides of the limit, so b[i] - a[i] cannot
                        // be zero. From 1 to 3 with limit 2.5, t is 0.75.
                        float t = (limit - a[i]) / (b[i] - a[i]);
                        next.push_back(a + (b - a) * t);
                    }
                }
                poly.swap(next);
            }
            out.insert(out.end(), poly.begin(), poly.end());
        }
}

void split_by_cover(const std::vector<CoverRect>& cover, const PixelRect& area,
                    std::vector<SplitPiece>& out) {
    out.clear();
    if (area.empty()) return;
    std::vector<CoverRect> in;
    for (const CoverRect& c : cover) {
        PixelRect r{std::max(c.rect.x0, area.x0), std::max(c.rect.y0, area.y0), std::min(c.rect.x1, area.x1),
                    std::min(c.rect.y1, area.y1)};
        if (!r.empty() && c.kinds != 0) in.push_back({r, c.kinds});
    }
    std::vector<int> ys{area.y0, area.y1};
    for (const CoverRect& c : in) {
        ys.push_back(c.rect.y0);
        ys.push_back(c.rect.y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<const CoverRect*> spans;
    std::vector<int> xs;
    std::vector<SplitPiece> band, prev;
    size_t prev_start = 0;
    // Every cover edge is a cut, so a cover spans a band fully or not at all. An area of 10 x 10
    // with one cover at [2, 5) x [3, 6) gives bands 0-3, 3-6 and 6-10 and five pieces: one, three
    // and one.
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        spans.clear();
        xs.assign({area.x0, area.x1});
        for (const CoverRect& c : in)
            if (c.rect.y0 <= y0 && c.rect.y1 >= y1) {
                spans.push_back(&c);
                xs.push_back(c.rect.x0);
                xs.push_back(c.rect.x1);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        band.clear();
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            uint32_t kinds = 0;
            for (const CoverRect* c : spans)
                if (c->rect.x0 <= xs[k] && c->rect.x1 >= xs[k + 1]) kinds |= c->kinds;
            // Neighbouring runs of the same kinds make one piece.
            if (!band.empty() && band.back().kinds == kinds)
                band.back().rect.x1 = xs[k + 1];
            else
                band.push_back({{xs[k], y0, xs[k + 1], y1}, kinds});
        }
        auto same_runs = [&] {
            if (band.size() != prev.size()) return false;
            for (size_t i = 0; i < band.size(); ++i)
                if (band[i].kinds != prev[i].kinds || band[i].rect.x0 != prev[i].rect.x0 ||
                    band[i].rect.x1 != prev[i].rect.x1)
                    return false;
            return true;
        };
        // The runs match the last band written, whose pieces start at prev_start in `out`, so
        // those grow upwards instead of new ones being added.
        if (b > 0 && same_runs()) {
            for (size_t i = 0; i < band.size(); ++i) out[prev_start + i].rect.y1 = y1;
            continue;
        }
        prev_start = out.size();
        out.insert(out.end(), band.begin(), band.end());
        prev = band;
    }
}

}  // namespace eng::gl
