// Network poll cost per frame: the main loop polls the context even when nobody says anything. Links
// pf_game (uses eng_net). Loopback only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/net_context.h"
#include "engine/net/tcp_stream.h"
#include "engine/net/websocket.h"

namespace {

// 8 phones connected and quiet: one poll with nothing pending.
void BM_PollEightIdleWebSockets(benchmark::State& state) {
    constexpr int CONNECTIONS = 8;
    eng::NetContext ctx;
    eng::TcpListener listener(ctx);
    if (listener.listen(0)) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    std::string url = "ws://127.0.0.1:" + std::to_string(listener.local_port()) + "/";
    std::vector<std::unique_ptr<eng::WebSocketClient>> clients;
    std::vector<std::unique_ptr<eng::WebSocketConnection>> servers;
    for (int i = 0; i < CONNECTIONS; ++i) {
        clients.push_back(std::make_unique<eng::WebSocketClient>(ctx));
        clients.back()->connect(url);
    }
    auto all_open = [&] {
        if (servers.size() < CONNECTIONS) return false;
        for (const auto& c : clients)
            if (!c->is_open()) return false;
        for (const auto& s : servers)
            if (!s->is_open()) return false;
        return true;
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!all_open() && std::chrono::steady_clock::now() < end) {
        ctx.poll();
        eng::TcpStream s = listener.accept();
        if (s.status() == eng::TcpStream::Status::connected)
            servers.push_back(std::make_unique<eng::WebSocketConnection>(std::move(s)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!all_open()) {
        state.SkipWithError("the connections did not open");
        return;
    }
    size_t handlers = 0;
    for (auto _ : state) handlers += ctx.poll();
    state.counters["handlers_run"] = static_cast<double>(handlers);
    state.counters["time_per_poll"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PollEightIdleWebSockets);

}  // namespace

BENCHMARK_MAIN();
