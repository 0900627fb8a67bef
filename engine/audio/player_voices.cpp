/*
 * Passes one player's volume, pitch and pause to its voices, old and new. Without a server the
 * setters still store their values for the next play, while queries answer false or 0.
 */
#include "engine/audio/player_voices.h"

namespace eng {

void PlayerVoices::detach() {
    if (server_) voices_.stop_all(*server_);
    server_ = nullptr;
    was_playing_ = false;
}

bool PlayerVoices::play(VoiceParams p, int max_polyphony) {
    if (!server_) return false;
    // These three replace whatever the caller put in its params.
    p.volume_db = volume_db_;
    p.pitch = pitch_;
    p.paused = paused_;
    if (!voices_.start(*server_, p, max_polyphony)) return false;
    was_playing_ = true;
    return true;
}

void PlayerVoices::stop() {
    if (server_) voices_.stop_all(*server_);
    was_playing_ = false;
}

bool PlayerVoices::is_playing() const {
    return server_ && voices_.any_playing(*server_);
}

double PlayerVoices::playback_position() const {
    return server_ ? server_->playback_position(voices_.newest(*server_)) : 0.0;
}

void PlayerVoices::set_paused(bool paused) {
    paused_ = paused;
    if (server_) voices_.each([&](VoiceId id) { server_->set_paused(id, paused); });
}

void PlayerVoices::set_volume_db(float db) {
    volume_db_ = db;
    if (server_) voices_.each([&](VoiceId id) { server_->set_volume_db(id, db); });
}

void PlayerVoices::set_pitch(float pitch) {
    pitch_ = pitch;
    if (server_) voices_.each([&](VoiceId id) { server_->set_pitch(id, pitch); });
}

// stop() and detach() clear was_playing_, so an end they cause is not reported here; clearing it
// below keeps a later call from reporting the same end twice.
bool PlayerVoices::update_finished() {
    if (!server_) return false;
    voices_.prune(*server_);
    if (!was_playing_ || voices_.any_playing(*server_)) return false;
    was_playing_ = false;
    return true;
}

}  // namespace eng
