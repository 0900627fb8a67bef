/*
 * Renders a SynthSpec into a mono 16-bit stream, one frame at a time. Each frame takes a wave
 * value from the running phase or the noise generator, scales it by the volume and the envelope at
 * that time, and rounds it to an integer. Both functions clamp the duration alike, so the envelope
 * reaches its end with the buffer.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/math.h"

namespace eng {

double Synth::envelope(const SynthSpec& s, double t) {
    const double dur = std::clamp(s.duration, 0.0, 10.0);
    if (t < 0.0 || t >= dur) return 0.0;
    const double a = std::max(0.0, s.attack), d = std::max(0.0, s.decay), r = std::clamp(s.release, 0.0, dur);
    const double sus = std::clamp(s.sustain, 0.0, 1.0);
    double level;
    if (t < a) {
        // Never divides by zero: with no attack, t < a cannot hold.
        level = t / a;
    } else if (t < a + d) {
        level = 1.0 - (1.0 - sus) * (t - a) / d;
    } else {
        level = sus;
    }
    const double release_start = dur - r;
    // The release scales the current level, so it also fades a sound still in attack or decay.
    // With the default spec it starts at 0.12 s, and at 0.16 s the level is 0.7 * 0.04 / 0.08 =
    // 0.35.
    if (t > release_start && r > 0.0) level *= (dur - t) / r;
    return std::clamp(level, 0.0, 1.0);
}

AudioStreamPtr Synth::render(const SynthSpec& s) {
    auto out = std::make_shared<AudioStream>();
    out->sample_rate = std::clamp(s.sample_rate, 8000, 192000);
    out->channels = 1;
    const double dur = std::clamp(s.duration, 0.0, 10.0);
    const int64_t frames = int64_t(dur * out->sample_rate);
    out->samples.resize(size_t(frames));
    const double f0 = std::max(0.0, s.frequency);
    const double f1 = s.frequency_end < 0.0 ? f0 : s.frequency_end;
    const double vol = std::clamp(s.volume, 0.0, 1.0);
    // Xorshift never leaves state 0, so seed 0 becomes 1.
    uint32_t rng = s.seed ? s.seed : 1;
    double phase = 0.0;  // in cycles, so a sweep stays continuous
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / out->sample_rate;
        // Dividing by frames - 1 makes the last frame land exactly on f1; a single frame stays at
        // f0.
        const double f = f0 + (f1 - f0) * (frames > 1 ? double(i) / double(frames - 1) : 0.0);
        double v = 0.0;
        const double p = phase - std::floor(phase);
        switch (s.wave) {
            case SynthSpec::Wave::Sine:
                v = std::sin(TAU * p);
                break;
            case SynthSpec::Wave::Square:
                v = p < 0.5 ? 1.0 : -1.0;
                break;
            case SynthSpec::Wave::Triangle:
                v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
                break;
            case SynthSpec::Wave::Saw:
                v = 2.0 * p - 1.0;
                break;
            case SynthSpec::Wave::Noise:
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                v = double(rng) / 2147483647.5 - 1.0;
                break;
        }
        phase += f / out->sample_rate;
        v *= vol * envelope(s, t);
        out->samples[size_t(i)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

}  // namespace eng
