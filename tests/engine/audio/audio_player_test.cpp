/*
 * Checks the player nodes against the audio server that belongs to their scene tree. The Players
 * fixture opens the Null backend, whose clock follows SceneTree::advance, so tests step frames of
 * 0.1 s and then read voice counts, gains and positions from the player or the server. The closing
 * DefaultMixer test opens nothing itself and takes whatever output the machine offers.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_player_3d.h"
#include "engine/audio/synth.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

class Players : public ::testing::Test {
  protected:
    void SetUp() override {
        audio.open(AudioServer::Backend::Null);  // deterministic clock, no device needed
        audio.add_bus("SFX");
        SynthSpec s;
        s.duration = 0.5;
        beep = Synth::render(s);
    }
    // Five of these frames cover the 0.5 s beep exactly.
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.advance(0.1);
    }
    // The tree must be declared before audio, because members are initialised in order and the
    // reference is taken from the tree.
    SceneTree tree;
    AudioServer& audio = AudioServer::of(tree);
    AudioStreamPtr beep;
};

TEST_F(Players, VoiceLimitReusesTheOldestVoice) {
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = beep;
    p->bus = "SFX";
    p->max_polyphony = 2;
    p->play();
    // The id is taken now because the third play drops it from the player's list.
    VoiceId first = p->voices().ids().front();
    p->play();
    p->play();
    EXPECT_EQ(p->voices().ids().size(), 2u);
    EXPECT_FALSE(audio.is_playing(first)) << "the third voice cut the oldest";
    EXPECT_EQ(audio.voice_count(), 2);
    // Two voices are still sounding when the limit drops, so this play has to cut both of them.
    p->max_polyphony = 1;
    p->play();
    EXPECT_EQ(audio.voice_count(), 1) << "a limit of one restarts";
}

TEST_F(Players, FinishedFiresOnceWhenTheSoundEnds) {
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = beep;
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    // Starting 0.2 s in, two frames reach 0.4 s and two more pass the end at 0.5 s.
    p->play(0.2);
    frames(2);
    EXPECT_TRUE(p->is_playing());
    EXPECT_NEAR(p->get_playback_position(), 0.4, 1e-6);
    frames(2);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(finished, 1);
    frames(2);
    EXPECT_EQ(finished, 1);
    p->play();
    p->stop();
    frames(1);
    EXPECT_EQ(finished, 1) << "a stop is not a finish";
}

TEST_F(Players, MuteOfMasterSilencesEveryBusButKeepsVoices) {
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = beep;
    p->bus = "SFX";
    p->set_volume_db(-6.0f);
    p->play();
    frames(1);
    VoiceId v = p->voices().ids().front();
    // Both buses are at their starting volume, so only the player's -6 dB counts, a gain of about
    // 0.501.
    EXPECT_NEAR(audio.voice_gain(v), db_to_linear(-6.0f), 1e-4);
    audio.set_bus_mute("Master", true);
    frames(1);
    EXPECT_EQ(audio.voice_gain(v), 0.0f);
    EXPECT_TRUE(p->is_playing());
}

TEST_F(Players, MissingFileIsSilence) {
    auto* p = tree.root()->add<AudioPlayer>();
    // The load gives null, and a player with a null stream starts no voice.
    p->stream = audio.loader().load("/no/such/dir/boom.mp3");
    p->play();
    frames(1);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(audio.voice_count(), 0);
}

TEST_F(Players, LeavingTheTreeStopsAndOutsideIsSilent) {
    AudioPlayer loose;
    loose.stream = beep;
    loose.play();
    EXPECT_FALSE(loose.is_playing());
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = beep;
    p->play();
    ASSERT_EQ(audio.voice_count(), 1);
    // The node is only queued for deletion here; the frame that follows lets the tree remove it
    // and its voice.
    p->queue_free();
    frames(1);
    EXPECT_EQ(audio.voice_count(), 0);
}

TEST_F(Players, PausedStreamHoldsItsPlace) {
    auto* p = tree.root()->add<AudioPlayer>();
    p->stream = beep;
    p->play();
    frames(1);
    p->set_stream_paused(true);
    frames(3);
    // One frame played and three were paused, so the position is 0.1 s and not 0.4 s.
    EXPECT_NEAR(p->get_playback_position(), 0.1, 1e-6);
    p->set_stream_paused(false);
    frames(1);
    EXPECT_NEAR(p->get_playback_position(), 0.2, 1e-6);
}

TEST_F(Players, PositionalPlayerFollowsItsNodeAndTheListener) {
    auto* cam = tree.root()->add<Node3D>("Camera");
    audio.listen_to(cam);
    auto* p = tree.root()->add<AudioPlayer3D>();
    p->stream = beep;
    p->unit_size = 22.0f;
    p->max_distance = 80.0f;
    p->panning_strength = 0.6f;
    // The camera is at the origin looking along -Z, so this is 44 units to its right. The gain is
    // 22 / 44 = 0.5, and the pan is fully right scaled by the strength of 0.6.
    p->set_global_position({44.0f, 0.0f, 0.0f});
    p->play();
    frames(1);
    VoiceId v = p->voices().ids().front();
    EXPECT_NEAR(audio.voice_gain(v), 0.5f, 1e-3);
    EXPECT_NEAR(audio.voice_pan(v), 0.6f, 1e-3);
    // Now the sound is 11 units straight ahead, within the unit size, so it plays at full gain in
    // the centre.
    cam->set_global_position({44.0f, 0.0f, 11.0f});
    frames(1);
    EXPECT_NEAR(audio.voice_gain(v), 1.0f, 1e-3);
    EXPECT_NEAR(audio.voice_pan(v), 0.0f, 1e-3);
    // From the camera at z = 11 this is 111 units away, beyond the limit of 80.
    p->set_global_position({44.0f, 0.0f, -100.0f});
    frames(1);
    EXPECT_EQ(audio.voice_gain(v), 0.0f) << "past the maximum distance";
    cam->queue_free();
    frames(1);  // the listener stays where it was; nothing dangles
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// With OpenAL's silent "null" output (or no device at all) the default mixer must just work.
TEST(DefaultMixer, PlaysOnWhateverDeviceOpens) {
    SceneTree tree;
    AudioServer& audio = AudioServer::of(tree);
    auto* p = tree.root()->add<AudioPlayer>();
    SynthSpec s;
    s.duration = 0.05;
    p->stream = Synth::render(s);
    p->play();
    // Once play has returned, the server must have settled on a backend, even when no device could
    // be opened.
    EXPECT_FALSE(audio.auto_open_pending());
    for (int i = 0; i < 3; ++i) tree.advance(1.0 / 60);
    // Reaching this line is the whole check, since the backend differs between machines.
    SUCCEED() << "backend " << int(audio.backend());
}

}  // namespace
}  // namespace eng
