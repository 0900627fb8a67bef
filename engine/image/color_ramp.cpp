/*
 * Keeps colour stops sorted by offset and blends the two that enclose a requested offset. The
 * constructors and add_stop keep the order that sample's binary search needs.
 */
#include "engine/image/color_ramp.h"

#include <algorithm>
#include <cmath>

namespace eng {

ColorRamp::ColorRamp(std::initializer_list<ColorStop> stops) : ColorRamp(std::vector<ColorStop>(stops)) {}

ColorRamp::ColorRamp(std::vector<ColorStop> stops) : stops_(std::move(stops)) {
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
}

void ColorRamp::add_stop(float offset, const Color& color) {
    auto at = std::upper_bound(stops_.begin(), stops_.end(), offset,
                               [](float o, const ColorStop& s) { return o < s.offset; });
    stops_.insert(at, ColorStop{offset, color});
}

Color ColorRamp::sample(float offset) const {
    if (stops_.empty()) return Color(1, 1, 1, 1);
    // NaN has to leave here: it compares false with every stop, so upper_bound would return end().
    if (std::isnan(offset) || offset <= stops_.front().offset) return stops_.front().color;
    if (offset >= stops_.back().offset) return stops_.back().color;
    auto hi = std::upper_bound(stops_.begin(), stops_.end(), offset,
                               [](float o, const ColorStop& s) { return o < s.offset; });
    // The offset now lies inside the range, so hi has a predecessor. Stops at 0.2 and 0.6 give 0.3
    // a t of 0.25.
    auto lo = hi - 1;
    const float span = hi->offset - lo->offset;
    const float t = span > 0.0f ? (offset - lo->offset) / span : 1.0f;
    return lo->color.lerp(hi->color, t);
}

}  // namespace eng
