/*
 * Keeps the points sorted by offset on insertion, so that sampling can binary-search the two
 * neighbours and blend between them.
 */
#include "engine/particles/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

Curve::Curve(std::initializer_list<CurvePoint> points) {
    for (const CurvePoint& p : points) add_point(p.offset, p.value);
}

void Curve::add_point(float offset, float value) {
    // An equal offset goes after those already there. Two points at 0.5 in mid-curve therefore
    // make a jump, and sampling exactly 0.5 gives the one added later.
    auto at = std::upper_bound(points_.begin(), points_.end(), offset,
                               [](float o, const CurvePoint& p) { return o < p.offset; });
    points_.insert(at, CurvePoint{offset, value});
}

float Curve::sample(float offset) const {
    if (points_.empty()) return 1.0f;
    if (std::isnan(offset) || offset <= points_.front().offset) return points_.front().value;
    if (offset >= points_.back().offset) return points_.back().value;
    auto hi = std::upper_bound(points_.begin(), points_.end(), offset,
                               [](float o, const CurvePoint& p) { return o < p.offset; });
    auto lo = hi - 1;
    const float span = hi->offset - lo->offset;
    const float t = span > 0.0f ? (offset - lo->offset) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * t;
}

}  // namespace eng
