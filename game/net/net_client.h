// NetClient: the joining side of a LAN game, the node "Client" under Net. It connects to the host,
// introduces the player, turns the host's messages into signals, buffers snapshots for the match view and
// sends the player's input every physics step of a match. Whoever owns it frees it only after a signal that
// ends the session has returned (queue_free), never inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/variant.h"
#include "engine/net/enet_host.h"
#include "engine/net/host_lookup.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/net/lan_link.h"
#include "game/net/net_proto.h"
#include "game/net/snapshot_buffer.h"

namespace pf {

class Game;

struct NetClientOptions {
    std::function<double()> clock;  // monotonic seconds
    // Host names to addresses; the system resolver unless a test hands in a table.
    std::shared_ptr<const eng::HostLookup> lookup;
    std::function<std::unique_ptr<LanLink>(std::error_code& ec)> open;
};

class NetClient : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "Client";
    static constexpr double WELCOME_WAIT = 6.0;

    explicit NetClient(NetClientOptions options = {});
    ~NetClient() override;

    void join(const std::string& address, uint16_t port = NetProto::GAME_PORT);
    void leave();
    void send(const eng::Dictionary& message, bool fast = false);
    eng::Dictionary sample() const;

    // One frame: the welcome's time-out, then up to 64 events.
    void poll(double dt);
    // One physics step of a match: the input message.
    void send_input();
    // A message from the host, decoded.
    void dispatch(const eng::Dictionary& message);

    bool is_connected() const { return link_ && peer_.valid(); }
    bool ended() const { return ended_; }
    LanLink* link() const { return link_.get(); }
    const SnapshotBuffer& snapshots() const { return snaps_; }
    double now() const;

    // The match view of the newest round takes the display calls that came after its round message and
    // before it was built (they went to whatever was listening then); from then on they reach it through
    // `hud_call`.
    struct HudCall {
        std::string method;
        eng::Array args;
    };
    std::vector<HudCall> claim_round();
    static constexpr size_t HELD_HUD_CALLS = 16;

    int pid = -1;
    eng::Dictionary room;
    eng::Dictionary round_cfg;
    bool in_match = false;

    eng::Signal<int> connected;
    eng::Signal<std::string> failed;
    eng::Signal<eng::Dictionary> room_changed;
    eng::Signal<eng::Dictionary> round_started;
    eng::Signal<std::string, eng::Array> hud_call;
    eng::Signal<eng::Dictionary> fx;
    eng::Signal<eng::Dictionary> match_ended;
    eng::Signal<std::string> session_ended;

  protected:
    void _process(double dt) override;
    void _physics_process(double dt) override;

  private:
    Game* game() const;
    void fail(const std::string& reason);
    void end_session(const std::string& reason);
    void close_link();
    void say_hello();

    NetClientOptions options_;
    std::unique_ptr<LanLink> link_;
    eng::EnetPeerId peer_;
    bool peer_up_ = false;
    SnapshotBuffer snaps_;
    double connect_left_ = 0.0;
    bool waiting_welcome_ = false;
    int64_t horn_ = 0;
    bool horn_was_held_ = false;
    bool ended_ = false;
    // Between a round message and the match view that shows that round, the old view is still on screen
    // (the screen changes at the end of the frame): what the host shows meanwhile belongs to the new one.
    bool round_unclaimed_ = false;
    std::vector<HudCall> held_hud_;
};

}  // namespace pf
