// What the plain and the positional player share: their voices, the server they play on while in a tree,
// and the volume, pitch and pause that every voice they start (or already have) follows.
#pragma once

#include "engine/audio/audio_server.h"
#include "engine/audio/voice_set.h"

namespace eng {

class PlayerVoices {
  public:
    void attach(AudioServer& server) { server_ = &server; }
    void detach();  // stops every voice and forgets the server

    // Starts one voice with this player's volume, pitch and pause; false when none could start.
    bool play(VoiceParams params, int max_polyphony);
    void stop();
    bool is_playing() const;
    double playback_position() const;  // of the newest voice
    void set_paused(bool paused);
    void set_volume_db(float db);
    void set_pitch(float pitch);
    // Forgets finished voices; true once, when the last voice has ended by itself since the last play.
    bool update_finished();

    bool paused() const { return paused_; }
    float volume_db() const { return volume_db_; }
    float pitch() const { return pitch_; }
    const VoiceSet& voices() const { return voices_; }
    AudioServer* server() const { return server_; }

  private:
    VoiceSet voices_;
    AudioServer* server_ = nullptr;
    float volume_db_ = 0.0f;
    float pitch_ = 1.0f;
    bool paused_ = false;
    bool was_playing_ = false;
};

}  // namespace eng
