// The screen probe responder: a copy of the game in controller role asks "rprobe" on UDP 7781 and gets
// this screen's ScreenInfo back. Answers go only to senders on this network (loopback, private, link-local
// or one of our own subnets) and at most four a second to each, so the port cannot be used to reflect
// traffic at someone else.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/net/udp_socket.h"
#include "game/net/probe_gate.h"

namespace eng {
class NetworkInfo;
}

namespace pf {

// The message encoding of the LAN code, handed in so this room does not depend on it.
struct ProbeCodec {
    std::function<eng::Dictionary(const std::vector<uint8_t>&)> decode;
    std::function<std::vector<uint8_t>(const eng::Dictionary&)> encode;
};

class ScreenProbe {
  public:
    static constexpr int ANSWERS_PER_SECOND = ProbeGate::ANSWERS_PER_SECOND;
    static constexpr int DATAGRAMS_PER_FRAME = 64;
    static constexpr size_t MAX_SENDERS = ProbeGate::MAX_SENDERS;

    ScreenProbe(ProbeCodec codec, std::function<uint64_t()> now_ms)
        : codec_(std::move(codec)), now_ms_(std::move(now_ms)) {}

    // Reads what waits on the socket and answers the probes among it with info().
    void serve(eng::UdpSocket& socket, const eng::NetworkInfo& network,
               const std::function<eng::Dictionary()>& info);

  private:
    ProbeCodec codec_;
    std::function<uint64_t()> now_ms_;
    ProbeGate gate_;
};

}  // namespace pf
