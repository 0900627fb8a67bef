// Sounds made in code, so the game has its effects without any sound file.
#pragma once

#include <cstdint>

#include "engine/audio/audio_stream.h"

namespace eng {

struct SynthSpec {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    double frequency = 440.0;     // start pitch in Hz (ignored for noise)
    double frequency_end = -1.0;  // pitch at the end (a sweep); below 0: same as the start
    double duration = 0.2;        // seconds, clamped to 0..10
    double attack = 0.005;        // seconds to full level
    double decay = 0.05;          // seconds from full level down to sustain
    double sustain = 0.7;         // level 0..1 held until the release
    double release = 0.08;        // seconds of fade at the end (inside the duration)
    double volume = 0.8;          // peak level 0..1
    uint32_t seed = 1;            // noise is repeatable for a given seed
    int sample_rate = 44100;
};

class Synth {
  public:
    static AudioStreamPtr render(const SynthSpec& spec);
    // Envelope level 0..1 at time t of a sound of the given spec (exposed for tests).
    static double envelope(const SynthSpec& spec, double t);
};

}  // namespace eng
