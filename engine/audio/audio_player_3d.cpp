/*
 * Plays a stream from the node's place in the world by filling in positional voice settings and
 * handing them to voices_. Distance and panning settings are read at play, while the position is
 * sent again on each processed frame, so a changed max_distance waits for the next play but a
 * moved node is heard at once.
 */
#include "engine/audio/audio_player_3d.h"

#include "engine/scene/scene_tree.h"

namespace eng {

void AudioPlayer3D::_enter_tree() {
    voices_.attach(AudioServer::of(*tree()));
    if (autoplay) play();
}

void AudioPlayer3D::_exit_tree() {
    voices_.detach();
}

void AudioPlayer3D::play(double from_position) {
    VoiceParams p;
    p.stream = stream;
    p.bus = bus;
    p.from = from_position;
    p.loop = loop;
    p.positional = true;
    p.position = global_position();
    p.unit_size = unit_size;
    p.max_distance = max_distance;
    p.panning_strength = panning_strength;
    voices_.play(p, max_polyphony);
}

void AudioPlayer3D::stop() {
    voices_.stop();
}
bool AudioPlayer3D::is_playing() const {
    return voices_.is_playing();
}
double AudioPlayer3D::get_playback_position() const {
    return voices_.playback_position();
}
void AudioPlayer3D::set_stream_paused(bool paused) {
    voices_.set_paused(paused);
}
void AudioPlayer3D::set_volume_db(float db) {
    voices_.set_volume_db(db);
}
void AudioPlayer3D::set_pitch_scale(float pitch) {
    voices_.set_pitch(pitch);
}

void AudioPlayer3D::_process(double) {
    const bool ended = voices_.update_finished();
    // The voices still playing follow the node.
    if (AudioServer* s = voices_.server()) {
        const Vec3 pos = global_position();
        voices_.voices().each([&](VoiceId id) { s->set_position(id, pos); });
    }
    // Emitted last, once the positions are up to date, because a handler may start new voices or
    // change the node.
    if (ended) finished.emit();
}

}  // namespace eng
