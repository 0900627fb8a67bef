// Links pf_game. Encoding and decoding of one host snapshot of four cars, the message sent most often (every
// second physics step to every client): its size in bytes and the microseconds each way.
#include <benchmark/benchmark.h>

#include "game/net/net_proto.h"
#include "tests/game/net/message_examples.h"

namespace {

void BM_EncodeSnapshot(benchmark::State& state) {
    const eng::Dictionary snapshot = net_examples::snapshot();
    size_t bytes = 0;
    for (auto _ : state) {
        pf::Bytes b = pf::NetProto::encode(snapshot);
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["microseconds"] = benchmark::Counter(
        double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EncodeSnapshot);

void BM_DecodeSnapshot(benchmark::State& state) {
    const pf::Bytes b = pf::NetProto::encode(net_examples::snapshot());
    for (auto _ : state) {
        eng::Dictionary d = pf::NetProto::decode(b);
        benchmark::DoNotOptimize(d);
    }
    state.counters["bytes"] = double(b.size());
    state.counters["microseconds"] = benchmark::Counter(
        double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeSnapshot);

}  // namespace

BENCHMARK_MAIN();
