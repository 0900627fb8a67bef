// A node that plays a stream on a bus (not positional). Outside a tree it is silent. Leaving the tree
// stops it. `finished` fires when the last of its voices ends by itself (checked each processed frame).
#pragma once

#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/audio/player_voices.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace eng {

class AudioPlayer : public Node {
  public:
    explicit AudioPlayer(std::string name = "AudioPlayer") : Node(std::move(name)) {}

    AudioStreamPtr stream;
    std::string bus = "Master";
    int max_polyphony = 1;
    bool loop = false;      // loops the whole stream even when it does not loop itself
    bool autoplay = false;  // starts on entering the tree

    void play(double from_position = 0.0);
    void stop();
    bool is_playing() const;
    double get_playback_position() const;  // of the newest voice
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
