#include "engine/audio/audio_loader.h"

#ifndef __EMSCRIPTEN__
#include <sndfile.h>
#endif

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {

#ifdef __EMSCRIPTEN__
// The browser build has no decoder: every sound the game plays is made in code, and a missing file
// already falls back to that.
AudioStreamPtr AudioLoader::decode_file(const std::string&) {
    return nullptr;
}
#else
namespace {
struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
}  // namespace

AudioStreamPtr AudioLoader::decode_file(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.samplerate <= 0 || info.samplerate > MAX_SAMPLE_RATE ||
        info.frames <= 0)
        return nullptr;
    if (double(info.frames) / info.samplerate > MAX_SECONDS) return nullptr;
    auto stream = std::make_shared<AudioStream>();
    stream->sample_rate = info.samplerate;
    stream->channels = info.channels >= 2 ? 2 : 1;
    stream->path = path;
    // The header's length is a claim, not a promise: read in pieces up to the limit rather than trusting
    // it with one allocation of every channel as float.
    const auto max_frames = sf_count_t(MAX_SECONDS * info.samplerate);
    stream->samples.reserve(size_t(std::min(info.frames, max_frames)) * size_t(stream->channels));
    auto to16 = [](float v) {
        if (!std::isfinite(v)) v = 0.0f;
        return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    // Read as float so every source format (and MP3) converts the same way; past stereo the first two
    // channels are kept.
    constexpr sf_count_t CHUNK_FRAMES = 4096;
    std::vector<float> raw(size_t(CHUNK_FRAMES) * size_t(info.channels));
    sf_count_t total = 0;
    while (total < max_frames) {
        const sf_count_t got =
            sf_readf_float(file.get(), raw.data(), std::min(CHUNK_FRAMES, max_frames - total));
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = &raw[size_t(f) * size_t(info.channels)];
            stream->samples.push_back(to16(frame[0]));
            if (stream->channels == 2) stream->samples.push_back(to16(frame[1]));
        }
        total += got;
    }
    if (total == 0) return nullptr;
    return stream;
}
#endif

AudioStreamPtr AudioLoader::load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    AudioStreamPtr s = decode_file(path);
    cache_[path] = s;
    return s;
}

AudioStreamPtr AudioLoader::load_looped(const std::string& path) {
    const std::string key = path + "#loop";
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    AudioStreamPtr plain = load(path);
    AudioStreamPtr looped;
    if (plain) {
        auto copy = std::make_shared<AudioStream>(*plain);
        copy->loop = true;
        copy->loop_begin = 0;
        copy->loop_end = copy->frame_count();
        looped = copy;
    }
    cache_[key] = looped;
    return looped;
}

}  // namespace eng
