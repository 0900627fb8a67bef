/*
 * Checks the sound tables and the player that turns game events and car states into voices. The
 * table tests call free functions, while the fixture opens an audio backend, adds a SoundPlayer as
 * a service and steps frames. One-shot sounds go through play() into a plain or a positional pool,
 * and each car in the match gets a loop whose pitch and volume move towards their targets frame by
 * frame. Most loop checks therefore run many frames first, so that the values have settled. The
 * last tests follow the camera as listener and measure the rendered stereo mix.
 */
#include "game/core/sound_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/node3d.h"
#include "fake_platform.h"
#include "game/core/match_context.h"
#include "game/core/sound_table.h"

using pf::SoundPlayer;

namespace {

// Stands in for a car: a test writes state directly, and the sound player reads a copy through
// sound_state().
struct FakeCar : eng::Node3D, pf::SoundCar {
    explicit FakeCar(std::string id) : eng::Node3D("Car") {
        state.car_id = std::move(id);
        add_to_group("cars");
    }
    pf::SoundCarState state;
    pf::SoundCarState sound_state() const override { return state; }
    // Like a real car, it joins the match's car list while it is in the scene.
    void _enter_tree() override { pf::MatchContext::of(*this)->car_entered(this); }
    // Takes the pointer out of the match's list before the node is gone, so that nobody reads a
    // destroyed car.
    void _exit_tree() override { pf::MatchContext::of(*this)->car_left(this); }
};

struct Sound : ::testing::Test {
    eng::HeadlessRunner run;
    SoundPlayer* sfx = nullptr;

    // The backend is opened before the player joins the tree, and the fixed seed makes the random
    // pitch repeat from run to run. Tests that need other services, such as Game, add them before
    // calling this.
    void start(bool fallbacks = true, eng::AudioServer::Backend backend = eng::AudioServer::Backend::Null) {
        eng::AudioServer::of(run.tree).open(backend);
        sfx = static_cast<SoundPlayer*>(run.tree.add_service(std::make_unique<SoundPlayer>(fallbacks)));
        sfx->seed(7);
        run.step();
    }
    eng::AudioServer& audio() { return eng::AudioServer::of(run.tree); }
    FakeCar* add_car(const std::string& id) { return run.tree.root()->add<FakeCar>(id); }
};

}  // namespace

TEST(SoundTable, StrengthGivesTheVolumeOfTheFormula) {
    struct Case {
        double strength, db;
    };
    // The numbers fit a gain of 0.35 + 0.65 x strength, held between 0.2 and 1.4. Strength 0.5
    // gives 0.675, which is -3.41 dB; 3.0 would give 2.3 and stops at 1.4, or 2.92 dB; -1.0 stops
    // at 0.2, or -13.98 dB.
    for (Case c : {Case{0.0, -9.12}, {0.5, -3.41}, {1.0, 0.0}, {1.2, 1.06}, {3.0, 2.92}, {-1.0, -13.98}})
        EXPECT_NEAR(pf::event_volume_db(0.0, c.strength), c.db, 0.01) << "strength " << c.strength;
    EXPECT_NEAR(pf::event_volume_db(-4.0, 1.0), -4.0, 1e-9);
}

TEST(SoundTable, EveryAliasNamesASoundAndEverySoundHasAMadeFallback) {
    std::set<std::string_view> keys;
    // A set counts a repeated key once, so two entries with the same key cannot pass as two
    // sounds. The total below has to change whenever a sound is added.
    for (const pf::SoundInfo& s : pf::SOUNDS) keys.insert(s.key);
    EXPECT_EQ(keys.size(), 37u);
    for (const pf::SoundAlias& a : pf::ALIASES) EXPECT_TRUE(keys.count(a.sound)) << a.name;
    EXPECT_EQ(pf::resolve_sound("duck_squeak"), "emote");
    EXPECT_EQ(pf::resolve_sound("pop"), "balloon_pop");
    // A name that is already a key comes back unchanged.
    EXPECT_EQ(pf::resolve_sound("hit"), "hit");
    for (const pf::SoundInfo& s : pf::SOUNDS) {
        eng::AudioStreamPtr made = pf::synth_sound(s.key);
        ASSERT_TRUE(made) << s.key;
        EXPECT_GT(made->length_seconds(), 0.02) << s.key;
        EXPECT_LT(made->length_seconds(), 2.0) << s.key;
    }
    for (const pf::SoundInfo& s : pf::SOUNDS) {
        // Loud enough to hear, never clipped: the made voices of a sound must not sum past full scale.
        eng::AudioStreamPtr made = pf::synth_sound(s.key);
        int peak = 0;
        // Widening to int first lets abs() handle -32768, whose positive value does not fit in 16
        // bits. A sample at either end of the range then fails the limit below.
        for (int16_t v : made->samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 6000) << s.key;
        EXPECT_LT(peak, 32767) << s.key;
    }
    eng::AudioStreamPtr engine = pf::synth_sound(pf::ENGINE_LOOP);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->loop);
    EXPECT_FALSE(pf::synth_sound("no_such_sound"));
}

TEST(SoundTable, EnginePitchByCar) {
    EXPECT_DOUBLE_EQ(pf::engine_base_pitch("buggy"), 1.28);
    EXPECT_DOUBLE_EQ(pf::engine_base_pitch("tractor"), 0.6);
    EXPECT_DOUBLE_EQ(pf::engine_base_pitch("ufo"), 1.0);
}

TEST_F(Sound, StartMakesTheBusAndTwoPools) {
    start();
    EXPECT_GE(audio().get_bus_index("SFX"), 0);
    // Sending to Master is what lets a mute of Master cover the effects as well.
    EXPECT_EQ(audio().bus("SFX")->send, "Master");
    for (auto* p : sfx->plain_pool()) EXPECT_EQ(p->bus, "SFX");
    for (auto* p : sfx->positional_pool()) {
        EXPECT_EQ(p->bus, "SFX");
        EXPECT_FLOAT_EQ(p->unit_size, 22.0f);
        EXPECT_FLOAT_EQ(p->max_distance, 80.0f);
    }
}

TEST_F(Sound, MissingFileWithoutFallbackIsSilence) {
    // With neither a file nor a made fallback, play() must take no voice, and a car gets no loop
    // entry at all.
    start(false);
    EXPECT_FALSE(sfx->has_stream("hit"));
    EXPECT_FALSE(sfx->has_engine_loop());
    sfx->play("hit");
    EXPECT_EQ(audio().voice_count(), 0);
    FakeCar* car = add_car("rally");
    run.step();
    EXPECT_EQ(sfx->loop_of(car), nullptr);
}

TEST_F(Sound, AFifthHitCutsTheOldestHit) {
    start();
    // The zero vector stands for "no place", so these hits go to the plain pool, starting with
    // player 0.
    for (int i = 0; i < 4; ++i) sfx->play("hit", eng::Vec3(0.0f), 1.0);
    EXPECT_EQ(sfx->live_voices("hit"), 4);
    eng::AudioPlayer* first = sfx->plain_pool()[0];
    ASSERT_TRUE(first->is_playing());
    // The limit of four counts the resolved sound, so an alias cannot get round it.
    sfx->play("bump");  // an alias of "hit"
    EXPECT_EQ(sfx->live_voices("hit"), 4);
    // The oldest voice was stopped, so its player was the first free one for the new voice.
    EXPECT_EQ(sfx->last_voice().plain, first);
    // The fifth player is still idle: the limit per sound acted although the pool had room.
    EXPECT_FALSE(sfx->plain_pool()[4]->is_playing());
}

TEST_F(Sound, ANinthPlainSoundReusesThePlayerThatPlayedLongest) {
    start();
    // Eight different names keep the limit per sound out of play while they fill the pool. The
    // step after each one gives the voices different ages, so that "longest" has a clear answer.
    const char* names[] = {"fall", "go", "round_win", "match_win", "unlock", "wind", "goal", "whistle"};
    for (const char* n : names) {
        sfx->play(n);
        run.step();
    }
    for (auto* p : sfx->plain_pool()) ASSERT_TRUE(p->is_playing());
    sfx->play("slowmo");
    EXPECT_EQ(sfx->last_voice().plain, sfx->plain_pool()[0]);
    // Player 0 held "fall", and taking it over must also remove that voice from the count.
    EXPECT_EQ(sfx->live_voices("fall"), 0);
}

TEST_F(Sound, HornIsPositionalOnlyAwayFromTheOriginWithACamera) {
    start();
    sfx->play("horn", eng::Vec3(0.0f));
    EXPECT_TRUE(sfx->last_voice().plain);
    EXPECT_NEAR(sfx->last_voice().volume_db, -3.0, 1e-6);
    sfx->play("horn", eng::Vec3(3, 0, 1));  // no camera yet
    EXPECT_TRUE(sfx->last_voice().plain);

    auto* cam = run.tree.root()->add<eng::Camera3D>();
    cam->make_current();
    // With a camera and a place away from the origin the horn moves to the positional pool and
    // gains 4 dB: -3 becomes 1.
    sfx->play("horn", eng::Vec3(3, 0, 1));
    ASSERT_TRUE(sfx->last_voice().positional);
    EXPECT_NEAR(sfx->last_voice().volume_db, 1.0, 1e-6);
    EXPECT_EQ(sfx->last_voice().positional->position(), eng::Vec3(3, 0, 1));
    const double pitch = sfx->last_voice().pitch;
    // The pitch is drawn at random within 8 percent of normal, so the test checks a range and not
    // a value.
    EXPECT_GE(pitch, 0.92);
    EXPECT_LE(pitch, 1.08);
    sfx->play("fall", eng::Vec3(3, 0, 1));  // not a positional sound
    EXPECT_TRUE(sfx->last_voice().plain);
}

TEST_F(Sound, WhileMutedEventsAreDroppedAndEnginesPause) {
    start();
    FakeCar* car = add_car("rally");
    car->state.alive = true;
    run.step(3);
    audio().set_bus_mute("Master", true);
    // Dropped on the spot: no voice is made, and none appears after the mute ends.
    sfx->play("hit");
    EXPECT_EQ(sfx->live_voices("hit"), 0);
    // Engine loops look at the mute once a frame, so a step has to pass before the pause shows.
    run.step();
    const SoundPlayer::CarLoop* loop = sfx->loop_of(car);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->engine->is_stream_paused());
    audio().set_bus_mute("Master", false);
    run.step();
    EXPECT_FALSE(loop->engine->is_stream_paused());
    EXPECT_EQ(sfx->live_voices("hit"), 0);  // the muted event was not kept
    sfx->play("hit");
    EXPECT_EQ(sfx->live_voices("hit"), 1);
}

TEST_F(Sound, GameSoundEventsReachThePlayer) {
    auto platform = std::make_unique<pf::test::FakePlatform>();
    auto* game =
        static_cast<pf::Game*>(run.tree.add_service(std::make_unique<pf::Game>(std::move(platform))));
    start();
    // The event leaves Game through its sfx_event signal, and the player resolves the alias to
    // "emote".
    game->event("duck_squeak");
    EXPECT_EQ(sfx->live_voices("emote"), 1);
}

TEST_F(Sound, EngineLoopFollowsSpeedThrottleAndBoost) {
    start();
    FakeCar* buggy = add_car("buggy");
    buggy->state.velocity = eng::Vec3(0, 0, -15);
    buggy->state.throttle_input = 1.0;
    buggy->state.boosting = true;
    FakeCar* tractor = add_car("tractor");
    // Four seconds at 60 frames a second, enough for the smoothed pitch and volume to reach their
    // targets.
    run.step(240);
    const SoundPlayer::CarLoop* fast = sfx->loop_of(buggy);
    const SoundPlayer::CarLoop* idle = sfx->loop_of(tractor);
    ASSERT_TRUE(fast && idle);
    EXPECT_NEAR(fast->pitch, 1.28 * 2.1, 0.01);
    EXPECT_NEAR(fast->engine->pitch_scale(), 2.688f, 0.01f);
    EXPECT_NEAR(fast->engine_db, -12.0, 0.05);
    // An idle engine runs at 0.75 of its base pitch: 0.6 x 0.75 = 0.45.
    EXPECT_NEAR(idle->pitch, 0.45, 0.01);
    EXPECT_NEAR(idle->engine_db, -20.0, 0.05);
    // The engine's player is a child of the car, so it moves with the car without any copying of
    // positions.
    EXPECT_EQ(buggy->find_child("EngineSound")->parent(), buggy);
}

TEST_F(Sound, SkidStartsOnlyWhenSlidingWithControls) {
    start();
    FakeCar* car = add_car("rally");
    car->state.velocity = eng::Vec3(5, 0, 0);  // sideways: the car's right is +x
    car->state.controls_enabled = false;
    run.step(120);
    const SoundPlayer::CarLoop* loop = sfx->loop_of(car);
    ASSERT_TRUE(loop && loop->skid);
    // The skid player exists from the start but stays stopped near -60 dB, because sliding without
    // controls does not count.
    EXPECT_FALSE(loop->skid->is_playing());
    EXPECT_LE(loop->skid_db, -59.0);

    car->state.controls_enabled = true;
    run.step(120);
    EXPECT_TRUE(loop->skid->is_playing());
    // 3 x 2.8 is 8.4, which is cut to 8, so the level settles at -16 + 8 = -8 dB.
    EXPECT_NEAR(loop->skid_db, -8.0, 0.05);  // -16 + min(3 x 2.8, 8)

    // The car still slides and still has its controls, so this shows that alive overrides both.
    car->state.alive = false;  // eliminated: everything falls silent
    run.step(120);
    EXPECT_FALSE(loop->skid->is_playing());
    EXPECT_NEAR(loop->engine_db, -60.0, 0.05);
}

TEST_F(Sound, EngineFadesFasterThanItRises) {
    start();
    FakeCar* car = add_car("rally");
    car->state.velocity = eng::Vec3(0, 0, -12);
    run.step(240);
    const SoundPlayer::CarLoop* loop = sfx->loop_of(car);
    ASSERT_TRUE(loop);
    // Copied because loop points at the live entry, which changes on the next step.
    const double loud = loop->engine_db;
    EXPECT_NEAR(loud, -14.0, 0.05);
    car->state.alive = false;
    run.step(1);
    const double fall = loud - loop->engine_db;
    // 12 dt share toward -60 against 6 dt when rising.
    EXPECT_NEAR(fall, (loud + 60.0) * 12.0 / 60.0, 0.01);
}

TEST_F(Sound, AGoneCarLosesItsEntry) {
    start();
    FakeCar* car = add_car("van");
    run.step();
    EXPECT_EQ(sfx->loop_count(), 1);
    car->queue_free();
    // The node is freed at the end of a frame, so a second step gives the player time to drop the
    // entry.
    run.step(2);
    EXPECT_EQ(sfx->loop_count(), 0);
}

TEST_F(Sound, LoopsRunWhilePausedButStaySilent) {
    start();
    FakeCar* car = add_car("rally");
    car->state.velocity = eng::Vec3(0, 0, -12);
    run.step(60);
    run.tree.paused = true;
    run.step(120);
    const SoundPlayer::CarLoop* loop = sfx->loop_of(car);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->engine->is_stream_paused());
    // From about -14 dB the level has to keep falling during the pause; if the loop update stopped
    // with the tree, it would stay where it was.
    EXPECT_LT(loop->engine_db, -59.0);
}

namespace {

// Where the match camera looks from: above and in front of the table, down at its middle.
eng::Camera3D* match_camera(eng::Node* root) {
    auto* cam = root->add<eng::Camera3D>();
    cam->set_position({0, 15.6f, 9.4f});
    cam->look_at({0, 0, 0.9f});
    cam->make_current();
    return cam;
}

// Gives the mean power of one channel in decibels. Samples alternate left and right, so it starts
// at the channel's index (0 left, 1 right) and moves by two. The floor of 1e-9 keeps the logarithm
// finite at -90 dB for silence, and the divisor of at least 1 covers an empty buffer.
double channel_db(const std::vector<int16_t>& s, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < s.size(); i += 2, ++n) sum += double(s[i]) * s[i];
    return 10.0 * std::log10(std::max(sum / double(std::max<size_t>(n, 1)), 1e-9));
}

}  // namespace

TEST_F(Sound, TheEarsFollowTheActiveCamera) {
    start();
    eng::Camera3D* cam = match_camera(run.tree.root());
    run.step();
    EXPECT_EQ(audio().listener_transform().origin, cam->global_position());
    // The negative z axis is the viewing direction. Two unit vectors with a dot product of 1 point
    // the same way.
    EXPECT_NEAR(glm::dot(-audio().listener_transform().basis[2], -cam->global_transform().basis[2]), 1.0f,
                1e-5f);
    cam->set_position({2, 14, 10});  // a shake, a new framing: the ears go along
    run.step();
    EXPECT_EQ(audio().listener_transform().origin, eng::Vec3(2, 14, 10));
    sfx->play("hit", {-9, 0.5f, 0});
    ASSERT_TRUE(sfx->last_voice().positional);
    sfx->last_voice().positional->voices().each([&](eng::VoiceId id) {
        EXPECT_LT(audio().voice_pan(id), 0.0f) << "the left edge sounds on the left";
    });
}

// Heard from the camera, a hit at the table's edge pans gently: the panning strength of 0.6 on a source
// some way off to the side. Heard from the table's middle it would sit almost wholly in one ear.
TEST_F(Sound, AHitAtTheTablesEdgePansGently) {
    // The loopback backend renders into memory, which makes the mix measurable without a sound
    // device. Where it cannot be opened the test skips.
    start(true, eng::AudioServer::Backend::Loopback);
    if (audio().backend() != eng::AudioServer::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback here";
    match_camera(run.tree.root());
    run.step();
    struct Case {
        const char* name;
        eng::Vec3 pos;
        double least_db, most_db;  // right minus left
    };
    const Case cases[] = {
        {"right edge", {10, 0.5f, 0}, 2.0, 8.0},
        {"left edge, near corner", {-10, 0.5f, 6}, -8.0, -2.0},
        {"middle", {0, 0.5f, 1}, -0.5, 0.5},
    };
    for (const Case& c : cases) {
        sfx->play("hit_heavy", c.pos);
        // Renders a tenth of a second, and last_rendered() then holds just that piece with the
        // start of the hit.
        audio().update(0.1);
        const std::vector<int16_t> mix = audio().last_rendered();
        // Comparing the two channels cancels the loudness of the sound itself and leaves the
        // panning: positive means louder on the right.
        const double diff = channel_db(mix, 1) - channel_db(mix, 0);
        EXPECT_GE(diff, c.least_db) << c.name;
        EXPECT_LE(diff, c.most_db) << c.name;
        run.step(30);
    }
}
