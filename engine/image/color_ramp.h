// Colours at offsets 0..1, blended linearly between neighbours: the stops of gradient textures and the
// colour-over-life of particles.
#pragma once

#include <vector>

#include "engine/core/color.h"

namespace eng {

struct ColorStop {
    float offset = 0.0f;
    Color color;
};

class ColorRamp {
  public:
    ColorRamp() = default;
    // Stops may come in any order; they are kept sorted by offset (equal offsets keep their given order,
    // which makes a hard edge).
    ColorRamp(std::initializer_list<ColorStop> stops);
    explicit ColorRamp(std::vector<ColorStop> stops);

    void add_stop(float offset, const Color& color);
    const std::vector<ColorStop>& stops() const { return stops_; }
    bool empty() const { return stops_.empty(); }

    // Before the first stop: its colour; after the last: the last colour; no stops: white.
    Color sample(float offset) const;

  private:
    std::vector<ColorStop> stops_;
};

}  // namespace eng
