// The interface click and focus sounds play even without the click file: the click made in code stands
// in, as every gameplay sound has one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/core/assets.h"
#include "engine/scene/headless_runner.h"
#include "fake_platform.h"
#include "game/core/sound_table.h"

namespace {

// Only the data folder is replaced, so play_focus below runs the platform's own code and starts a
// real voice in the audio server.
struct FilesOnlyPlatform : pf::GamePlatform {
    std::filesystem::path dir = pf::test::fresh_data_dir();
    std::string data_dir() const override { return dir.string(); }
};

// Squares are summed as double, because two samples of -32768 would already overflow an int. An
// empty buffer gives 0 instead of dividing by zero; {3, -4} gives the root of 25 / 2, about 3.54.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

}  // namespace

TEST(UiClick, TheMadeClickIsShortSoftAndNeverClipped) {
    eng::AudioStreamPtr click = pf::synth_sound(pf::UI_CLICK);
    ASSERT_TRUE(click);
    EXPECT_LT(click->length_seconds(), 0.08);
    int peak = 0;
    for (int16_t v : click->samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 6000);
    // The bound is strict: a single sample at full scale fails the test.
    EXPECT_LT(peak, 32767);
    EXPECT_LT(std::abs(int(click->samples.back())), 200) << "it ends at rest, not on a step";
}

TEST(UiClick, ClickAndFocusSoundWithoutTheClickFile) {
    eng::HeadlessRunner run;
    eng::AudioServer& audio = eng::AudioServer::of(run.tree);
    audio.open(eng::AudioServer::Backend::Loopback);
    auto p = std::make_unique<FilesOnlyPlatform>();
    // The platform moves into Game on the next line, so this plain pointer is good only while the
    // tree keeps that Game.
    pf::GamePlatform* platform = p.get();
    auto* game = static_cast<pf::Game*>(run.tree.add_service(std::make_unique<pf::Game>(std::move(p))));
    run.step(1);
    // ASSERT ends the test here if the file is found, since the checks below would then measure
    // another stream.
    ASSERT_FALSE(eng::Assets::exists("sfx/ui_click.mp3")) << "this checks the made click";

    game->play_ui_click();
    ASSERT_EQ(audio.voice_count(), 1);
    EXPECT_FLOAT_EQ(audio.voice(1)->volume_db, -2.0f);
    platform->play_focus();
    ASSERT_EQ(audio.voice_count(), 2);
    const eng::VoiceParams* focus = audio.voice(2);
    EXPECT_FLOAT_EQ(focus->volume_db, -12.0f) << "softer";
    EXPECT_FLOAT_EQ(focus->pitch, 1.15f) << "higher";
    EXPECT_EQ(focus->stream, audio.voice(1)->stream) << "one made click, made once";
    if (audio.backend() == eng::AudioServer::Backend::Loopback) {
        audio.update(0.02);
        EXPECT_GT(rms(audio.last_rendered()), 300.0) << "heard in the mix";
    }
}
