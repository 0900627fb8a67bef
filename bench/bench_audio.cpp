// Links pf_game. Mixer cost per frame with the voice cap full of positional voices (null backend, so
// this is the bookkeeping the game pays on every machine).
#include <benchmark/benchmark.h>

#include "engine/audio/audio_server.h"
#include "engine/audio/synth.h"

namespace {

void BM_MixerUpdate(benchmark::State& state) {
    eng::AudioServer audio(eng::AudioServer::Backend::Null);
    audio.add_bus("SFX");
    eng::SynthSpec spec;
    spec.duration = 2.0;
    auto stream = std::make_shared<eng::AudioStream>(*eng::Synth::render(spec));
    stream->loop = true;
    std::vector<eng::VoiceId> ids;
    for (int i = 0; i < eng::AudioServer::MAX_VOICES; ++i) {
        eng::VoiceParams p;
        p.stream = stream;
        p.bus = "SFX";
        p.positional = true;
        p.unit_size = 22.0f;
        p.max_distance = 80.0f;
        p.position = {float(i), 0.0f, float(-i)};
        ids.push_back(audio.play(p));
    }
    int64_t frames = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < ids.size(); ++i)
            audio.set_position(ids[i], {float(i) + float(frames % 7), 0.0f, 1.0f});
        audio.update(1.0 / 60);
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerUpdate)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
