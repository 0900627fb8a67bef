/*
 * Answers what a sound event needs to know (its table entry, alias and volume) and makes sounds
 * from code. synth_sound holds one recipe per key: mostly a list of Notes that mix renders one by
 * one through eng::Synth, adds up at their start times and brings below full scale. arpeggio and
 * looped are shorthands over mix for runs of notes and for the car loops. Seeds are fixed per
 * recipe, so a key makes the same request to the synth each time.
 */
#include "game/core/sound_table.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/audio/synth.h"

namespace pf {

// A key outside the table gives nullopt, which makes SoundPlayer::play drop the event.
std::optional<SoundInfo> sound_info(std::string_view key) {
    for (const SoundInfo& s : SOUNDS)
        if (s.key == key) return s;
    return std::nullopt;
}

// A name that is no alias comes back as it is, so the result may point into the caller's own text
// and must not outlive it.
std::string_view resolve_sound(std::string_view name) {
    for (const SoundAlias& a : ALIASES)
        if (a.name == name) return a.sound;
    return name;
}

double engine_base_pitch(std::string_view car_id) {
    struct Pitch {
        std::string_view id;
        double pitch;
    };
    static constexpr Pitch PITCHES[] = {
        {"rally", 1.12},     {"pickup", 0.9},   {"buggy", 1.28},  {"van", 0.8},        {"monster", 0.72},
        {"schoolbus", 0.68}, {"icecream", 1.0}, {"tractor", 0.6}, {"firetruck", 0.74}, {"taxi", 1.05}};
    for (const Pitch& p : PITCHES)
        if (p.id == car_id) return p.pitch;
    // A car without an entry runs at the loop's own pitch.
    return 1.0;
}

// Strength 1 gives a factor of 1 and so base_db itself; 0 gives 0.35, about 9.1 dB less. The clamp
// holds the change between about -14 and +2.9 dB and keeps the logarithm away from zero.
double event_volume_db(double base_db, double strength) {
    return base_db + 20.0 * std::log10(std::clamp(0.35 + 0.65 * strength, 0.2, 1.4));
}

// ---------------- sounds made in code ----------------

namespace {

using Wave = eng::SynthSpec::Wave;

// One voice of a made sound: a synth note starting `at` seconds in.
struct Note {
    // Recipes fill these fields by position, so their order must not change; a row may stop early
    // and leave the rest at the defaults, as {S, 150, 55, 0.16, 0, 0.8} does after volume.
    Wave wave;
    double freq;
    double freq_end;
    double duration;
    double at = 0.0;
    double volume = 0.5;
    double attack = 0.005;
    double release = 0.06;
    double sustain = 0.7;
    double decay = 0.05;
};

eng::AudioStreamPtr mix(const std::vector<Note>& notes, uint32_t seed) {
    constexpr int RATE = 22050;  // plenty for effects, half the memory
    double length = 0.0;
    // The latest note end sets the length: 0.5 s gives 11025 + 1 samples.
    for (const Note& n : notes) length = std::max(length, n.at + n.duration);
    std::vector<double> sum(size_t(length * RATE) + 1, 0.0);
    for (const Note& n : notes) {
        eng::SynthSpec spec;
        spec.wave = n.wave;
        spec.frequency = n.freq;
        spec.frequency_end = n.freq_end;
        spec.duration = n.duration;
        spec.attack = n.attack;
        spec.decay = n.decay;
        spec.sustain = n.sustain;
        spec.release = n.release;
        spec.volume = n.volume;
        // Each note takes the next seed, so two noise notes in one sound do not share one.
        spec.seed = seed++;
        spec.sample_rate = RATE;
        eng::AudioStreamPtr part = eng::Synth::render(spec);
        const size_t start = size_t(n.at * RATE);
        for (size_t i = 0; i < part->samples.size() && start + i < sum.size(); ++i)
            sum[start + i] += part->samples[i] / 32767.0;
    }
    // Voices that peak together would clip: the whole sound is scaled down to stay under full scale.
    double peak = 0.0;
    for (double v : sum) peak = std::max(peak, std::fabs(v));
    // Only loud sums change: a peak of 1.8 gives a gain of 0.5, a peak of 0.7 stays as it is.
    const double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    auto out = std::make_shared<eng::AudioStream>();
    out->sample_rate = RATE;
    out->channels = 1;
    out->samples.resize(sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        out->samples[i] = int16_t(std::lround(std::clamp(sum[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

// A rising or falling run of short notes (chimes, fanfares).
eng::AudioStreamPtr arpeggio(std::initializer_list<double> freqs, double step, double note_len, Wave wave,
                             double volume, uint32_t seed) {
    std::vector<Note> notes;
    double at = 0.0;
    for (double f : freqs) {
        // Notes overlap when note_len exceeds step: with 0.14 and 0.07 each one still sounds while
        // the next begins. The release takes 60% of the note.
        notes.push_back({wave, f, -1, note_len, at, volume, 0.004, note_len * 0.6, 0.5, 0.08});
        at += step;
    }
    return mix(notes, seed);
}

// Whole cycles over the loop's length, no envelope: the end meets the start without a click.
eng::AudioStreamPtr looped(const std::vector<Note>& notes, uint32_t seed) {
    auto base = mix(notes, seed);
    // Loop points go on a copy, leaving the stream from mix as it was.
    auto out = std::make_shared<eng::AudioStream>(*base);
    out->loop = true;
    out->loop_begin = 0;
    out->loop_end = out->frame_count();
    return out;
}

}  // namespace

// Rows read wave, start and end frequency, duration, start time, volume, attack, release, sustain,
// decay. Release comes before sustain and decay here, so mind the order when adding one.
eng::AudioStreamPtr synth_sound(std::string_view key) {
    const Wave S = Wave::Sine, Q = Wave::Square, T = Wave::Triangle, W = Wave::Saw, N = Wave::Noise;
    if (key == "hit") return mix({{N, 0, -1, 0.09, 0, 0.35, 0.002, 0.07}, {S, 150, 55, 0.16, 0, 0.8}}, 11);
    if (key == "hit_heavy")
        return mix({{N, 0, -1, 0.2, 0, 0.45, 0.002, 0.16}, {S, 110, 35, 0.34, 0, 0.9, 0.003, 0.2}}, 12);
    if (key == "fall") return mix({{T, 620, 140, 0.65, 0, 0.55, 0.01, 0.2}}, 13);
    if (key == "pocket")
        return mix({{S, 420, 90, 0.38, 0, 0.7, 0.005, 0.1}, {N, 0, -1, 0.08, 0.3, 0.25}}, 14);
    if (key == "boost")
        return mix({{N, 0, -1, 0.55, 0, 0.4, 0.12, 0.3, 0.8}, {W, 180, 420, 0.45, 0, 0.12, 0.05, 0.25}}, 15);
    if (key == "powerup") return arpeggio({660, 880, 1320}, 0.07, 0.14, T, 0.45, 16);
    if (key == "countdown") return mix({{S, 660, -1, 0.2, 0, 0.6, 0.004, 0.08}}, 17);
    if (key == "go") return mix({{Q, 880, -1, 0.42, 0, 0.25, 0.004, 0.2}, {S, 1320, -1, 0.42, 0, 0.35}}, 18);
    if (key == "round_win") return arpeggio({523, 659, 784, 1047}, 0.09, 0.22, T, 0.45, 19);
    if (key == "match_win") return arpeggio({523, 659, 784, 1047, 1319, 1568}, 0.11, 0.4, T, 0.45, 20);
    if (key == "ball_hit")
        return mix({{S, 950, 650, 0.07, 0, 0.6, 0.001, 0.05}, {N, 0, -1, 0.03, 0, 0.2}}, 21);
    if (key == "debris")
        return mix({{N, 0, -1, 0.12, 0, 0.35, 0.001, 0.1}, {T, 300, 180, 0.08, 0.04, 0.2}}, 22);
    if (key == "unlock") return arpeggio({988, 1319, 1976}, 0.08, 0.3, S, 0.45, 23);
    if (key == "garage_paint") return mix({{N, 0, -1, 0.35, 0, 0.22, 0.05, 0.15}}, 24);
    // Two saws start 6 Hz apart and cross over on the way, so the beat between them slows down and
    // picks up again.
    if (key == "wasp")
        return mix({{W, 230, 250, 0.5, 0, 0.18, 0.05, 0.15}, {W, 236, 244, 0.5, 0, 0.14, 0.05, 0.15}}, 25);
    if (key == "wind") return mix({{N, 0, -1, 1.2, 0, 0.3, 0.45, 0.5, 0.9}}, 26);
    if (key == "nut_roll")
        return mix({{T, 170, 150, 0.45, 0, 0.35, 0.03, 0.15}, {N, 0, -1, 0.45, 0, 0.08, 0.03, 0.15}}, 27);
    if (key == "vise") return mix({{Q, 110, 70, 0.3, 0, 0.22, 0.003, 0.1}, {N, 0, -1, 0.1, 0, 0.3}}, 28);
    if (key == "balloon_pop") return mix({{N, 0, -1, 0.06, 0, 0.7, 0.001, 0.05}}, 29);
    if (key == "cream_splat")
        return mix({{N, 0, -1, 0.16, 0, 0.4, 0.004, 0.12}, {S, 220, 90, 0.16, 0, 0.5}}, 30);
    // The second tone enters at 0.18 s, just before the first ends at 0.2 s; the noise sets the
    // length with 0.1 + 0.9 = 1 s.
    if (key == "goal")
        return mix({{Q, 523, -1, 0.2, 0, 0.2},
                    {Q, 784, -1, 0.45, 0.18, 0.2, 0.004, 0.2},
                    {N, 0, -1, 0.9, 0.1, 0.15, 0.2, 0.4}},
                   31);
    // The second blast begins 0.04 s after the first one ends, so the two are heard apart.
    if (key == "whistle")
        return mix({{S, 2100, -1, 0.22, 0, 0.4, 0.01, 0.03}, {S, 2050, -1, 0.4, 0.26, 0.4, 0.01, 0.1}}, 32);
    if (key == "bomb_tick") return mix({{Q, 1500, -1, 0.03, 0, 0.3, 0.001, 0.02}}, 33);
    if (key == "bomb_explode")
        return mix({{N, 0, -1, 0.8, 0, 0.6, 0.002, 0.6, 0.6}, {S, 85, 30, 0.7, 0, 0.9, 0.002, 0.4}}, 34);
    if (key == "bomb_pass") return mix({{W, 400, 820, 0.16, 0, 0.3, 0.004, 0.06}}, 35);
    if (key == "checkpoint") return mix({{S, 1047, -1, 0.14, 0, 0.5}, {S, 1568, -1, 0.14, 0.06, 0.3}}, 36);
    if (key == "lap") return arpeggio({784, 1047, 1319}, 0.08, 0.2, T, 0.45, 37);
    if (key == "horn")
        return mix({{Q, 370, -1, 0.36, 0, 0.2, 0.01, 0.06}, {Q, 440, -1, 0.36, 0, 0.2, 0.01, 0.06}}, 38);
    if (key == "emote") return mix({{S, 900, 1350, 0.16, 0, 0.6, 0.005, 0.05}}, 39);
    if (key == "slowmo")
        return mix({{S, 420, 110, 0.85, 0, 0.5, 0.02, 0.3}, {N, 0, -1, 0.6, 0, 0.06, 0.2, 0.3}}, 40);
    if (key == "achievement") return arpeggio({784, 988, 1175, 1568}, 0.08, 0.3, T, 0.45, 41);
    if (key == "daily_done") return arpeggio({659, 988, 1319, 1760}, 0.1, 0.32, S, 0.45, 42);
    if (key == "splash") return mix({{N, 0, -1, 0.32, 0, 0.45, 0.015, 0.22, 0.5}}, 43);
    if (key == "bubble") return mix({{S, 380, 950, 0.09, 0, 0.5, 0.004, 0.04}}, 44);
    if (key == "jingle_bells") return arpeggio({1319, 1568, 1319, 1760}, 0.12, 0.25, T, 0.35, 45);
    if (key == "ice_slide") return mix({{N, 0, -1, 0.45, 0, 0.2, 0.05, 0.25, 0.8}}, 46);
    // Both saws fall by 22 Hz and stay 3 Hz apart, which gives an even beat, unlike the one of
    // "wasp".
    if (key == "carousel_creak")
        return mix({{W, 150, 128, 0.6, 0, 0.15, 0.05, 0.25}, {W, 153, 131, 0.6, 0, 0.1, 0.05, 0.25}}, 47);
    // A soft tick: a short falling sine with a breath of noise, quiet enough for every focus change.
    if (key == UI_CLICK)
        return mix({{S, 1700, 1100, 0.03, 0, 0.45, 0.001, 0.024}, {N, 0, -1, 0.008, 0, 0.08, 0.001, 0.006}},
                   50);
    // The loops: one second of whole cycles with no fade, so the end joins the start.
    if (key == ENGINE_LOOP)
        return looped({{W, 80, -1, 1.0, 0, 0.28, 0, 0, 1, 0},
                       {Q, 40, -1, 1.0, 0, 0.12, 0, 0, 1, 0},
                       {S, 160, -1, 1.0, 0, 0.2, 0, 0, 1, 0}},
                      48);
    if (key == SKID_LOOP) return looped({{N, 0, -1, 1.0, 0, 0.35, 0, 0, 1, 0}}, 49);
    // A null here leaves the key without a stream in SoundPlayer.
    return nullptr;
}

}  // namespace pf
