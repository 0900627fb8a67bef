/*
 * Plays a node's stream through the audio server of its tree, handing the actual voice handling to
 * voices_. The stream, bus and loop settings are read when play is called, so changing them later
 * affects the next play and not what already sounds.
 */
#include "engine/audio/audio_player.h"

#include "engine/scene/scene_tree.h"

namespace eng {

void AudioPlayer::_enter_tree() {
    // Attached before autoplay, which needs the server.
    voices_.attach(AudioServer::of(*tree()));
    if (autoplay) play();
}

void AudioPlayer::_exit_tree() {
    voices_.detach();
}

void AudioPlayer::play(double from_position) {
    VoiceParams p;
    p.stream = stream;
    p.bus = bus;
    p.from = from_position;
    p.loop = loop;
    voices_.play(p, max_polyphony);
}

void AudioPlayer::stop() {
    voices_.stop();
}
bool AudioPlayer::is_playing() const {
    return voices_.is_playing();
}
double AudioPlayer::get_playback_position() const {
    return voices_.playback_position();
}
void AudioPlayer::set_stream_paused(bool paused) {
    voices_.set_paused(paused);
}
void AudioPlayer::set_volume_db(float db) {
    voices_.set_volume_db(db);
}
void AudioPlayer::set_pitch_scale(float pitch) {
    voices_.set_pitch(pitch);
}

void AudioPlayer::_process(double) {
    if (voices_.update_finished()) finished.emit();
}

}  // namespace eng
