#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/render/camera_3d.h"
#include "game/core/sound_player.h"
#include "game/core/sound_table.h"
#include "match_fixture.h"

// Every car of a real round is heard: each gets its engine loop as its own child, with its car's pitch.
TEST(SoundInMatch, EveryCarOfTheRoundGetsItsLoops) {
    pf::test::MatchWorld world;
    eng::AudioServer::of(world.run.tree).open(eng::AudioServer::Backend::Null);
    auto* sfx =
        static_cast<pf::SoundPlayer*>(world.run.tree.add_service(std::make_unique<pf::SoundPlayer>()));
    world.start();
    world.run.step(5);
    pf::Arena* arena = world.arena();
    ASSERT_TRUE(arena);
    ASSERT_FALSE(arena->cars.empty());
    EXPECT_EQ(sfx->loop_count(), int(arena->cars.size()));
    for (pf::Car* car : arena->cars) {
        const pf::SoundPlayer::CarLoop* loop = sfx->loop_of(car);
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->engine->parent(), car);
        EXPECT_DOUBLE_EQ(loop->base_pitch, pf::engine_base_pitch(car->car_id));
    }
    world.game->event("honk", arena->cars[0]->global_position());
    EXPECT_EQ(sfx->live_voices("horn"), 1);
}

// The round's camera is the ears: positional sounds are heard from where the player looks at the table.
TEST(SoundInMatch, TheEarsAreTheRoundsCamera) {
    pf::test::MatchWorld world;
    eng::AudioServer& audio = eng::AudioServer::of(world.run.tree);
    audio.open(eng::AudioServer::Backend::Null);
    world.run.tree.add_service(std::make_unique<pf::SoundPlayer>());
    world.start();
    world.run.step(5);
    pf::Arena* arena = world.arena();
    ASSERT_TRUE(arena && arena->camera);
    const eng::Transform cam = arena->camera->global_transform();
    EXPECT_LT(glm::length(audio.listener_transform().origin - cam.origin), 1e-4f);
    EXPECT_GT(audio.listener_transform().origin.y, 5.0f) << "above the table, not at its middle";
    EXPECT_GT(glm::dot(-audio.listener_transform().basis[2], -cam.basis[2]), 0.9999f);
}

namespace {

// A round with only its engines heard through the loopback mixer, the mix of every frame kept in order.
struct HeardRound {
    pf::test::MatchWorld world;
    eng::AudioServer& audio = eng::AudioServer::of(world.run.tree);
    std::vector<int16_t> mix;

    bool start() {
        audio.open(eng::AudioServer::Backend::Loopback);
        if (audio.backend() != eng::AudioServer::Backend::Loopback) return false;
        auto* sfx =
            static_cast<pf::SoundPlayer*>(world.run.tree.add_service(std::make_unique<pf::SoundPlayer>()));
        sfx->seed(3);
        world.game->sfx_event.disconnect_all();  // the engines alone: no countdown beeps in the measure
        world.start();
        frames(60);  // the idling engines have come up to their level
        return true;
    }
    // The mix of the next n frames.
    std::vector<int16_t> frames(int n) {
        std::vector<int16_t> out;
        for (int i = 0; i < n; ++i) {
            world.run.step(1);
            out.insert(out.end(), audio.last_rendered().begin(), audio.last_rendered().end());
        }
        mix.insert(mix.end(), out.begin(), out.end());
        return out;
    }
};

int peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
}

constexpr size_t MS = 2 * 44;  // one millisecond of stereo samples at 44.1 kHz

// How long a change of level takes, whatever the waveform: the changed mix against the mix of the same
// round left alone (loopback rendering is deterministic), as a gain per quarter millisecond. Returns the
// milliseconds in which the gain lies between 0.1 and 0.9: a fade takes a few, a cut none.
double transition_ms(const std::vector<int16_t>& changed, const std::vector<int16_t>& reference) {
    int between = 0;
    for (size_t w = 0; w + MS / 4 <= std::min(changed.size(), reference.size()); w += MS / 4) {
        double pr = 0, rr = 0;
        for (size_t i = w; i < w + MS / 4; ++i) {
            pr += double(changed[i]) * reference[i];
            rr += double(reference[i]) * reference[i];
        }
        if (rr < 1e3) continue;
        const double gain = pr / rr;
        if (gain > 0.1 && gain < 0.9) ++between;
    }
    return between / 4.0;
}

}  // namespace

// Pausing fades the engines out over a few milliseconds instead of cutting them, and resuming brings them
// back from silence rather than with a burst at the level they had before the pause.
TEST(SoundInMatch, PauseAndResumeFadeTheEngines) {
    HeardRound r, alone;
    if (!r.start() || !alone.start()) GTEST_SKIP() << "no OpenAL loopback here";
    const int running = peak(r.frames(20));
    alone.frames(20);
    ASSERT_GT(running, 1000) << "the engines idle audibly";
    r.world.run.tree.paused = true;
    const std::vector<int16_t> pausing = r.frames(3);
    EXPECT_LT(peak(pausing, pausing.size() - 10 * MS), running / 100) << "silent within three frames";
    EXPECT_GE(transition_ms(pausing, alone.frames(3)), 2.5) << "the engines stop dead";

    r.frames(20);
    r.world.run.tree.paused = false;
    const std::vector<int16_t> resumed = r.frames(20);
    EXPECT_LT(peak(resumed, 0, 20 * MS), running / 20) << "no burst at the old level";
}

// A new round replaces every car: the old cars' engines fade out rather than stop dead, and the new
// round's engines rise from silence.
TEST(SoundInMatch, ANewRoundFadesTheOldEnginesOut) {
    HeardRound r, alone;
    if (!r.start() || !alone.start()) GTEST_SKIP() << "no OpenAL loopback here";
    const int running = peak(r.frames(20));
    alone.frames(20);
    ASSERT_GT(running, 1000);
    r.world.game->goto_screen(pf::Arena::SCREEN);
    const std::vector<int16_t> after = r.frames(3);
    EXPECT_GE(transition_ms(after, alone.frames(3)), 2.5) << "the old engines stop dead";
    EXPECT_LT(peak(after, after.size() - 10 * MS), running / 10) << "the new engines rise from silence";
}
