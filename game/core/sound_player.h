// The sound player: a service that turns every sound event of Game into a voice from two small pools
// (plain and positional), and keeps an engine and a skid loop on every car of the match. It runs
// while the game is paused. A missing sound file plays the sound made in code instead, unless that is
// switched off, in which case the sound stays silent.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"

namespace eng {
class AudioPlayer;
class AudioPlayer3D;
class AudioServer;
class Node3D;
}  // namespace eng

namespace pf {

// What the player reads of a car each frame.
struct SoundCarState {
    std::string car_id;
    bool alive = true;
    double throttle_input = 0.0;
    bool boosting = false;
    bool controls_enabled = false;
    eng::Vec3 velocity{0.0f};  // the body's linear velocity, world space
    eng::Vec3 right{1, 0, 0};  // the car's own +x in world space
};

// A car that can be heard: the match's cars that are Node3Ds and implement this get loops.
class SoundCar {
  public:
    virtual ~SoundCar() = default;
    virtual SoundCarState sound_state() const = 0;
};

class SoundPlayer : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "Sfx";
    static constexpr const char* BUS = "SFX";
    static constexpr int POOL_SIZE = 8;
    static constexpr double POSITIONAL_BOOST_DB = 4.0;
    static constexpr double SILENT_DB = -60.0;
    static constexpr float UNIT_SIZE = 22.0f;
    static constexpr float MAX_DISTANCE = 80.0f;
    static constexpr float PANNING = 0.6f;

    // With synth_fallbacks off a missing file leaves its sound silent.
    explicit SoundPlayer(bool synth_fallbacks = true);
    ~SoundPlayer() override;

    // The same as a sound event of Game: name is a key or alias of the sound table; a position of exactly
    // zero is not positional.
    void play(const std::string& name, eng::Vec3 pos = eng::Vec3(0.0f), double strength = 1.0);
    bool muted() const;
    void seed(uint64_t s) { rng_.set_seed(s); }

    // ---- for tests and meters ----
    bool has_stream(const std::string& key) const { return streams_.count(key) > 0; }
    bool has_engine_loop() const { return engine_stream_ != nullptr; }
    const std::array<eng::AudioPlayer*, POOL_SIZE>& plain_pool() const { return plain_; }
    const std::array<eng::AudioPlayer3D*, POOL_SIZE>& positional_pool() const { return positional_; }
    int live_voices(const std::string& key) const;
    // The pool player the last event started (exactly one is non-null), and its volume and pitch.
    struct LastVoice {
        eng::AudioPlayer* plain = nullptr;
        eng::AudioPlayer3D* positional = nullptr;
        double volume_db = 0.0;
        double pitch = 1.0;
    };
    const LastVoice& last_voice() const { return last_; }
    struct CarLoop {
        eng::Node* car = nullptr;
        std::weak_ptr<void> life;
        eng::AudioPlayer3D* engine = nullptr;
        eng::AudioPlayer3D* skid = nullptr;
        double base_pitch = 1.0;
        double pitch = 1.0;
        double engine_db = SILENT_DB;
        double skid_db = SILENT_DB;
        bool engine_paused = false;
    };
    // The loop entry of a car; null when it has none.
    const CarLoop* loop_of(const eng::Node* car) const;
    int loop_count() const { return int(loops_.size()); }

  protected:
    void _ready() override;
    void _process(double dt) override;

  private:
    struct Voice {
        eng::AudioPlayer* plain = nullptr;
        eng::AudioPlayer3D* positional = nullptr;
        std::weak_ptr<void> life;
        bool playing() const;
        const eng::AudioStream* stream() const;
        void stop();
    };
    void start_up();
    eng::AudioStreamPtr load(const std::string& key, bool loop) const;
    eng::AudioPlayer* take_plain();
    eng::AudioPlayer3D* take_positional();
    bool camera_active() const;
    // The ears are where the active 3D camera is, facing its way; without one they stay where they were.
    void follow_camera();
    void attach_car(eng::Node* car);
    void update_loop(CarLoop& loop, double dt);

    bool synth_fallbacks_;
    bool started_ = false;
    eng::Random rng_;
    std::map<std::string, eng::AudioStreamPtr> streams_;
    eng::AudioStreamPtr engine_stream_, skid_stream_;
    std::array<eng::AudioPlayer*, POOL_SIZE> plain_{};
    std::array<eng::AudioPlayer3D*, POOL_SIZE> positional_{};
    std::map<std::string, std::vector<Voice>> voices_;
    std::map<uint64_t, CarLoop> loops_;  // by the car's tree serial
    LastVoice last_;
};

}  // namespace pf
