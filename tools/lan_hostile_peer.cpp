// A hostile peer against a LAN host, all on 127.0.0.1: a host and a real client of the game, each in its own
// scene tree, and raw ENet peers that break every rule a client of the game keeps. It checks that the host
// stays responsive and sane and that the real client plays on, and prints what it saw.
//   lan_hostile_peer [--quick]
//   --quick: the flood phases only (no wait for the hello time-out, no killed peer).
// Exit status 0 when every check held, 1 otherwise.
//
// Phases:
//   1. six peers connect and say nothing: after 10 s the host has dropped them, and a seventh, a real
//      client, joins;
//   2. an admitted peer sends NaN and huge inputs, a customisation with sticker 99 and extra keys, a
//      40-character name with emoji, a 1 MiB packet, 10,000-deep nesting, unknown types, 2,000 car
//      requests in a second and a second hello;
//   3. a peer in its own process plays the match and is killed with SIGKILL: one toast, and the computer
//      drives its car ("NetAi") within the time-out.
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/utf8.h"
#include "game/core/catalog.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/net/lan_messages.h"
#include "game/net/net_proto.h"
#include "tools/check_log.h"
#include "tools/lan_device.h"

namespace {

using pf::lan_tool::LanDevice;
using pf::tool_checks::check;
using pf::tool_checks::Clock;
using pf::tool_checks::seconds_since;

// One raw ENet connection that says only what it is told to.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool up = false;
    bool down = false;
    std::vector<eng::Dictionary> received;

    explicit RawPeer(uint16_t port) {
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!host) return;
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer = enet_host_connect(host, &a, 2, 0);
    }
    ~RawPeer() {
        if (host) enet_host_destroy(host);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void service() {
        if (!host) return;
        ENetEvent e;
        for (int i = 0; i < 64 && enet_host_service(host, &e, 0) > 0; ++i) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) up = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) down = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                received.push_back(
                    pf::NetProto::decode(std::span<const uint8_t>(e.packet->data, e.packet->dataLength)));
                enet_packet_destroy(e.packet);
            }
        }
    }
    void send_bytes(const std::vector<uint8_t>& bytes, uint8_t channel = 0) {
        if (!peer || !up) return;
        const enet_uint32 flags = channel == 0 ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
        enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
        enet_host_flush(host);
    }
    void send(const eng::Dictionary& m, uint8_t channel = 0) { send_bytes(pf::NetProto::encode(m), channel); }
    int count(const std::string& type) const {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const eng::Dictionary& m) { return m.get_string("t") == type; }));
    }
};

// The host, the real client and any raw peers, stepped together in real time.
struct Table {
    LanDevice host{"hostile_host", "KEES"};
    std::unique_ptr<LanDevice> real;
    pf::NetClient* client = nullptr;
    std::vector<RawPeer*> raws;
    uint16_t port = 0;
    double worst_frame_ms = 0;
    int client_snapshots = 0;
    int client_rooms = 0;
    std::vector<std::string> client_toasts;

    pf::NetHost& h() { return *host.net->host_node(); }
    // The real client while its session lasts; Net frees it when the session ends.
    pf::NetClient* live() const { return real ? real->net->client() : nullptr; }

    void frame() {
        const auto t = Clock::now();
        host.run.step(1);
        worst_frame_ms = std::max(worst_frame_ms, seconds_since(t) * 1000.0);
        if (real) real->run.step(1);
        for (RawPeer* r : raws) r->service();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    template <class F>
    bool until(F&& done, double seconds) {
        return pf::tool_checks::run_until([this] { frame(); }, done, seconds);
    }
    void join_real() {
        real = std::make_unique<LanDevice>("hostile_real", "ECHT");
        client = real->net->join("127.0.0.1", port);
        real->net->session_over.connect([](const std::string& r) {
            std::printf("     the real client's session ended: %s\n", r.c_str());
        });
        if (!client) return;
        client->room_changed.connect([this](const eng::Dictionary&) { ++client_rooms; });
        client->round_started.connect(
            [this](const eng::Dictionary&) { client->send(pf::LanMessages::ready()); });
        client->hud_call.connect([this](const std::string& m, const eng::Array& a) {
            if (m == "show_toast" && !a.empty()) client_toasts.push_back(a[0].as_string());
        });
    }
    void count_snapshot() {
        if (live() && !live()->sample().empty()) ++client_snapshots;
    }
};

std::vector<uint8_t> deep_nesting(int depth) {
    // {"t": [[[[...]]]]}: the reader gives up at its depth limit instead of the stack.
    std::vector<uint8_t> out;
    auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    };
    word(27);
    word(1);
    word(4);
    word(1);
    word('t');
    for (int i = 0; i < depth; ++i) {
        word(28);
        word(1);
    }
    word(0);
    return out;
}

void silent_peers(Table& t) {
    std::printf("-- six silent peers\n");
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 6; ++i) {
        silent.push_back(std::make_unique<RawPeer>(t.port));
        t.raws.push_back(silent.back().get());
    }
    // Up on both ends: the host hears of a connection a frame after the peer does.
    t.until(
        [&] {
            return t.h().connection_count() == 6 &&
                   std::all_of(silent.begin(), silent.end(), [](auto& s) { return s->up; });
        },
        3.0);
    check(t.h().connection_count() == 6, "six silent connections hold the six places");
    const auto start = Clock::now();
    t.until([&] { return t.h().connection_count() == 0; }, pf::NetHost::HELLO_WAIT + 3.0);
    const double waited = seconds_since(start);
    check(t.h().connection_count() == 0, "the host drops them after " + std::to_string(waited) + " s");
    t.join_real();
    check(t.until([&] { return t.live() && t.live()->pid >= 0; }, 5.0), "a seventh player joins");
    t.raws.clear();
}

void flood(Table& t) {
    std::printf("-- an admitted peer breaking every rule\n");
    RawPeer evil(t.port);
    t.raws.push_back(&evil);
    t.until([&] { return evil.up; }, 3.0);
    const std::string emoji40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "\xF0\x9F\x98\x80";
        return s;
    }();
    evil.send(pf::LanMessages::hello(emoji40, "rally", {{"sticker", 99}, {"rims", 2}, {"evil", "x"}}));
    t.until([&] { return evil.count("welcome") == 1; }, 3.0);
    check(evil.count("welcome") == 1, "the peer is admitted");
    const int evil_pid = 2;
    eng::Dictionary p;
    for (const eng::Variant& v : t.h().room.get("players").as_array())
        if (v.as_dict().get_int("pid") == evil_pid) p = v.as_dict();
    check(eng::utf8_length(p.get_string("name")) == 12,
          "its 40-character emoji name is cut to 12 characters");
    check(p.get_dict("custom") == eng::Dictionary{{"rims", 2}}, "sticker 99 and extra keys are dropped");

    evil.send({{"t", "in"}, {"s", NAN}, {"th", 1e300}, {"b", "yes"}, {"h", 1e30}, {"x", 1}}, 1);
    evil.send({{"t", "in"}, {"s", -INFINITY}, {"th", INFINITY}}, 1);
    t.until([] { return false; }, 0.2);
    const eng::Dictionary in = t.h().get_input(evil_pid);
    check(in.get_real("s") == 0.0 && std::fabs(in.get_real("th")) <= 1.0 && in.size() == 4,
          "NaN and huge inputs arrive finite and within -1..1");

    // 7,000 levels still fit the host's packet limit and reach the reader, which stops at its depth limit.
    evil.send_bytes(deep_nesting(7000));
    for (const char* type : {"welcome", "room", "s", "bye", "reject", "end", "zzz", ""})
        evil.send({{"t", type}});
    evil.send({{"t", 12}});
    evil.send(pf::LanMessages::hello("TWEEDE", "van", {}));
    const int rooms_before = t.client_rooms;
    const auto flood_start = Clock::now();
    int sent = 0;
    // Bounded by count and by time; on a loaded machine the sending may take longer than a second, so the
    // rooms allowed below follow the time it really took.
    while (seconds_since(flood_start) < 10.0 && sent < 2000) {
        for (int i = 0; i < 40 && sent < 2000; ++i, ++sent)
            evil.send(pf::LanMessages::car_choice(std::string(pf::CARS[size_t(sent % 10)].id), {}));
        t.frame();
    }
    const double flood_seconds = seconds_since(flood_start);
    t.until([] { return false; }, 0.5);
    const int rooms = t.client_rooms - rooms_before;
    check(sent == 2000, "2,000 car requests sent in " + std::to_string(flood_seconds) + " s");
    const int allowed = int(std::ceil(flood_seconds + 1.0)) * pf::NetHost::REQUESTS_PER_SECOND;
    check(rooms >= 1 && rooms <= allowed,
          "they made " + std::to_string(rooms) + " rooms for the real client");
    int named = 0;
    for (const eng::Variant& v : t.h().room.get("players").as_array())
        named += v.as_dict().get_string("name") == "TWEEDE" ? 1 : 0;
    check(named == 0, "the second hello changed nothing");
    // Last, as it jams the peer's own reliable channel: ENet drops a packet over the host's limit, and every
    // later reliable message of that peer waits for it for ever.
    std::vector<uint8_t> mib(1 << 20, 0x1b);
    evil.send_bytes(deep_nesting(10000));  // 80 KB: over the limit as well
    evil.send_bytes(mib);
    t.until([] { return false; }, 0.5);
    check(t.live() && !t.live()->ended(), "the real client is still in the room");
    // Its reliable channel is jammed, so no "leave" would get through: it goes with ENet's one notice.
    enet_peer_disconnect_now(evil.peer, 0);
    enet_host_flush(evil.host);
    evil.peer = nullptr;
    check(t.until([&] { return t.h().peers.size() == 1; }, 3.0), "the host lets it go");
    t.raws.clear();
}

// A peer in its own process that joins, says ready and drives until it is killed.
[[noreturn]] void player_process(uint16_t port) {
    RawPeer me(port);
    const auto start = Clock::now();
    int64_t step = 0;
    while (seconds_since(start) < 120) {
        me.service();
        if (me.up && me.count("welcome") == 0 && step == 0) {
            me.send(pf::LanMessages::hello("WEGLOPER", "monster", {}));
            step = 1;
        }
        for (const eng::Dictionary& m : me.received)
            if (m.get_string("t") == "round") me.send(pf::LanMessages::ready());
        me.received.clear();
        if (step > 0) me.send(pf::LanMessages::input(0.3, 1.0, false, 0), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    _exit(0);
}

void killed_mid_match(Table& t) {
    std::printf("-- a player killed with SIGKILL mid-match\n");
    const size_t before = t.h().peers.size();
    const pid_t child = fork();
    if (child == 0) player_process(t.port);
    check(t.until([&] { return t.h().peers.size() == before + 1; }, 5.0),
          "the player of the other process joins");
    const int pid = std::prev(t.h().peers.end())->first;
    t.h().start_match();
    t.until(
        [&] {
            t.count_snapshot();
            return false;
        },
        4.0);
    auto* arena = dynamic_cast<pf::Arena*>(t.host.run.tree.current_screen());
    check(arena && !arena->waiting_for_clients(), "the match runs");
    const int snapshots_before = t.client_snapshots;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto killed = Clock::now();
    auto taken = [&] {
        auto* a = dynamic_cast<pf::Arena*>(t.host.run.tree.current_screen());
        if (!a) return false;
        for (pf::Car* c : a->cars)
            if (c->player_index == pid) return c->find_child("NetAi", false) != nullptr;
        return false;
    };
    const bool done = t.until(
        [&] {
            t.count_snapshot();
            return taken();
        },
        10.0);
    check(done, "the computer drives its car after " + std::to_string(seconds_since(killed)) + " s");
    t.until(
        [&] {
            t.count_snapshot();
            return false;
        },
        1.0);
    int toasts = 0;
    for (const std::string& s : t.client_toasts) toasts += s.find("WEGLOPER") != std::string::npos ? 1 : 0;
    check(toasts == 1, "one toast: " + std::to_string(toasts));
    check(t.client_snapshots > snapshots_before,
          "the real client plays on (" + std::to_string(t.client_snapshots) + " frames with snapshots)");
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (enet_initialize() != 0) {
        std::printf("FAIL enet_initialize\n");
        return 1;
    }
    {
        Table t;
        pf::NetHostOptions o;
        o.port = 0;
        if (std::error_code ec = t.host.net->host_game("HOSTILE", "ffa", "kitchen", 0, o)) {
            std::printf("FAIL cannot open a host: %s\n", ec.message().c_str());
            return 1;
        }
        t.port = t.h().link()->local_port();
        std::printf("host on 127.0.0.1:%u\n", unsigned(t.port));
        if (quick) {
            t.join_real();
            t.until([&] { return t.live() && t.live()->pid >= 0; }, 5.0);
        } else {
            silent_peers(t);
        }
        flood(t);
        if (!quick) killed_mid_match(t);
        std::printf("worst host frame: %.2f ms\n", t.worst_frame_ms);
        // Generous for a sanitized build on a busy machine; a host that blocks on a peer takes seconds.
        check(t.worst_frame_ms < 1000.0, "the host stays responsive");
    }
    enet_deinitialize();
    return pf::tool_checks::checks_result();
}
