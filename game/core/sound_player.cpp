/*
 * Plays Game's sound events through two fixed pools of players and keeps engine and skid loops on
 * the match's cars. start_up loads the streams, builds the pools and connects to Game; until then
 * play and _process do nothing. play resolves an event's name, enforces the sound's voice limit,
 * picks a pool and records the voice. Each frame _process moves the listener to the camera,
 * attaches loops to new cars and steers their pitch and volume. Voices and loops hold raw node
 * pointers beside a weak lifetime, which is checked before the pointer is used.
 */
#include "game/core/sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/core/assets.h"
#include "engine/render/render_world.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/sound_table.h"

namespace pf {

namespace {

void set_positional(eng::AudioPlayer3D& p) {
    p.unit_size = SoundPlayer::UNIT_SIZE;
    p.max_distance = SoundPlayer::MAX_DISTANCE;
    p.panning_strength = SoundPlayer::PANNING;
    p.bus = SoundPlayer::BUS;
}

// Moves current towards target by a share of the gap. Capping the share at 1 keeps a long frame
// from overshooting: 8.0 * 0.2 s gives 1.6, which simply lands on the target.
double approach(double current, double target, double share) {
    return current + (target - current) * std::clamp(share, 0.0, 1.0);
}

}  // namespace

SoundPlayer::SoundPlayer(bool synth_fallbacks)
    : eng::Node(NODE_NAME), synth_fallbacks_(synth_fallbacks), rng_(eng::Random::from_entropy()) {
    // The loops are paused from _process, so it has to keep running while the tree is paused.
    process_mode = eng::ProcessMode::Always;
}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::_ready() {
    if (!started_) start_up();
}

eng::AudioStreamPtr SoundPlayer::load(const std::string& key, bool loop) const {
    eng::AudioServer& audio = eng::AudioServer::of(*tree());
    if (auto path = eng::Assets::find("sfx/" + key + ".wav")) {
        eng::AudioStreamPtr s =
            loop ? audio.loader().load_looped(path->string()) : audio.loader().load(path->string());
        // A file that is found but does not load falls through to the made sound as well.
        if (s) return s;
    }
    return synth_fallbacks_ ? synth_sound(key) : nullptr;
}

void SoundPlayer::start_up() {
    started_ = true;
    eng::AudioServer& audio = eng::AudioServer::of(*tree());
    if (audio.get_bus_index(BUS) < 0) {
        audio.add_bus(BUS, "Master");
        audio.set_bus_volume_db(BUS, 0.0f);
    }
    for (const SoundInfo& s : SOUNDS) {
        std::string key(s.key);
        if (eng::AudioStreamPtr stream = load(key, false)) streams_[key] = stream;
    }
    engine_stream_ = load(std::string(ENGINE_LOOP), true);
    skid_stream_ = load(std::string(SKID_LOOP), true);
    for (int i = 0; i < POOL_SIZE; ++i) {
        plain_[i] = add<eng::AudioPlayer>("Plain" + std::to_string(i + 1));
        plain_[i]->bus = BUS;
    }
    for (int i = 0; i < POOL_SIZE; ++i) {
        positional_[i] = add<eng::AudioPlayer3D>("Positional" + std::to_string(i + 1));
        set_positional(*positional_[i]);
    }
    if (Game* game = MatchContext::game_of(*this))
        game->sfx_event.connect(
            this, [this](std::string name, eng::Vec3 pos, double strength) { play(name, pos, strength); });
}

bool SoundPlayer::muted() const {
    if (!tree()) return false;
    eng::AudioServer* audio = tree()->find_ext<eng::AudioServer>();
    return audio && audio->is_bus_mute("Master");
}

// ---------------- events ----------------

bool SoundPlayer::Voice::playing() const {
    // The player may be gone with its node, so life is tested before either pointer is touched.
    if (life.expired()) return false;
    return plain ? plain->is_playing() : positional->is_playing();
}

const eng::AudioStream* SoundPlayer::Voice::stream() const {
    if (life.expired()) return nullptr;
    return plain ? plain->stream.get() : positional->stream.get();
}

void SoundPlayer::Voice::stop() {
    if (life.expired()) return;
    if (plain)
        plain->stop();
    else
        positional->stop();
}

int SoundPlayer::live_voices(const std::string& key) const {
    auto it = voices_.find(key);
    auto st = streams_.find(key);
    if (it == voices_.end() || st == streams_.end()) return 0;
    int n = 0;
    // Pool players are reused, so a voice counts only while its player still carries this sound's
    // stream.
    for (const Voice& v : it->second)
        if (v.playing() && v.stream() == st->second.get()) ++n;
    return n;
}

void SoundPlayer::play(const std::string& name, eng::Vec3 pos, double strength) {
    if (!started_ || muted()) return;
    const std::string key(resolve_sound(name));
    std::optional<SoundInfo> info = sound_info(key);
    auto st = streams_.find(key);
    if (!info || st == streams_.end()) return;
    const eng::AudioStream* stream = st->second.get();

    std::vector<Voice>& list = voices_[key];
    // Drops voices that ended or whose player was since given another sound; otherwise the limit
    // below would count them and could stop a sound of another key.
    std::erase_if(list, [stream](const Voice& v) { return !v.playing() || v.stream() != stream; });
    // Voices are appended as they start, so the front is the oldest. With a limit of 3 and 3 still
    // playing, the oldest stops and the new one makes 3 again.
    if (int(list.size()) >= info->voices) {
        list.front().stop();
        list.erase(list.begin());
    }

    double volume = event_volume_db(info->base_db, strength);
    const double pitch = rng_.randf_range(0.92, 1.08);
    Voice voice;
    last_ = LastVoice{};
    // Without a camera there is no place to hear from, so a sound with a position goes to the
    // plain pool.
    if (info->positional && pos != eng::Vec3(0.0f) && camera_active()) {
        // Events can come between frames; the listener is brought up to date before the sound
        // starts.
        follow_camera();
        volume += POSITIONAL_BOOST_DB;
        eng::AudioPlayer3D* p = take_positional();
        p->set_position(pos);
        p->stream = st->second;
        p->set_pitch_scale(float(pitch));
        p->set_volume_db(float(volume));
        p->play();
        voice.positional = p;
        voice.life = p->lifetime();
        last_.positional = p;
    } else {
        eng::AudioPlayer* p = take_plain();
        p->stream = st->second;
        p->set_pitch_scale(float(pitch));
        p->set_volume_db(float(volume));
        p->play();
        voice.plain = p;
        voice.life = p->lifetime();
        last_.plain = p;
    }
    last_.volume_db = volume;
    last_.pitch = pitch;
    list.push_back(voice);
}

// Hands out the first idle player. When all are busy it stops and returns the one furthest into
// its stream: one at 2 s goes before one at 0.5 s.
eng::AudioPlayer* SoundPlayer::take_plain() {
    eng::AudioPlayer* best = plain_[0];
    for (eng::AudioPlayer* p : plain_) {
        if (!p->is_playing()) return p;
        if (p->get_playback_position() > best->get_playback_position()) best = p;
    }
    best->stop();
    return best;
}

eng::AudioPlayer3D* SoundPlayer::take_positional() {
    eng::AudioPlayer3D* best = positional_[0];
    for (eng::AudioPlayer3D* p : positional_) {
        if (!p->is_playing()) return p;
        if (p->get_playback_position() > best->get_playback_position()) best = p;
    }
    best->stop();
    return best;
}

bool SoundPlayer::camera_active() const {
    eng::RenderWorld* world = tree()->find_ext<eng::RenderWorld>();
    return world && world->current_camera() != nullptr;
}

void SoundPlayer::follow_camera() {
    eng::RenderWorld* world = tree()->find_ext<eng::RenderWorld>();
    eng::CameraItem* camera = world ? world->current_camera() : nullptr;
    if (!camera) return;
    camera->sync();
    eng::AudioServer::of(*tree()).set_listener_transform(camera->transform);
}

// ---------------- car loops ----------------

const SoundPlayer::CarLoop* SoundPlayer::loop_of(const eng::Node* car) const {
    if (!car) return nullptr;
    auto it = loops_.find(car->tree_serial());
    return it == loops_.end() || it->second.life.expired() ? nullptr : &it->second;
}

void SoundPlayer::_process(double dt) {
    if (!started_) return;
    follow_camera();
    // A car that attach_car turns down gets no entry and is tried again next frame.
    for (eng::Node* car : MatchContext::of(*this)->cars())
        if (!loops_.count(car->tree_serial())) attach_car(car);
    for (auto it = loops_.begin(); it != loops_.end();) {
        // The lifetime comes first because car dangles once it has expired. The loop players are
        // the car's children, so only the entry is dropped here.
        if (it->second.life.expired() || !it->second.car->is_inside_tree()) {
            it = loops_.erase(it);
            continue;
        }
        update_loop(it->second, dt);
        ++it;
    }
}

void SoundPlayer::attach_car(eng::Node* car) {
    auto* body = dynamic_cast<eng::Node3D*>(car);
    auto* source = dynamic_cast<SoundCar*>(car);
    if (!engine_stream_ || !body || !source) return;
    CarLoop loop;
    loop.car = car;
    loop.life = car->lifetime();
    loop.engine = car->add<eng::AudioPlayer3D>("EngineSound");
    set_positional(*loop.engine);
    loop.engine->stream = engine_stream_;
    loop.engine->loop = true;
    loop.engine->set_volume_db(float(SILENT_DB));
    // A random start keeps cars from running the shared loop in step; the offset stays within the
    // stream's length.
    loop.engine->play(rng_.randf_range(0.0, std::min(0.9, engine_stream_->length_seconds())));
    if (skid_stream_) {
        loop.skid = car->add<eng::AudioPlayer3D>("SkidSound");
        set_positional(*loop.skid);
        loop.skid->stream = skid_stream_;
        loop.skid->loop = true;
        // Not started yet: update_loop plays it once it is loud enough.
        loop.skid->set_volume_db(float(SILENT_DB));
    }
    loop.base_pitch = engine_base_pitch(source->sound_state().car_id);
    loop.pitch = loop.base_pitch;
    loops_[car->tree_serial()] = loop;
}

void SoundPlayer::update_loop(CarLoop& loop, double dt) {
    if (!loop.engine || !loop.engine->is_inside_tree()) return;
    const SoundCarState car = dynamic_cast<SoundCar*>(loop.car)->sound_state();
    const bool paused = tree()->paused;
    const bool mute = muted();

    double pitch_target = loop.base_pitch;
    double engine_target = SILENT_DB;
    double skid_target = SILENT_DB;
    if (car.alive && !mute && !paused) {
        const eng::Vec3 flat(car.velocity.x, 0.0f, car.velocity.z);
        const double speed = glm::length(flat);
        const double thr = std::fabs(car.throttle_input);
        const double k = std::clamp(speed / 12.0, 0.0, 1.0);
        // At speed 6 with full throttle and no boost k is 0.5, giving 0.75 + 0.45 + 0.2 = 1.4
        // times the base pitch.
        pitch_target = loop.base_pitch * (0.75 + 0.9 * k + 0.2 * thr + (car.boosting ? 0.25 : 0.0));
        // The same car gets max(0.5, 0.7) = 0.7, so 1.8 dB below ENGINE_BASE_DB; standing idle is
        // 6 dB below.
        engine_target = ENGINE_BASE_DB - 6.0 + 6.0 * std::max(k, 0.7 * thr) + (car.boosting ? 2.0 : 0.0);
        // Speed along the car's own side axis is slip: at 3.2 the skid is 3 dB over its base, and
        // from about 4.9 on it stays 8 dB over.
        const double side = std::fabs(glm::dot(car.velocity, car.right));
        if (side > 2.2 && car.controls_enabled)
            skid_target = SKID_BASE_DB + std::clamp(3.0 * (side - 2.2), 0.0, 8.0);
    }

    loop.pitch = approach(loop.pitch, pitch_target, 8.0 * dt);
    // Falls twice as fast as it rises.
    loop.engine_db =
        approach(loop.engine_db, engine_target, (engine_target < loop.engine_db ? 12.0 : 6.0) * dt);
    loop.engine->set_pitch_scale(float(std::clamp(loop.pitch, 0.3, 3.0)));
    loop.engine->set_volume_db(float(loop.engine_db));
    const bool want_paused = paused || mute;
    if (want_paused != loop.engine_paused) {
        loop.engine_paused = want_paused;
        loop.engine->set_stream_paused(want_paused);
    }

    if (!loop.skid) return;
    loop.skid_db = approach(loop.skid_db, skid_target, 10.0 * dt);
    loop.skid->set_volume_db(float(loop.skid_db));
    // The gap between starting above -45 dB and stopping at -50 dB keeps a level near one
    // threshold from switching the player on and off.
    if (loop.skid_db > -45.0 && !loop.skid->is_playing())
        loop.skid->play(rng_.randf_range(0.0, std::min(0.5, skid_stream_->length_seconds())));
    else if (loop.skid_db <= -50.0 && loop.skid->is_playing())
        loop.skid->stop();
}

}  // namespace pf
