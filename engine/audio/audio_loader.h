// Reads WAV and MP3 files into streams, once per path. A missing or unreadable file gives no stream
// (the caller plays silence), never an error.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_stream.h"

namespace eng {

class AudioLoader {
  public:
    // nullptr when the file is missing, unreadable, empty, longer than MAX_SECONDS or above
    // MAX_SAMPLE_RATE.
    AudioStreamPtr load(const std::string& path);
    // As load, but with the whole length set to loop.
    AudioStreamPtr load_looped(const std::string& path);
    bool is_cached(const std::string& path) const { return cache_.count(path) > 0; }
    void clear() { cache_.clear(); }

    // Decodes without caching.
    static AudioStreamPtr decode_file(const std::string& path);

    // A sound file longer than this is refused rather than filling memory (a ten-minute track is 100 MB).
    static constexpr double MAX_SECONDS = 600.0;
    // Higher rates are no sound anyone recorded for a game; the mixer is not made for them.
    static constexpr int MAX_SAMPLE_RATE = 384000;

  private:
    std::map<std::string, AudioStreamPtr> cache_;  // misses are cached too: a missing file stays silent
};

}  // namespace eng
