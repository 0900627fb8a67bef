/*
 * Keeps voice ids in start order, so the front is the oldest; the server owns the voices, and ids
 * of finished ones linger until a prune.
 */
#include "engine/audio/voice_set.h"

#include <algorithm>

namespace eng {

void VoiceSet::prune(const AudioServer& server) {
    std::erase_if(ids_, [&](VoiceId id) { return !server.is_playing(id); });
}

VoiceId VoiceSet::start(AudioServer& server, const VoiceParams& params, int max_polyphony) {
    // Pruning first keeps finished voices from using up the limit and getting a live one cut. The
    // limit is at least 1, so the loop never reads an empty list.
    prune(server);
    const size_t limit = size_t(std::max(1, max_polyphony));
    while (ids_.size() >= limit) {
        server.stop(ids_.front());
        ids_.erase(ids_.begin());
    }
    VoiceId id = server.play(params);
    if (id) ids_.push_back(id);
    return id;
}

void VoiceSet::stop_all(AudioServer& server) {
    for (VoiceId id : ids_) server.stop(id);
    ids_.clear();
}

bool VoiceSet::any_playing(const AudioServer& server) const {
    return std::any_of(ids_.begin(), ids_.end(), [&](VoiceId id) { return server.is_playing(id); });
}

VoiceId VoiceSet::newest(const AudioServer& server) const {
    for (auto it = ids_.rbegin(); it != ids_.rend(); ++it) {
        if (server.is_playing(*it)) return *it;
    }
    return 0;
}

}  // namespace eng
