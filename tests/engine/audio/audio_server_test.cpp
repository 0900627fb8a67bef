/*
 * Checks the audio server on its own, without scene nodes. Most tests use the Null backend, where
 * update() moves a plain clock, and read back gains, pans and positions. The Loopback tests render
 * the mix into memory and measure the samples, and skip when OpenAL has no loopback. One test runs
 * on a real output, where mixing does not follow update(). Sounds come from tone(), and a voice is
 * handled by the id that play() returns, with 0 for no voice.
 */
#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "tests/shared/case_names.h"

namespace eng {
namespace {

// With no ramps and full sustain the level stays flat, so a measured change of level comes from
// the server and not from the sound itself.
AudioStreamPtr tone(double seconds, double freq = 440.0) {
    SynthSpec s;
    s.duration = seconds;
    s.frequency = freq;
    s.attack = 0.0;
    s.decay = 0.0;
    s.sustain = 1.0;
    s.release = 0.0;
    return Synth::render(s);
}

TEST(AudioBuses, MasterExistsAndBusesSendToIt) {
    AudioServer a(AudioServer::Backend::Null);
    EXPECT_EQ(a.get_bus_index("Master"), 0);
    EXPECT_EQ(a.get_bus_index("SFX"), -1);
    int sfx = a.add_bus("SFX", "Master");
    EXPECT_EQ(sfx, 1);
    EXPECT_EQ(a.add_bus("SFX"), 1) << "adding twice keeps one bus";
    EXPECT_EQ(a.bus("SFX")->send, "Master");
    // The refused duplicate took no index, so this bus gets 2.
    EXPECT_EQ(a.add_bus("Odd", "NoSuchBus"), 2);
    EXPECT_EQ(a.bus("Odd")->send, "Master") << "an unknown send falls back to Master";
}

TEST(AudioBuses, GainFollowsTheSendChainAndMute) {
    AudioServer a(AudioServer::Backend::Null);
    a.add_bus("SFX");
    a.add_bus("Cars", "SFX");
    a.set_bus_volume_db("SFX", -6.0f);
    a.set_bus_volume_db("Cars", -6.0f);
    // The volumes add up along the chain: Cars at -6 dB through SFX at -6 dB is -12 dB, a gain of
    // about 0.25.
    EXPECT_NEAR(a.bus_gain("Cars"), std::pow(10.0f, -12.0f / 20.0f), 1e-4);
    a.set_bus_mute("Master", true);
    EXPECT_EQ(a.bus_gain("Cars"), 0.0f);
    EXPECT_TRUE(a.is_bus_mute("Master"));
    a.set_bus_mute("Master", false);
    // Cars already sends to SFX, so this would close a circle with no way to Master. The old send
    // stays in place, which the gain above zero below confirms.
    EXPECT_FALSE(a.set_bus_send("SFX", "Cars")) << "a loop of sends is refused";
    EXPECT_GT(a.bus_gain("Cars"), 0.0f);
    a.set_bus_volume_db("SFX", std::nanf(""));
    EXPECT_EQ(a.get_bus_volume_db("SFX"), 0.0f) << "a broken volume resets rather than poisoning gains";
}

TEST(AudioVoices, MuteSilencesVoicesAndUnmuteRestores) {
    AudioServer a(AudioServer::Backend::Null);
    a.add_bus("SFX");
    VoiceParams p;
    p.stream = tone(1.0);
    p.bus = "SFX";
    p.volume_db = -6.0f;
    VoiceId v = a.play(p);
    ASSERT_NE(v, 0u);
    // An update of zero seconds brings the gains up to date without moving the playback position.
    a.update(0.0);
    EXPECT_NEAR(a.voice_gain(v), 0.501f, 1e-3);
    a.set_bus_mute("Master", true);
    a.update(0.0);
    EXPECT_EQ(a.voice_gain(v), 0.0f);
    EXPECT_TRUE(a.is_playing(v)) << "mute silences; it does not stop";
    a.set_bus_mute("Master", false);
    a.update(0.0);
    EXPECT_GT(a.voice_gain(v), 0.5f);
}

TEST(AudioVoices, NullBackendPlaysToTheEndAndHonoursPitchAndOffset) {
    AudioServer a(AudioServer::Backend::Null);
    VoiceParams p;
    p.stream = tone(1.0);
    p.from = 0.5;
    p.pitch = 2.0f;
    VoiceId v = a.play(p);
    a.update(0.2);
    // Position runs at the pitch: 0.5 + 0.2 * 2 = 0.9 s. The next 0.1 s would reach 1.1 s, past
    // the end, so the voice is dropped without a stop.
    EXPECT_NEAR(a.playback_position(v), 0.9, 1e-6);
    a.update(0.1);
    EXPECT_FALSE(a.is_playing(v));
    EXPECT_EQ(a.voice_count(), 0);

    p.from = 0.0;
    p.pitch = 1.0f;
    // The stream is copied so that the loop flag can be set on an object of the test's own.
    auto looped = std::make_shared<AudioStream>(*tone(1.0));
    looped->loop = true;
    p.stream = looped;
    VoiceId l = a.play(p);
    // One update may span several rounds: 2.5 s in a 1 s loop wraps twice and ends at 0.5 s.
    a.update(2.5);
    EXPECT_TRUE(a.is_playing(l));
    EXPECT_NEAR(a.playback_position(l), 0.5, 1e-3);

    a.set_paused(l, true);
    a.update(0.3);
    EXPECT_NEAR(a.playback_position(l), 0.5, 1e-3) << "a paused voice does not advance";
}

TEST(AudioVoices, MissingStreamIsSilenceNotAnError) {
    AudioServer a(AudioServer::Backend::Null);
    VoiceParams p;
    EXPECT_EQ(a.play(p), 0u);
    p.stream = a.loader().load("/nonexistent/sound.wav");
    EXPECT_EQ(p.stream, nullptr);
    EXPECT_EQ(a.play(p), 0u);
    EXPECT_FALSE(a.is_playing(0));
    // Id 0 and an id that was never handed out are both accepted and ignored, so callers need not
    // check what play() gave them.
    a.stop(0);
    a.set_volume_db(12345, 0.0f);
    EXPECT_EQ(a.voice_count(), 0);
}

TEST(AudioVoices, VoiceCapCutsTheOldest) {
    AudioServer a(AudioServer::Backend::Null);
    VoiceParams p;
    p.stream = tone(0.5);
    VoiceId first = a.play(p);
    // Together with the first play this is one more than the cap, so exactly one voice has to go.
    for (int i = 0; i < AudioServer::MAX_VOICES; ++i) a.play(p);
    EXPECT_EQ(a.voice_count(), AudioServer::MAX_VOICES);
    EXPECT_FALSE(a.is_playing(first));
}

// One place of the sound around a listener at the origin that looks along -Z. The expected gain is
// unit size / distance, held at 1 within the unit size and 0 past the maximum distance; at 44
// units it is 22 / 44 = 0.5. The expected pan is the sideways part of the direction times the
// panning strength, negative on the left.
struct PositionalCase {
    const char* name;
    Vec3 pos;
    float expected_gain;
    float expected_pan;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const PositionalCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioPositional : public ::testing::TestWithParam<PositionalCase> {};

TEST_P(AudioPositional, DistanceAndPanning) {
    const PositionalCase& c = GetParam();
    AudioServer a(AudioServer::Backend::Null);
    VoiceParams p;
    p.stream = tone(1.0);
    p.positional = true;
    p.unit_size = 22.0f;
    p.max_distance = 80.0f;
    p.panning_strength = 0.6f;
    p.position = c.pos;
    VoiceId v = a.play(p);
    // There is no update before this: a voice must have its gain and pan as soon as play()
    // returns, or its first moments would sound from the wrong place.
    EXPECT_NEAR(a.voice_gain(v), c.expected_gain, 1e-3) << c.name;
    EXPECT_NEAR(a.voice_pan(v), c.expected_pan, 1e-3) << c.name;
}

// The case names contain spaces, which GoogleTest does not allow in test names, so they pass
// through case_name first.
INSTANTIATE_TEST_SUITE_P(Table, AudioPositional,
                         ::testing::Values(PositionalCase{"inside unit size", {0, 0, -10}, 1.0f, 0.0f},
                                           PositionalCase{"twice unit size ahead", {0, 0, -44}, 0.5f, 0.0f},
                                           PositionalCase{"right at unit size", {22, 0, 0}, 1.0f, 0.6f},
                                           PositionalCase{"left far", {-44, 0, 0}, 0.5f, -0.6f},
                                           PositionalCase{"past max distance", {0, 0, -81}, 0.0f, 0.0f}),
                         [](const auto& info) { return test_util::case_name(info.param.name); });

TEST(AudioPositional, ListenerTransformMovesTheEars) {
    AudioServer a(AudioServer::Backend::Null);
    VoiceParams p;
    p.stream = tone(1.0);
    p.positional = true;
    p.unit_size = 1.0f;
    p.position = {10, 0, 0};
    VoiceId v = a.play(p);
    EXPECT_GT(a.voice_pan(v), 0.9f);
    Transform t;
    // Half a turn about the vertical axis swaps left and right, so the pan changes sign while the
    // sound stays put.
    t.basis = glm::mat3_cast(glm::angleAxis(float(M_PI), Vec3(0, 1, 0)));  // turned round
    a.set_listener_transform(t);
    EXPECT_LT(a.voice_pan(v), -0.9f);
    // The listener is now 2 units from the sound with a unit size of 1, which gives 1 / 2 = 0.5.
    t.origin = {10, 0, 2};
    a.set_listener_transform(t);
    EXPECT_NEAR(a.voice_gain(v), 0.5f, 1e-3);
}

// Loopback renders the mix into memory: a muted bus must really be silent, a panned voice louder on its side.
double rms(const std::vector<int16_t>& s, int channel) {
    double sum = 0;
    size_t n = 0;
    // The samples are interleaved left and right, so steps of two from 0 or 1 stay on one side.
    // Squares are summed as doubles because an integer sum would soon overflow.
    for (size_t i = size_t(channel); i < s.size(); i += 2, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

TEST(AudioLoopback, MuteAndPanReachTheRenderedSound) {
    AudioServer a(AudioServer::Backend::Loopback);
    // The server reports the backend it really opened, which can differ from the one asked for.
    if (a.backend() != AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    a.add_bus("SFX");
    VoiceParams p;
    p.stream = tone(1.0);
    p.bus = "SFX";
    VoiceId v = a.play(p);
    a.update(0.05);
    EXPECT_GT(rms(a.last_rendered(), 0), 1000.0);
    a.set_bus_mute("Master", true);
    // last_rendered() holds the latest update. The first update still contains the fade into
    // silence, so a second one is rendered and measured.
    a.update(0.05);
    a.update(0.05);
    EXPECT_LT(rms(a.last_rendered(), 0), 50.0);
    a.set_bus_mute("Master", false);
    // The centred voice must be gone before the next part, or it would add equal level to both
    // sides and blur the comparison.
    a.stop(v);

    p.positional = true;
    p.unit_size = 1.0f;
    p.position = {5, 0, 0};
    a.play(p);
    a.update(0.05);
    a.update(0.05);
    EXPECT_GT(rms(a.last_rendered(), 1), 2.0 * rms(a.last_rendered(), 0)) << "right louder than left";
}

TEST(AudioLoopback, FinishesOnItsOwn) {
    AudioServer a(AudioServer::Backend::Loopback);
    if (a.backend() != AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    VoiceParams p;
    p.stream = tone(0.1);
    VoiceId v = a.play(p);
    a.update(0.05);
    EXPECT_TRUE(a.is_playing(v));
    a.update(0.1);
    // The sound ended during the update before; this short one gives the server the chance to
    // notice it.
    a.update(0.01);
    EXPECT_FALSE(a.is_playing(v));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A loop can come from the stream's own loop points or from the flag in the play request; each is
// tried without the other's help.
TEST(AudioVoices, LoopPointsAndPlayerLoopWrapTheClock) {
    AudioServer a(AudioServer::Backend::Null);
    SynthSpec s;
    s.duration = 1.0;
    auto pts = std::make_shared<AudioStream>(*Synth::render(s));
    pts->loop = true;
    pts->loop_begin = pts->sample_rate / 4;  // 0.25 s
    pts->loop_end = pts->sample_rate / 2;    // 0.5 s
    VoiceParams p;
    p.stream = pts;
    VoiceId v = a.play(p);
    // Playback reaches 0.5 s, jumps back to 0.25 s and runs on for the remaining 0.1 s, which
    // gives 0.35 s.
    a.update(0.6);
    EXPECT_NEAR(a.playback_position(v), 0.35, 1e-3) << "wraps at the loop end back to the loop start";
    p.stream = Synth::render(s);
    p.loop = true;
    VoiceId w = a.play(p);
    // This stream has no loop flag, so only p.loop keeps it alive; 1.5 s wraps once, to 0.5 s.
    a.update(1.5);
    EXPECT_TRUE(a.is_playing(w));
    EXPECT_NEAR(a.playback_position(w), 0.5, 1e-3);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Every start, stop, pause and resume fades over a few milliseconds: a level that jumps within one sample
// is heard as a click. The rendered level is read in 1 ms windows; a cut moves it by the whole level
// from one window to the next, a fade by a quarter or so.
struct FadeCase {
    const char* name;
    std::function<void(AudioServer&, VoiceId)> before;  // with the tone sounding for 40 ms already
    std::function<void(AudioServer&, VoiceId)> act;     // just before the rendered update checked
    // Chooses the final check: back at the full level, or silent from the tenth window on.
    bool sounds_after;
};
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns the RMS level of the left channel for consecutive windows of the given number of frames.
// A frame is two samples, so a window advances by frames * 2. A tail too short for a whole window
// is left out, since dividing by the full count would make it read too quiet.
std::vector<double> window_levels(const std::vector<int16_t>& s, int frames) {
    std::vector<double> out;
    for (size_t start = 0; start + size_t(frames) * 2 <= s.size(); start += size_t(frames) * 2) {
        double sum = 0;
        for (size_t i = start; i < start + size_t(frames) * 2; i += 2) sum += double(s[i]) * s[i];
        out.push_back(std::sqrt(sum / frames));
    }
    return out;
}

class AudioFades : public ::testing::TestWithParam<FadeCase> {};

TEST_P(AudioFades, LevelChangesOverMillisecondsNotOneSample) {
    const FadeCase& c = GetParam();
    AudioServer a(AudioServer::Backend::Loopback);
    if (a.backend() != AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    VoiceParams p;
    // At 1000 Hz a 1 ms window holds one whole period, so a steady tone gives steady levels. A
    // lower tone would make the windows differ without a fade.
    p.stream = tone(2.0, 1000.0);
    p.loop = true;
    VoiceId v = a.play(p);
    a.update(0.04);
    // The last window is taken because the first ones still contain the fade-in. All later levels
    // are measured against this one.
    const double full = window_levels(a.last_rendered(), 441).back();
    // A silent mix would make every ratio below meaningless, so the test stops here.
    ASSERT_GT(full, 3000.0);
    c.before(a, v);
    // Lets the effect of before() finish its fade, so that the render checked below shows act()
    // alone.
    a.update(0.04);
    c.act(a, v);
    a.update(0.03);
    const std::vector<double> ms = window_levels(a.last_rendered(), a.mix_rate() / 1000);
    ASSERT_GE(ms.size(), 20u);
    double worst = 0;
    // Changes count in both directions and relative to the full level: a fade step from 1.0 to
    // 0.75 scores 0.25, a cut from 1.0 to 0 scores 1 and fails.
    for (size_t i = 1; i < ms.size(); ++i) worst = std::max(worst, std::fabs(ms[i] - ms[i - 1]) / full);
    EXPECT_LT(worst, 0.5) << c.name << ": the level jumps within a millisecond";
    if (c.sounds_after) {
        EXPECT_NEAR(ms.back() / full, 1.0, 0.1) << c.name;
    } else {
        EXPECT_LT(ms.back(), 0.01 * full) << c.name;
        for (size_t i = 10; i < ms.size(); ++i) EXPECT_LT(ms[i], 0.01 * full) << c.name << " silent by 10 ms";
    }
}

const auto nothing = [](AudioServer&, VoiceId) {};
// The lambdas get the server and the id of the tone already playing. A case that needs another
// starting state sets it up in its first lambda.
const FadeCase FADE_CASES[] = {
    {"stop", nothing, [](AudioServer& a, VoiceId v) { a.stop(v); }, false},
    {"pause", nothing, [](AudioServer& a, VoiceId v) { a.set_paused(v, true); }, false},
    {"resume", [](AudioServer& a, VoiceId v) { a.set_paused(v, true); },
     [](AudioServer& a, VoiceId v) { a.set_paused(v, false); }, true},
    {"start_mid_sound", [](AudioServer& a, VoiceId v) { a.stop(v); },
     [](AudioServer& a, VoiceId) {
         VoiceParams p;
         p.stream = tone(2.0, 1000.0);
         // From 0.73 s there are 1.27 s left, far more than the 30 ms rendered, so no loop is
         // needed.
         p.from = 0.73;
         a.play(p);
     },
     true},
    {"pause_and_resume_in_one_frame", nothing,
     [](AudioServer& a, VoiceId v) {
         // No update runs between the two calls, so the pair has to cancel out: the tone neither
         // drops out nor stays paused.
         a.set_paused(v, true);
         a.set_paused(v, false);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Table, AudioFades, ::testing::ValuesIn(FADE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioFades, AStoppedVoiceIsGoneAtOnceWhileItsSoundFadesOut) {
    AudioServer a(AudioServer::Backend::Loopback);
    if (a.backend() != AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    VoiceParams p;
    p.stream = tone(1.0);
    VoiceId v = a.play(p);
    a.update(0.02);
    a.stop(v);
    EXPECT_FALSE(a.is_playing(v));
    EXPECT_EQ(a.voice_count(), 0);
    // The id is dead at once, yet the source lives on in a separate count until its fade is
    // rendered.
    EXPECT_EQ(a.fading_out_count(), 1);
    a.update(0.02);
    EXPECT_EQ(a.fading_out_count(), 0);
    a.set_paused(a.play(p), true);  // paused before it was ever heard: nothing to fade
    a.update(0.02);
    EXPECT_LT(rms(a.last_rendered(), 0), 50.0);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The offline mix is not ducked by a limiter: a mix past full scale reads as it is in the raw frames,
// so a meter can tell how loud the sounds really add up to.
TEST(AudioLoopback, TheRawMixShowsLevelsPastFullScale) {
    AudioServer a(AudioServer::Backend::Loopback);
    if (a.backend() != AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    VoiceParams p;
    p.stream = tone(1.0);  // a sine at 0.8 of full scale
    // +12 dB is a factor of about 3.98. Two equal voices at 0.8 reach about 0.8 * 3.98 * 2 = 6.4
    // times full scale, or 16 dB, well clear of the 6 dB checked below.
    p.volume_db = 12.0f;
    a.play(p);
    a.play(p);
    a.update(0.05);
    a.update(0.05);
    float peak = 0.0f;
    for (float v : a.last_rendered_raw()) peak = std::max(peak, std::fabs(v));
    // Both buffers describe the same frames, so their lengths must match.
    ASSERT_EQ(a.last_rendered_raw().size(), a.last_rendered().size());
    EXPECT_GT(20.0 * std::log10(peak), 6.0) << "two voices at +12 dB add up well past full scale";
    int clipped = 0;
    for (int16_t v : a.last_rendered()) clipped += std::abs(int(v)) >= 32767;
    EXPECT_GT(clipped, 0) << "the 16-bit frames clip there";
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A real device mixes on its own clock, so a stopped voice keeps its source until its fade-out has had
// time to be mixed: not at the update right after the stop, but once enough later frame time has passed.
TEST(AudioFades, OnADeviceAStoppedVoiceWaitsForItsFadeToBeMixed) {
    AudioServer a(AudioServer::Backend::Auto);  // the tests' OpenAL runs its silent "null" output
    if (a.backend() != AudioServer::Backend::Auto) GTEST_SKIP() << "no OpenAL output here";
    VoiceParams p;
    p.stream = tone(2.0);
    VoiceId v = a.play(p);
    a.update(1.0 / 60);
    a.stop(v);
    EXPECT_FALSE(a.is_playing(v));
    EXPECT_EQ(a.fading_out_count(), 1);
    a.update(1.0 / 60);  // the frame of the stop: its fade may not have been mixed yet
    EXPECT_EQ(a.fading_out_count(), 1);
    a.update(1.0 / 60);
    EXPECT_EQ(a.fading_out_count(), 1) << "16 ms is less than the fade's wait";
    // The update right after the stop does not count. The next adds about 17 ms and this one makes
    // it 33 ms, so the wait must lie between those two.
    a.update(1.0 / 60);
    EXPECT_EQ(a.fading_out_count(), 0);
}

}  // namespace
}  // namespace eng
