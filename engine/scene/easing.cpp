/*
 * Computes eased progress from a single set of ease-in formulas. apply clamps the time, then
 * mirrors or halves it to build the other directions out of ease_in, which takes t as given.
 * Bounce alone is written the other way round, as an ease-out that ease_in mirrors.
 */
#include "engine/scene/easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng::easing {

namespace {

// Four arcs of one parabola; since n equals d * d, each meets 1 at its ends. The second is centred
// on 1.5 / d and dips to 0.75.
double bounce_out(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double ease_in(Trans trans, double t) {
    constexpr double pi = PI;
    switch (trans) {
        case Trans::Linear:
            return t;
        case Trans::Sine:
            return 1 - std::cos(t * pi / 2);
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Quart:
            return t * t * t * t;
        case Trans::Quint:
            return t * t * t * t * t;
        case Trans::Expo:
            // The power alone would leave about 0.001 at t = 0.
            return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        case Trans::Circ:
            return 1 - std::sqrt(std::max(0.0, 1 - t * t));
        case Trans::Elastic: {
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            const double period = 0.3;
            return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * pi / period);
        }
        case Trans::Back: {
            const double s = 1.70158;
            // Negative until t is about 0.63: t = 0.5 gives about -0.088.
            return t * t * ((s + 1) * t - s);
        }
        case Trans::Bounce:
            return 1 - bounce_out(1 - t);
    }
    return t;
}

double apply(Trans trans, Ease ease, double t) {
    if (!(t > 0)) t = 0;  // also catches NaN
    if (t > 1) t = 1;
    switch (ease) {
        case Ease::In:
            return ease_in(trans, t);
        case Ease::Out:
            return 1 - ease_in(trans, 1 - t);
        case Ease::InOut:
            // Quad at 0.25 gives 0.25 / 2 = 0.125, and at 0.75 gives 0.875.
            return t < 0.5 ? ease_in(trans, 2 * t) / 2 : 1 - ease_in(trans, 2 - 2 * t) / 2;
        case Ease::OutIn:
            return t < 0.5 ? (1 - ease_in(trans, 1 - 2 * t)) / 2 : 0.5 + ease_in(trans, 2 * t - 1) / 2;
    }
    return t;
}

}  // namespace eng::easing
