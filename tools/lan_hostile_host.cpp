// A hostile host against a real LAN client, all on 127.0.0.1: a raw ENet server that admits the game's own
// client (a whole device in this process, with the client's match view when the game has one) and then
// sends everything a host of the game never would. It checks that the client keeps running, stays
// connected and shows what was valid, and prints what it saw.
//   lan_hostile_host
// Exit status 0 when every check held, 1 otherwise.
//
// What the host sends after the welcome: a room with odd players; a round with an unknown table and car ids
// that are file paths, body paths that climb out of the table (".."), customs of the wrong kinds; display
// calls of unknown methods and of known ones with the wrong kinds; snapshots with NaN poses, a zero
// quaternion, 1,000 pick-ups in each of 40 snapshots and one of 10,000, patches of unknown kinds and huge
// radii; sounds by path; then a valid toast, a valid snapshot and the end of the match.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "game/core/catalog.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/powerups.h"
#include "game/net/lan_messages.h"
#include "game/net/net_proto.h"
#include "tools/check_log.h"
#include "tools/lan_device.h"
#if __has_include("game/net/net_arena.h")
#include "game/net/net_arena.h"
#define PF_HAS_NET_ARENA 1
#endif

namespace {

using pf::lan_tool::LanDevice;
using pf::tool_checks::check;
using pf::tool_checks::Clock;
using pf::tool_checks::seconds_since;

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

struct Server {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    uint16_t port = 0;
    std::vector<eng::Dictionary> received;
    bool down = false;

    Server() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = 0;
        host = enet_host_create(&a, 4, 2, 0, 0);
        if (host) port = host->address.port;
    }
    ~Server() {
        if (host) enet_host_destroy(host);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    void service() {
        if (!host) return;
        ENetEvent e;
        for (int i = 0; i < 64 && enet_host_service(host, &e, 0) > 0; ++i) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) peer = e.peer;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                down = true;
                peer = nullptr;
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                received.push_back(
                    pf::NetProto::decode(std::span<const uint8_t>(e.packet->data, e.packet->dataLength)));
                enet_packet_destroy(e.packet);
            }
        }
    }
    void send(const eng::Dictionary& m, bool fast = false) {
        if (!peer) return;
        const std::vector<uint8_t> bytes = pf::NetProto::encode(m);
        ENetPacket* packet = enet_packet_create(
            bytes.data(), bytes.size(), fast ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
        // A peer that is gone refuses the packet and leaves it to us.
        if (enet_peer_send(peer, fast ? 1 : 0, packet) < 0) enet_packet_destroy(packet);
        enet_host_flush(host);
    }
    int count(const std::string& type) const {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const eng::Dictionary& m) { return m.get_string("t") == type; }));
    }
};

struct Table {
    Server server;
    LanDevice client{"hostile_host_client", "ECHT"};
    double worst_frame_ms = 0;
    double ts = 100.0;

    Table() {
        pf::Hud::install(client.run.tree);
#ifdef PF_HAS_NET_ARENA
        pf::register_net_arena_screen(client.run.tree);
#endif
    }
    void frame() {
        server.service();
        const auto t = Clock::now();
        client.run.step(1);
        worst_frame_ms = std::max(worst_frame_ms, seconds_since(t) * 1000.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    template <class F>
    bool until(F&& done, double seconds) {
        return pf::tool_checks::run_until([this] { frame(); }, done, seconds);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    pf::NetClient* live() const {
        return client.net->client();
    }
    std::string screen() {
        return client.run.tree.current_screen_name();
    }
    pf::Arena* view() {
        return dynamic_cast<pf::Arena*>(client.run.tree.current_screen());
    }
};

eng::Array car(eng::Vec3 p, eng::Quat q, const std::string& powerup = "") {
    return pf::LanMessages::car_state(p, q, eng::Vec3(0.0f), 0.5, 0.0, 0.0,
                                      pf::NetProto::F_ALIVE | pf::NetProto::F_VISIBLE, powerup);
}

eng::Dictionary snapshot(double ts, eng::Array cars, eng::Array pickups = {}, eng::Array patches = {},
                         eng::PackedFloat32Array bodies = {}) {
    return pf::LanMessages::snapshot(ts, std::move(cars), std::move(bodies), std::move(pickups),
                                     std::move(patches));
}

[[maybe_unused]] bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void admit(Table& t) {
    std::printf("-- the client joins the hostile host\n");
    t.client.net->join("127.0.0.1", t.server.port);
    check(t.until([&] { return t.server.count("hello") > 0; }, 5.0), "the client says hello");
    t.server.send(pf::LanMessages::welcome(1));
    eng::Array players{
        pf::LanMessages::room_player(0, "BAAS\x01\x02", "../../etc/passwd", {{"paint", "x"}}, 7),
        pf::LanMessages::room_player(1, "ECHT", "rally", {}, 0),
        eng::Dictionary{{"pid", "zero"}, {"name", 12}}, eng::Variant(42)};
    t.server.send(pf::LanMessages::room(
        pf::LanMessages::room_record("HOSTILE", "ffa", "../../../../tmp/x", 9, "wait", "xx", players)));
    check(t.until([&] { return t.client.net->my_pid == 1; }, 3.0), "the client is admitted");
}

void hostile_round(Table& t) {
    std::printf("-- a round with unknown ids and paths that climb out of the table\n");
    pf::RoundConfig cfg;
    cfg.table = "../../assets/models/../../../etc/passwd";
    cfg.table_scale = 1.0;
    cfg.mode = "ffa";
    cfg.round = 1;
    cfg.cars = {pf::LanMessages::round_car("../../etc/shadow", 0, 0),
                pf::LanMessages::round_car("rally", 1, 0), pf::LanMessages::round_car("/dev/zero", 2, 1),
                pf::LanMessages::round_car("nope", 3, 1)};
    cfg.match_cars = {"../../etc/shadow", "rally", "/dev/zero", "nope"};
    cfg.customs = {{"rally", eng::Dictionary{{"paint", "not a colour"}, {"rims", 99}}}, {"../x", 5}};
    cfg.players = {pf::PlayerEntry{0, -99, "../../etc/shadow", 0, -1, "BAAS"}.to_dict(),
                   pf::PlayerEntry{1, -50, "rally", 0, -1, "ECHT"}.to_dict(), eng::Variant("junk")};
    cfg.scores = {{"rally", "three"}};
    cfg.team_scores = {"a", NaN};
    cfg.bodies = {"../../..", "../Net", "../../root/Game", "Table/../../Net", "/root/Net", "Table/Ball1", ""};
    cfg.locale = "../../../etc/passwd";
    t.server.send(pf::LanMessages::round(cfg));
    const bool shown = t.until([&] { return t.screen() == "net_arena"; }, 5.0);
#ifdef PF_HAS_NET_ARENA
    check(shown, "the client's match view opens on the round");
    check(t.until([&] { return t.server.count("ready") > 0; }, 5.0), "the client says ready");
#else
    std::printf("     (this build has no client match view: only the connection is checked)\n");
    (void)shown;
#endif
    eng::Node* net = t.client.run.tree.root()->get_node(std::string("Net"));
    check(net != nullptr && net->parent() == t.client.run.tree.root(), "Net is still where it was");
    check(t.client.run.tree.root()->get_node(std::string("Game")) != nullptr, "Game is still where it was");
}

void hostile_display(Table& t) {
    std::printf("-- display calls of unknown methods and wrong kinds\n");
    const char* methods[] = {"queue_free",    "free",       "_process",  "set_paused",  "show_pause",
                             "../show_toast", "set_scores", "set_round", "show_banner", "set_title"};
    for (const char* m : methods)
        t.server.send(
            pf::LanMessages::hud(m, eng::Array{eng::Variant(NaN), eng::Dictionary{{"x", 1}}, 1e300}));
    t.server.send(pf::LanMessages::hud("show_toast", eng::Array{42}));
    t.server.send(pf::LanMessages::sound_event("../../../etc/passwd", eng::Vec3(NaN), NaN));
    t.server.send(pf::LanMessages::sound_event("", eng::Vec3(Inf), -1));
    t.server.send(pf::LanMessages::fx({{"kind", "../../x"}, {"pos", eng::Vec3(NaN)}, {"car", "/dev/zero"}}));
    t.frames(30);
    const bool paused = t.client.run.tree.paused;
    check(!paused, "the client's game is not paused by a forwarded call");
    check(t.live() && t.live()->is_connected(), "still connected after the display calls");
}

void hostile_snapshots(Table& t) {
    std::printf("-- snapshots: NaN poses, a zero quaternion, 1,000 pick-ups, odd patches\n");
    const eng::Quat id(1.0f, 0.0f, 0.0f, 0.0f);
    const eng::Quat zero(0.0f, 0.0f, 0.0f, 0.0f);
    eng::Array many;
    // 1,000 fit one packet of the client's 64 KB limit; 10,000 come as one oversized snapshot at the end.
    for (int i = 0; i < 1000; ++i)
        many.push_back(pf::LanMessages::pickup(
            pf::LanMessages::identity(uint64_t(i)),
            i % 2 ? pf::Powerups::KINDS[size_t(i) % pf::Powerups::KINDS.size()] : "../x",
            eng::Vec3(float(i % 20) - 10.0f, 0.5f, 0.0f)));
    eng::Array patches{
        pf::LanMessages::patch(pf::LanMessages::identity(1), "lava", eng::Vec3(0.0f), 1.0),
        pf::LanMessages::patch(pf::LanMessages::identity(2), "ice", eng::Vec3(0.0f), 1e9),
        pf::LanMessages::patch(pf::LanMessages::identity(3), "ice", eng::Vec3(NaN), 1.0),
        pf::LanMessages::patch(pf::LanMessages::identity(4), "ice", eng::Vec3(1.0f, 0.0f, 1.0f), 2.0)};
    eng::PackedFloat32Array bodies;
    for (int i = 0; i < 7; ++i) bodies.insert(bodies.end(), {NaN, NaN, NaN, 0.0f, 0.0f, 0.0f, 0.0f});
    // Snapshots with NaN poses (of cars and of bodies) between valid ones: a snapshot with a number that is
    // not finite goes whole, the valid ones around it show.
    for (int i = 0; i < 40; ++i) {
        t.ts += 1.0 / 30;
        if (i % 2) {
            eng::Array cars{car(eng::Vec3(NaN, 1.0f, 0.0f), id), car(eng::Vec3(1.0f, 0.5f, 0.0f), zero),
                            car(eng::Vec3(Inf, -Inf, NaN), eng::Quat(NaN, NaN, NaN, NaN)),
                            car(eng::Vec3(-3.0f, 0.5f, 2.0f), id)};
            t.server.send(snapshot(t.ts, std::move(cars), {}, {}, bodies), true);
        } else {
            eng::Array cars{
                car(eng::Vec3(-5.0f, 0.5f, 0.0f), id), car(eng::Vec3(1.0f, 0.5f, float(i) * 0.05f), zero),
                car(eng::Vec3(4.0f, 0.5f, -2.0f), id), car(eng::Vec3(-3.0f, 0.5f, 2.0f), id, "../../etc")};
            t.server.send(snapshot(t.ts, std::move(cars), many, patches), true);
        }
        t.frames(2);
    }
    t.frames(20);
    check(t.live() && t.live()->is_connected(), "still connected after the snapshots");
    check(t.worst_frame_ms < 1000.0,
          "no frame of the client took a second (" + std::to_string(t.worst_frame_ms) + " ms)");
    pf::Arena* a = t.view();
#ifdef PF_HAS_NET_ARENA
    check(a != nullptr, "the match view still shows");
    if (a) {
        bool all_finite = true;
        for (pf::Car* c : a->cars) {
            all_finite = all_finite && finite(c->global_position());
            const eng::Mat3& b = c->global_transform().basis;
            for (int k = 0; k < 3; ++k) all_finite = all_finite && finite(b[k]) && glm::length(b[k]) > 0.1f;
        }
        check(all_finite, "every car copy has a finite position and a proper rotation");
        check(a->cars.size() >= 2,
              "the copies of the cars are there (" + std::to_string(a->cars.size()) + ")");
        bool plain_ids = true;
        for (pf::Car* c : a->cars)
            plain_ids =
                plain_ids && !c->car_id.empty() &&
                c->car_id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
        check(plain_ids, "no car copy is named by a path");
        check(a->table() != nullptr, "a table stands for the unknown table id");
        auto* na = dynamic_cast<pf::NetArena*>(a);
        const size_t pickups = na ? na->_pu_nodes.size() : 0;
        check(pickups > 0 && pickups <= 64,
              "at most 64 pick-ups shown, of known kinds (" + std::to_string(pickups) + ")");
        size_t zones = 0;
        bool sane_zones = true;
        for (eng::Node* n : t.client.run.tree.nodes_in_group("surface_zone")) {
            ++zones;
            if (auto* z = dynamic_cast<eng::Node3D*>(n)) {
                sane_zones = sane_zones && finite(z->global_position());
                const double r = z->get_meta("radius", 1.0).as_real(1.0);
                sane_zones = sane_zones && r >= 0.1 && r <= 10.0;
            }
        }
        check(sane_zones && zones > 0,
              "every patch shown is finite with a radius of 0.1-10 (" + std::to_string(zones) + " shown)");
        bool moved = false;
        for (pf::Car* c : a->cars)
            if (std::abs(c->global_position().x - 1.0f) < 0.5f && c->global_position().y > -10.0f)
                moved = true;
        check(moved, "the valid car state places its car");
    }
#else
    (void)a;
#endif
}

void valid_after_all(Table& t) {
    std::printf("-- a valid toast and the end of the match\n");
    t.server.send(pf::LanMessages::hud("show_toast", eng::Array{"BAAS IS WEG: DE COMPUTER RIJDT"}));
#ifdef PF_HAS_NET_ARENA
    // Reliable messages wait behind the megabyte of snapshots ENet is still sending: seconds, not frames.
    pf::Hud* hud = t.view() ? t.view()->find_child_of_type<pf::Hud>() : nullptr;
    t.until([&] { return hud && hud->toast() && !hud->toast()->text().empty(); }, 10.0);
    check(hud && hud->toast() && hud->toast()->is_visible_in_tree() &&
              (hud->toast()->text() == "BAAS IS WEG: DE COMPUTER RIJDT" ||
               hud->toast()->text() == "BAAS LEFT: THE COMPUTER DRIVES"),
          "the valid toast shows, in the client's language (" +
              (hud && hud->toast() ? hud->toast()->text() : "") + ")");
#endif
    const int inputs = t.server.count("in");
    t.frames(30);
    check(t.server.count("in") > inputs, "the client still sends its input");
}

// 10,000 pick-ups are about 400 KB: more than the client's link takes in one packet (64 KB), so ENet drops
// the datagrams that carry it, and with them what else they held. The client may lose the connection over
// it; it must keep running, and either play on or end the session as lost.
bool oversized_snapshot(Table& t) {
    std::printf("-- one snapshot of 10,000 pick-ups\n");
    eng::Array many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(pf::LanMessages::pickup(pf::LanMessages::identity(uint64_t(i)), "battery",
                                               eng::Vec3(float(i % 20) - 10.0f, 0.5f, 0.0f)));
    t.ts += 1.0 / 30;
    t.server.send(snapshot(t.ts, eng::Array{car(eng::Vec3(1.0f, 0.5f, 0.0f), eng::Quat(1, 0, 0, 0))}, many),
                  true);
    t.worst_frame_ms = 0;
    t.until([&] { return !t.live(); }, 10.0);
    check(t.worst_frame_ms < 1000.0,
          "no frame of the client took a second (" + std::to_string(t.worst_frame_ms) + " ms)");
#ifdef PF_HAS_NET_ARENA
    auto* na = dynamic_cast<pf::NetArena*>(t.view());
    const size_t pickups = na ? na->_pu_nodes.size() : 0;
#else
    const size_t pickups = 0;
#endif
    check(pickups <= 64, "at most 64 pick-ups shown (" + std::to_string(pickups) + ")");
    if (t.live()) {
        std::printf("     the connection held\n");
        return true;
    }
    check(t.client.game->net_message == "lost",
          "the session ended as lost (" + t.client.game->net_message + ")");
    check(!t.client.game->setup().net_online, "the client is offline again");
    return false;
}

void goodbye(Table& t) {
    std::printf("-- the end of the match and the goodbye\n");
    t.server.send(pf::LanMessages::end("../../x", 7, {{"rally", 3}}, {1, 2}, {"rally", "/dev/zero"}, {}, 3));
    t.server.send(pf::LanMessages::bye("\x01\x02 odd reason"));
    const auto bye = Clock::now();
    const bool ended = t.until([&] { return !t.live(); }, 10.0);
    check(ended, "the goodbye ends the session (" + std::to_string(seconds_since(bye)) + " s)");
    check(!t.client.game->net_message.empty(), "the reason is left for the online screen");
    t.frames(10);
    check(!t.client.game->setup().net_online, "the client is offline again");
}

}  // namespace

int main() {
    if (enet_initialize() != 0) return 1;
    {
        Table t;
        check(t.server.host != nullptr, "the hostile host listens");
        if (t.server.host) {
            admit(t);
            hostile_round(t);
            hostile_display(t);
            hostile_snapshots(t);
            valid_after_all(t);
            if (oversized_snapshot(t)) goodbye(t);
        }
    }
    enet_deinitialize();
    return pf::tool_checks::checks_result();
}
