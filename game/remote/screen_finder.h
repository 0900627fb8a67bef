// The controller's side of the screen probe: a broadcast socket on a free port that asks for big
// screens every second, on the network and on this device, and keeps their answers in a ScreenList.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/udp_socket.h"
#include "game/remote/screen_list.h"
#include "game/remote/screen_probe.h"

namespace eng {
class NetContext;
}

namespace pf {

class ScreenFinder {
  public:
    static constexpr double PROBE_INTERVAL = 1.0;
    static constexpr int DATAGRAMS_PER_FRAME = 64;

    ScreenFinder(eng::NetContext& ctx, ProbeCodec codec, std::function<uint64_t()> now_ms);

    // Opens the probe socket (broadcast, any free port); false when the system refused it, and then no
    // screen is found.
    bool open();
    void close();
    bool is_open() const { return socket_.is_open(); }
    uint16_t local_port() const { return socket_.local_port(); }

    // One frame of the find view: probes when the timer runs out (the first frame at once), forgets the
    // stale answers and reads the waiting ones. True when the shown list changed.
    bool frame(double dt);

    const ScreenList& list() const { return list_; }
    int probes_sent() const { return probes_sent_; }

    // Where the probes go: the broadcast address and this device.
    std::vector<std::string> targets{"255.255.255.255", "127.0.0.1"};
    uint16_t port;

  private:
    void probe();

    eng::UdpSocket socket_;
    ProbeCodec codec_;
    std::function<uint64_t()> now_ms_;
    ScreenList list_;
    double timer_ = 0.0;
    int probes_sent_ = 0;
};

// The message encoding of the LAN code for the probe.
ProbeCodec lan_probe_codec();

}  // namespace pf
