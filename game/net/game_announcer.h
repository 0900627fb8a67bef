// The host's side of game discovery: it answers game probes on the probe port and broadcasts the game's
// announcement once a second, from the moment the server opens until it stops. When the probe port is
// taken it only announces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/net/udp_socket.h"
#include "game/net/net_proto.h"
#include "game/net/probe_gate.h"

namespace eng {
class NetContext;
class NetworkInfo;
}  // namespace eng

namespace pf {

struct DiscoveryOptions {
    uint16_t probe_port = NetProto::PROBE_PORT;  // 0: any free port (tests)
    std::string announce_to = "255.255.255.255";
    uint16_t announce_port = NetProto::ANNOUNCE_PORT;
};

class GameAnnouncer {
  public:
    static constexpr double ANNOUNCE_EVERY = 1.0;
    static constexpr int DATAGRAMS_PER_FRAME = 64;

    GameAnnouncer(eng::NetContext& ctx, const eng::NetworkInfo& network, DiscoveryOptions options,
                  std::function<uint64_t()> now_ms);

    // Whether probes are answered (the probe port was free).
    bool answering() const { return socket_.is_bound(); }
    uint16_t probe_port() const { return socket_.local_port(); }

    // One frame: answers the waiting probes, then the announcement when its second is up.
    void poll(double dt, const eng::Dictionary& announcement);

  private:
    const eng::NetworkInfo& network_;
    DiscoveryOptions options_;
    std::function<uint64_t()> now_ms_;
    eng::UdpSocket socket_;
    ProbeGate gate_;
    double announce_left_ = 0.0;
};

}  // namespace pf
