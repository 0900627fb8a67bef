// Links pf_game. The phone messages the big screen handles most: a steer message and a button message,
// each read from its text and turned into pad events; and the worst frame text a phone may send (64 KiB of
// nesting) turned away. Counter: messages a second.
#include <benchmark/benchmark.h>

#include "game/remote/phone_message_handler.h"

namespace {

void run(benchmark::State& state, const std::string& text) {
    size_t events = 0;
    pf::PhonePad pad(100, [&](eng::InputEvent) { ++events; });
    for (auto _ : state) {
        pf::PhoneReply r = pf::handle_phone_text(text, pad);
        benchmark::DoNotOptimize(r);
    }
    state.counters["messages"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(events);
}

void BM_SteerMessage(benchmark::State& state) {
    run(state, R"({"t":"s","v":0.37})");
}
BENCHMARK(BM_SteerMessage);

void BM_ButtonMessage(benchmark::State& state) {
    run(state, R"({"t":"b","b":"gas","p":1})");
}
BENCHMARK(BM_ButtonMessage);

void BM_DeepFrameRefused(benchmark::State& state) {
    run(state, std::string(32768, '[') + std::string(32768, ']'));
}
BENCHMARK(BM_DeepFrameRefused);

}  // namespace

BENCHMARK_MAIN();
