#include "engine/render/gl/gl_screen_split.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

PixelRect screen_rect(const Mat4& to_clip, int w, int h) {
    PixelRect whole{0, 0, w, h};
    float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
    for (int k = 0; k < 8; ++k) {
        Vec4 c = to_clip * Vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1.0f);
        // Behind (or at) the eye the projection folds over: nothing can be said of the box's extent.
        if (!(c.w > 1e-4f)) return whole;
        float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w);
        float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(h);
        lo_x = std::min(lo_x, x);
        lo_y = std::min(lo_y, y);
        hi_x = std::max(hi_x, x);
        hi_y = std::max(hi_y, y);
    }
    auto clamp_to = [](float v, int n) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(n)));
    };
    return {clamp_to(std::floor(lo_x) - 1.0f, w), clamp_to(std::floor(lo_y) - 1.0f, h),
            clamp_to(std::ceil(hi_x) + 1.0f, w), clamp_to(std::ceil(hi_y) + 1.0f, h)};
}

void split_by_cover(const std::vector<PixelRect>& cover, const PixelRect& area,
                    std::vector<SplitPiece>& out) {
    out.clear();
    if (area.empty()) return;
    std::vector<PixelRect> in;
    for (const PixelRect& c : cover) {
        PixelRect r{std::max(c.x0, area.x0), std::max(c.y0, area.y0), std::min(c.x1, area.x1),
                    std::min(c.y1, area.y1)};
        if (!r.empty()) in.push_back(r);
    }
    std::vector<int> ys{area.y0, area.y1};
    for (const PixelRect& r : in) {
        ys.push_back(r.y0);
        ys.push_back(r.y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<std::pair<int, int>> spans;
    std::vector<SplitPiece> band, prev;
    size_t prev_start = 0;
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        spans.clear();
        for (const PixelRect& r : in)
            if (r.y0 <= y0 && r.y1 >= y1) spans.emplace_back(r.x0, r.x1);
        std::sort(spans.begin(), spans.end());
        band.clear();
        int x = area.x0;
        for (size_t i = 0; i < spans.size();) {
            int s0 = spans[i].first, s1 = spans[i].second;
            // Overlapping and touching spans make one covered run.
            for (++i; i < spans.size() && spans[i].first <= s1; ++i) s1 = std::max(s1, spans[i].second);
            if (s0 > x) band.push_back({{x, y0, s0, y1}, false});
            band.push_back({{s0, y0, s1, y1}, true});
            x = s1;
        }
        if (x < area.x1) band.push_back({{x, y0, area.x1, y1}, false});
        auto same_runs = [&] {
            if (band.size() != prev.size()) return false;
            for (size_t i = 0; i < band.size(); ++i)
                if (band[i].covered != prev[i].covered || band[i].rect.x0 != prev[i].rect.x0 ||
                    band[i].rect.x1 != prev[i].rect.x1)
                    return false;
            return true;
        };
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
