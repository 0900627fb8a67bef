/*
 * Converts decibels to linear gain and back, for example -20 dB to 0.1, giving finite results for
 * NaN and infinity.
 */
#include "engine/audio/audio_bus.h"

#include <algorithm>
#include <cmath>

namespace eng {

float db_to_linear(float db) {
    if (!std::isfinite(db)) return db > 0 ? 1e4f : 0.0f;
    if (db <= -80.0f) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float gain) {
    if (!(gain > 0.0f)) return -80.0f;
    return std::max(-80.0f, 20.0f * std::log10(gain));
}

}  // namespace eng
