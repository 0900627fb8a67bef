// A node that plays a stream from its place in the world: louder near the listener, panned by direction.
// Gain is unit_size / distance past unit_size, silent past max_distance (0: no limit); panning_strength
// scales the left-right pan (0: centred). The position follows the node each processed frame.
#pragma once

#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/audio/player_voices.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace eng {

class AudioPlayer3D : public Node3D {
  public:
    explicit AudioPlayer3D(std::string name = "AudioPlayer3D") : Node3D(std::move(name)) {}

    AudioStreamPtr stream;
    std::string bus = "Master";
    int max_polyphony = 1;
    bool loop = false;  // loops the whole stream even when it does not loop itself
    bool autoplay = false;
    float unit_size = 10.0f;
    float max_distance = 0.0f;
    float panning_strength = 1.0f;

    void play(double from_position = 0.0);
    void stop();
    bool is_playing() const;
    double get_playback_position() const;
    void set_stream_paused(bool paused);
    bool is_stream_paused() const { return voices_.paused(); }
    void set_volume_db(float db);
    float volume_db() const { return voices_.volume_db(); }
    void set_pitch_scale(float pitch);
    float pitch_scale() const { return voices_.pitch(); }
    const VoiceSet& voices() const { return voices_.voices(); }
    AudioServer* server() const { return voices_.server(); }

    Signal<> finished;

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    PlayerVoices voices_;
};

}  // namespace eng
