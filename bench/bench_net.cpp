// Network poll cost per frame: the main loop polls the context even when nobody says anything; a LAN host's
// snapshot of four cars, built and encoded, per LAN table; and the bytes a LAN match puts on the wire per
// client and second, both ways, from the ENet counters; how far a client's copy of a car is from the host's
// while it drives straight; the host's frame time alone and with three clients, headless and drawn. Links
// pf_game. Loopback only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "bench/drawn_match.h"
#include "engine/net/net_context.h"
#include "engine/net/tcp_stream.h"
#include "engine/net/websocket.h"
#include "engine/ui/ui_setup.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/car_input_source.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "game/net/net_arena.h"
#include "game/net/net_proto.h"
#include "tools/lan_device.h"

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

using pf::lan_tool::LanDevice;

// A host alone in a match on one LAN table, four cars on it, 4 s after the round began.
void BM_SnapshotFourCars(benchmark::State& state) {
    const std::string table(pf::NetProto::TABLES[size_t(state.range(0))]);
    LanDevice host("bench_net_snap", "KEES");
    pf::NetHostOptions o;
    o.port = 0;
    if (host.net->host_game("BENCH", "ffa", table, 0, o)) {
        state.SkipWithError("cannot open a host on loopback");
        return;
    }
    pf::NetHost& h = *host.net->host_node();
    h.start_match();
    host.run.step_seconds(4.0);
    auto* arena = dynamic_cast<pf::Arena*>(host.run.tree.current_screen());
    if (!arena || arena->cars.size() != 4) {
        state.SkipWithError("no match of four cars");
        return;
    }
    h.on_arena_ready(*arena);  // the bodies of this table, as each round takes them
    size_t bytes = 0;
    for (auto _ : state) {
        pf::Bytes b = pf::NetProto::encode(h.snapshot());
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.SetLabel(table);
    state.counters["snapshot_bytes"] = double(bytes);
    state.counters["synced_bodies"] = double(h.body_paths().size());
    state.counters["snapshots_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SnapshotFourCars)
    ->DenseRange(0, int(pf::NetProto::TABLES.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// A 60 s headless match over 127.0.0.1 with 1 or 3 clients; every device stepped at 60 frames a second of
// game time, as fast as it goes.
void BM_LanMatchTraffic(benchmark::State& state) {
    const int clients = int(state.range(0));
    constexpr double SECONDS = 60.0;
    double down = 0, up = 0;
    for (auto _ : state) {
        LanDevice host("bench_net_host", "KEES");
        pf::NetHostOptions o;
        o.port = 0;
        if (host.net->host_game("BENCH", "ffa", "kitchen", 0, o)) {
            state.SkipWithError("cannot open a host on loopback");
            return;
        }
        pf::NetHost& h = *host.net->host_node();
        const uint16_t port = h.link()->local_port();
        std::vector<std::unique_ptr<LanDevice>> devices;
        std::vector<pf::NetClient*> joined;
        for (int i = 0; i < clients; ++i) {
            devices.push_back(std::make_unique<LanDevice>("bench_net_c" + std::to_string(i), "SPELER"));
            pf::NetClient* c = devices.back()->net->join("127.0.0.1", port);
            c->round_started.connect([c](const eng::Dictionary&) { c->send(pf::LanMessages::ready()); });
            joined.push_back(c);
        }
        auto step = [&] {
            host.run.step(1);
            for (auto& d : devices) d->run.step(1);
        };
        for (int i = 0; i < 600 && int(h.peers.size()) < clients; ++i) step();
        if (int(h.peers.size()) < clients) {
            state.SkipWithError("the clients did not join");
            return;
        }
        h.start_match();
        const uint64_t sent0 = h.link()->bytes_sent(), received0 = h.link()->bytes_received();
        for (int i = 0; i < int(SECONDS * 60); ++i) step();
        down = double(h.link()->bytes_sent() - sent0) / clients / SECONDS;
        up = double(h.link()->bytes_received() - received0) / clients / SECONDS;
    }
    state.counters["down_bytes_per_second_per_client"] = down;
    state.counters["up_bytes_per_second_per_client"] = up;
}
BENCHMARK(BM_LanMatchTraffic)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The host's own frame time (its tree stepped once: the match, the snapshots, ENet and every message)
// over `seconds` of a LAN match on the kitchen table, alone and with three clients on 127.0.0.1, in turn with
// the same seed. A host alone plays its three other cars itself; each client drives its car in slow
// curves (full throttle, a steer that swings back and forth), as a player would keep it moving. The
// clients' own frames are not counted: they are other machines. `frame` steps the host once; the result
// is the time of each of its frames in the match, in ms, or nothing when the match did not start.
std::vector<double> host_frames(pf::Net& net, const std::function<void()>& frame, int clients, int seconds) {
    const int frames = 60 * seconds;
    pf::NetHostOptions o;
    o.port = 0;
    if (net.host_game("BENCH", "ffa", "kitchen", 0, o)) return {};
    pf::NetHost& h = *net.host_node();
    const uint16_t port = h.link()->local_port();
    std::vector<std::unique_ptr<LanDevice>> devices;
    for (int i = 0; i < clients; ++i) {
        devices.push_back(std::make_unique<LanDevice>("bench_net_frame_c" + std::to_string(i), "SPELER"));
        pf::NetClient* c = devices.back()->net->join("127.0.0.1", port);
        c->round_started.connect([c](const eng::Dictionary&) { c->send(pf::LanMessages::ready()); });
    }
    for (int i = 0; i < 600 && int(h.peers.size()) < clients; ++i) {
        frame();
        for (auto& d : devices) d->run.step(1);
    }
    if (int(h.peers.size()) < clients) return {};
    h.start_match();
    std::vector<double> times;
    times.reserve(size_t(frames));
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        for (size_t i = 0; i < devices.size(); ++i) {
            // Held on the client's touch controls, so its own input message of the step carries it.
            pf::TouchState& touch = devices[i]->game->touch();
            touch.touch_steer = 0.6 * std::sin(f / 50.0 + double(i));
            touch.touch_throttle = 1;
            devices[i]->run.step(1);
        }
    }
    return times;
}

double host_frame_ms(int clients) {
    LanDevice host("bench_net_frame_host", "KEES", 11);
    const std::vector<double> times = host_frames(
        *host.net, [&] { host.run.step(1); }, clients, 30);
    if (times.empty()) return -1;
    return std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
}

void BM_LanHostFrame(benchmark::State& state) {
    double alone = 0, with_clients = 0;
    for (auto _ : state) {
        const double a = host_frame_ms(0), b = host_frame_ms(3);
        if (a < 0 || b < 0) {
            state.SkipWithError("the LAN match on loopback did not start");
            return;
        }
        alone += a;
        with_clients += b;
    }
    const double n = double(state.iterations());
    state.counters["host_frame_ms_alone"] = alone / n;
    state.counters["host_frame_ms"] = with_clients / n;
    state.counters["ratio"] = with_clients / alone;
}
BENCHMARK(BM_LanHostFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same over 12 s, with the host drawing every frame as a host's machine does (1280x720, the desktop's
// default quality, its display over the match, on the software renderer): the frame time a player on the host
// has. The median frame after the first two seconds (the round loading its shaders), -1 without GL.
double host_drawn_frame_ms(int clients, std::string* error) {
    auto m = pf::bench::open_drawn_match(1280, 720, "bench_net_drawn_host", 11, error);
    if (!m) return -1;
    m->game->settings().quality = 1;
    m->game->apply_settings();
    m->game->seed_random(11);
    m->game->record().player_name = "KEES";
    auto* net = static_cast<pf::Net*>(m->tree.add_service(std::make_unique<pf::Net>()));
    m->canvas = eng::ui::ui_canvas(eng::ui::install_ui(m->tree), m->renderer());
    m->tree.advance(1.0 / 60.0);
    std::vector<double> times = host_frames(
        *net,
        [&] {
            m->tree.advance(1.0 / 60.0);
            m->draw_frame();
        },
        clients, 12);
    constexpr size_t LOADING = 120;
    if (times.size() <= LOADING) {
        *error = "the LAN match on loopback did not start";
        return -1;
    }
    times.erase(times.begin(), times.begin() + LOADING);
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void BM_LanHostDrawnFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<double> alone, with_clients;
    for (auto _ : state) {
        std::string error;
        const double a = host_drawn_frame_ms(0, &error), b = host_drawn_frame_ms(3, &error);
        if (a < 0 || b < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        alone.push_back(a);
        with_clients.push_back(b);
    }
    const double a = std::accumulate(alone.begin(), alone.end(), 0.0) / double(alone.size());
    const double b =
        std::accumulate(with_clients.begin(), with_clients.end(), 0.0) / double(with_clients.size());
    state.counters["host_frame_ms_alone"] = a;
    state.counters["host_frame_ms"] = b;
    state.counters["ratio"] = b / a;
}
BENCHMARK(BM_LanHostDrawnFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// Full throttle, wheels straight: the host's own car driving straight on.
struct StraightOn : pf::CarInputSource {
    pf::CarCommand next_command(const pf::Car&) override { return {0.0, 1.0, false, false}; }
};

// Host and client over 127.0.0.1, both on one game clock (60 frames a second, stepped as fast as they go),
// the client in its match view. The host's car drives straight from its spawn; every frame while it runs
// above 2 m/s, the client's copy is compared with the host's car at the same moment (what the player on the
// client sees: the view shows the world INTERP_DELAY behind) and with the host's car INTERP_DELAY earlier
// (what the interpolation itself adds).
void BM_ClientPositionError(benchmark::State& state) {
    double same_moment = 0, delayed = 0, delayed_max = 0, frames_measured = 0;
    for (auto _ : state) {
        double clock = 100.0;
        LanDevice host("bench_net_err_host", "KEES");
        pf::NetHostOptions o;
        o.port = 0;
        o.clock = [&clock] { return clock; };
        if (host.net->host_game("BENCH", "duel", "kitchen", 0, o)) {
            state.SkipWithError("cannot open a host on loopback");
            return;
        }
        pf::NetHost& h = *host.net->host_node();
        LanDevice client("bench_net_err_client", "ANOUK");
        pf::register_net_arena_screen(client.run.tree);
        for (const char* screen : {"online", "victory"})
            client.run.tree.register_screen(screen, [screen] { return std::make_unique<eng::Node>(screen); });
        pf::NetClientOptions co;
        co.clock = [&clock] { return clock; };
        client.net->join("127.0.0.1", h.link()->local_port(), std::move(co));
        auto step = [&] {
            clock += 1.0 / 60;
            host.run.step(1);
            client.run.step(1);
        };
        for (int i = 0; i < 600 && h.peers.empty(); ++i) step();
        if (h.peers.empty()) {
            state.SkipWithError("the client did not join");
            return;
        }
        h.start_match();
        pf::Car* driver = nullptr;
        for (int i = 0; i < 600 && !driver; ++i) {
            step();
            if (auto* a = dynamic_cast<pf::Arena*>(host.run.tree.current_screen()))
                for (pf::Car* c : a->cars)
                    if (c->player_index == 0 && c->controls_enabled) driver = c;
        }
        auto* view = dynamic_cast<pf::NetArena*>(client.run.tree.current_screen());
        pf::Car* copy = view ? view->car_by_id(driver ? driver->car_id : "") : nullptr;
        if (!driver || !copy) {
            state.SkipWithError("no round under way on both devices");
            return;
        }
        driver->set_input_source(std::make_unique<StraightOn>());
        std::deque<std::pair<double, eng::Vec3>> past;  // the host car's places, newest last
        double sum_now = 0, sum_delayed = 0;
        int n = 0;
        for (int i = 0; i < 90 && driver->alive; ++i) {
            step();
            const eng::Vec3 at = driver->global_position();
            past.push_back({clock, at});
            if (past.size() > 30) past.pop_front();
            if (glm::length(driver->linear_velocity()) < 2.0f || i < 10) continue;
            const double then = clock - pf::NetProto::INTERP_DELAY;
            eng::Vec3 was = past.front().second;
            for (size_t k = 1; k < past.size(); ++k)
                if (past[k].first >= then) {
                    const double f = (then - past[k - 1].first) / (past[k].first - past[k - 1].first);
                    was = past[k - 1].second + (past[k].second - past[k - 1].second) * float(f);
                    break;
                }
            const eng::Vec3 shown = copy->global_position();
            const double d = glm::length(shown - was);
            sum_now += glm::length(shown - at);
            sum_delayed += d;
            delayed_max = std::max(delayed_max, d);
            ++n;
        }
        if (n == 0) {
            state.SkipWithError("the car never drove");
            return;
        }
        same_moment = sum_now / n;
        delayed = sum_delayed / n;
        frames_measured = n;
    }
    state.counters["position_error_m"] = same_moment;
    state.counters["position_error_behind_m"] = delayed;
    state.counters["position_error_behind_max_m"] = delayed_max;
    state.counters["frames"] = frames_measured;
}
BENCHMARK(BM_ClientPositionError)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
