// Easing curves for tweens: t in [0, 1] maps to progress (0 at 0, 1 at 1; back and elastic overshoot).
#pragma once

namespace eng {

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Ease { In, Out, InOut, OutIn };

namespace easing {

double ease_in(Trans trans, double t);
// Applies the curve with the given direction; t is clamped to [0, 1].
double apply(Trans trans, Ease ease, double t);

}  // namespace easing
}  // namespace eng
