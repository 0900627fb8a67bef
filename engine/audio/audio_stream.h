// Decoded sound in memory: 16-bit samples, mono or stereo, with an optional forward loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioStream {
    int sample_rate = 44100;
    int channels = 1;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved
    bool loop = false;
    int64_t loop_begin = 0;  // frames
    int64_t loop_end = 0;    // frames; 0 or past the end means the whole length
    std::string path;        // where it came from, "" when generated

    int64_t frame_count() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
    double length_seconds() const { return sample_rate > 0 ? double(frame_count()) / sample_rate : 0.0; }
    bool empty() const { return frame_count() == 0; }
};

using AudioStreamPtr = std::shared_ptr<const AudioStream>;

}  // namespace eng
