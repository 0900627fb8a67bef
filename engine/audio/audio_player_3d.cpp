#include "engine/audio/audio_player_3d.h"

#include "engine/scene/scene_tree.h"

namespace eng {

void AudioPlayer3D::_enter_tree() {
    server_ = &AudioServer::of(*tree());
    if (autoplay) play();
}

void AudioPlayer3D::_exit_tree() {
    if (server_) voices_.stop_all(*server_);
    server_ = nullptr;
    was_playing_ = false;
}

void AudioPlayer3D::play(double from_position) {
    if (!server_) return;
    VoiceParams p;
    p.stream = stream;
    p.volume_db = volume_db_;
    p.pitch = pitch_;
    p.bus = bus;
    p.from = from_position;
    p.loop = loop;
    p.paused = paused_;
    p.positional = true;
    p.position = global_position();
    p.unit_size = unit_size;
    p.max_distance = max_distance;
    p.panning_strength = panning_strength;
    if (voices_.start(*server_, p, max_polyphony)) was_playing_ = true;
}

void AudioPlayer3D::stop() {
    if (server_) voices_.stop_all(*server_);
    was_playing_ = false;
}

bool AudioPlayer3D::is_playing() const {
    return server_ && voices_.any_playing(*server_);
}

double AudioPlayer3D::get_playback_position() const {
    return server_ ? server_->playback_position(voices_.newest(*server_)) : 0.0;
}

void AudioPlayer3D::set_stream_paused(bool paused) {
    paused_ = paused;
    if (server_) voices_.each([&](VoiceId id) { server_->set_paused(id, paused); });
}

void AudioPlayer3D::set_volume_db(float db) {
    volume_db_ = db;
    if (server_) voices_.each([&](VoiceId id) { server_->set_volume_db(id, db); });
}

void AudioPlayer3D::set_pitch_scale(float pitch) {
    pitch_ = pitch;
    if (server_) voices_.each([&](VoiceId id) { server_->set_pitch(id, pitch); });
}

void AudioPlayer3D::_process(double) {
    if (!server_) return;
    voices_.prune(*server_);
    const Vec3 pos = global_position();
    voices_.each([&](VoiceId id) { server_->set_position(id, pos); });
    bool now = voices_.any_playing(*server_);
    if (was_playing_ && !now) {
        was_playing_ = false;
        finished.emit();
    }
}

}  // namespace eng
