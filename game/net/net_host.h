// NetHost: the authoritative side of a LAN game, the node "Host" under Net. It runs the ENet server, keeps
// the room, admits and refuses joiners, keeps cars distinct and teams balanced, and hands a player's car to
// the computer when the player leaves during a match. Running the match itself (round configuration,
// snapshots, forwarded display calls, sounds and effects, the end) is in net_host_match.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/variant.h"
#include "engine/net/enet_host.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/services.h"
#include "game/net/game_announcer.h"
#include "game/net/lan_link.h"
#include "game/net/net_proto.h"
#include "game/net/request_window.h"

namespace pf {

class Arena;
class Car;
class Game;

struct NetHostOptions {
    uint16_t port = NetProto::GAME_PORT;  // 0: any free port (tests)
    // Monotonic seconds; the snapshot stamps and the wait for a hello read it.
    std::function<double()> clock;
    // Opens the server link; the real ENet server unless a test hands in another.
    std::function<std::unique_ptr<LanLink>(uint16_t port, std::error_code& ec)> open;
    // Answering probes and announcing the game; none unless asked for, so a test never broadcasts.
    std::optional<DiscoveryOptions> discovery;
};

class NetHost : public eng::Node, public NetHostApi {
  public:
    static constexpr const char* NODE_NAME = "Host";
    // A connection that has not said hello by then is dropped: six silent peers would otherwise hold every
    // place of the server for ever.
    static constexpr double HELLO_WAIT = 10.0;
    // Car and team requests of one connection per second; each is a room broadcast to everyone.
    static constexpr int REQUESTS_PER_SECOND = 10;
    static constexpr int MAX_CONNECTIONS = NetProto::MAX_PLAYERS + 2;
    static constexpr int CHANNELS = 2;

    explicit NetHost(NetHostOptions options = {});
    ~NetHost() override;

    // ---- room (net_host.cpp) ----
    // `own` holds "name", "car" and "custom" of the host's player.
    std::error_code start(const std::string& name, const std::string& mode, const std::string& table,
                          int size, const eng::Dictionary& own);
    void stop(const std::string& reason = "host_left");
    bool is_open() const { return link_ != nullptr; }
    void set_room_options(const eng::Dictionary& options);
    void set_car(int pid, const std::string& car, const eng::Dictionary& custom);
    void swap_team(int pid);
    bool can_start() const;

    // One frame of the server: up to 64 events, then the connections that never said hello.
    void poll();
    // A message of a connection, as bytes from the wire.
    void handle(eng::EnetPeerId peer, std::span<const uint8_t> bytes);

    // ---- match (net_host_match.cpp) ----
    void start_match();
    void on_arena_ready(eng::Node& arena) override;
    void forward_hud(const std::string& method, const eng::Array& args) override;
    bool clients_ready() const override;
    void forward_fx(const eng::Dictionary& effect) override;
    void on_match_end() override;
    eng::Dictionary get_input(int pid) const;
    // One physics step: every second one sends a snapshot while a client is connected.
    void physics_step();
    // The snapshot of the present moment (also what the benchmark measures).
    eng::Dictionary snapshot() const;
    // A car driven by the computer from now on; nothing when it already is.
    static void take_over(Car& car, int difficulty, double table_scale, uint64_t seed);

    // ---- state ----
    eng::Dictionary room;
    // The game announcement as a finder receives it, built afresh from the room.
    eng::Dictionary announcement() const;
    const GameAnnouncer* announcer() const { return announcer_.get(); }
    std::map<int, eng::EnetPeerId> peers;  // player id -> connection
    std::map<int, eng::Dictionary> inputs;
    std::set<int> left_pids;
    Arena* arena() const;
    const std::vector<std::string>& body_paths() const { return body_paths_; }
    int connection_count() const { return int(conns_.size()); }
    LanLink* link() const { return link_.get(); }
    double now() const;

    eng::Signal<eng::Dictionary> room_changed;

  protected:
    void _process(double dt) override;
    void _physics_process(double dt) override;
    void _exit_tree() override;

  private:
    struct Conn {
        eng::EnetPeerId id;
        double since = 0.0;
        int pid = -1;
        bool refused = false;
        RequestWindow requests{REQUESTS_PER_SECOND};
    };
    static uint64_t key(eng::EnetPeerId id) { return (uint64_t(id.slot) << 32) | id.generation; }

    Game* game() const;
    eng::Array& players();
    const eng::Array& players() const;
    eng::Dictionary* player(int pid);
    std::string status() const { return room.get_string("status"); }
    std::string mode() const { return room.get_string("mode"); }
    void admit(Conn& c, const eng::Dictionary& hello);
    void refuse(Conn& c, const std::string& reason);
    std::string free_car(const std::string& wanted, int pid) const;
    void departure(eng::EnetPeerId peer);
    void rebalance_teams();
    void send_room();
    void send_to(eng::EnetPeerId peer, const eng::Dictionary& message);
    void broadcast(const eng::Dictionary& message, bool fast = false);
    std::vector<eng::EnetPeerId> admitted() const;
    void on_sound(const std::string& name, const eng::Vec3& position, double strength);
    std::string locale() const;

    NetHostOptions options_;
    std::unique_ptr<LanLink> link_;
    std::map<uint64_t, Conn> conns_;
    eng::Connection sound_connection_;
    // The match (net_host_match.cpp).
    Arena* arena_ = nullptr;
    std::weak_ptr<void> arena_life_;
    int tick_ = 0;
    struct Body {
        eng::Node* node;
        std::weak_ptr<void> life;
    };
    std::vector<Body> bodies_;
    std::vector<std::string> body_paths_;
    std::set<int> ready_pids_;
    bool match_done_ = false;
    std::unique_ptr<GameAnnouncer> announcer_;
};

}  // namespace pf
