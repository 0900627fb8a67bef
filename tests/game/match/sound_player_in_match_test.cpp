#include <gtest/gtest.h>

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
