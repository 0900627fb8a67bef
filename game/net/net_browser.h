// NetBrowser: the game finder, the node "Browser" under Net. While the online screen browses it probes the
// network once a second (and the loopback, for a game hosted on this device), listens for announcements,
// and keeps the games heard in the last few seconds (GameList).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/net/udp_socket.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/net/game_list.h"
#include "game/net/net_proto.h"

namespace pf {

struct BrowserOptions {
    std::string probe_to = "255.255.255.255";
    uint16_t probe_port = NetProto::PROBE_PORT;
    std::vector<std::string> extra_targets{"127.0.0.1"};
    uint16_t listen_port = NetProto::ANNOUNCE_PORT;  // 0: no listening socket (tests)
    std::function<uint64_t()> now_ms;
};

class NetBrowser : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "Browser";
    static constexpr double PROBE_EVERY = 1.0;
    static constexpr int DATAGRAMS_PER_FRAME = 64;

    explicit NetBrowser(BrowserOptions options = {});
    ~NetBrowser() override;

    void start();
    void stop();
    bool running() const { return probe_ != nullptr; }
    eng::Array list() const { return games_.sorted(); }

    // One frame: the probe when its second is up (with expiry), then the waiting datagrams.
    void poll(double dt);
    // One datagram from ip; whether the list changed.
    bool take(const std::vector<uint8_t>& bytes, const std::string& ip);

    BrowserOptions options;
    eng::Signal<eng::Array> games_changed;

  protected:
    void _process(double dt) override;

  private:
    uint64_t now() const;
    void probe();

    GameList games_;
    std::unique_ptr<eng::UdpSocket> probe_;
    std::unique_ptr<eng::UdpSocket> listen_;
    double probe_left_ = 0.0;
};

}  // namespace pf
