// A value over 0..1 given by points and joined by straight lines (particle size over life). With no
// points it is 1 everywhere; before the first point and after the last it holds their values.
#pragma once

#include <initializer_list>
#include <vector>

namespace eng {

struct CurvePoint {
    float offset = 0.0f;
    float value = 1.0f;
};

class Curve {
  public:
    Curve() = default;
    Curve(std::initializer_list<CurvePoint> points);

    void add_point(float offset, float value);
    const std::vector<CurvePoint>& points() const { return points_; }
    bool empty() const { return points_.empty(); }
    float sample(float offset) const;

    // From `from` at 0 to `to` at 1.
    static Curve linear(float from, float to) { return Curve{{0.0f, from}, {1.0f, to}}; }

  private:
    std::vector<CurvePoint> points_;
};

}  // namespace eng
