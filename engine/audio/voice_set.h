// The voices one player has started, oldest first, with its voice limit: a new voice past the limit
// cuts the oldest (max_polyphony 1 is the usual "restart").
#pragma once

#include <vector>

#include "engine/audio/audio_server.h"

namespace eng {

class VoiceSet {
  public:
    VoiceId start(AudioServer& server, const VoiceParams& params, int max_polyphony);
    void stop_all(AudioServer& server);
    void prune(const AudioServer& server);  // forgets finished voices
    bool any_playing(const AudioServer& server) const;
    VoiceId newest(const AudioServer& server) const;  // 0 when none plays
    const std::vector<VoiceId>& ids() const { return ids_; }
    template <class Fn>
    void each(Fn&& fn) const {
        for (VoiceId id : ids_) fn(id);
    }

  private:
    std::vector<VoiceId> ids_;
};

}  // namespace eng
