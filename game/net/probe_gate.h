// Who gets an answer to a probe. A probe is a few dozen bytes and its answer a few hundred, so a port that
// answered anyone would let a forged sender aim that traffic at a stranger: answers go only to senders on
// this network (loopback, private, link-local or one of our own subnets), at most a few a second to each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace eng {
class NetworkInfo;
}

namespace pf {

// True for 127/8, ::1, 10/8, 172.16/12, 192.168/16, 169.254/16, and addresses inside one of the
// interfaces' IPv4 subnets.
bool probe_sender_allowed(const std::string& address, const eng::NetworkInfo& network);

class ProbeGate {
  public:
    static constexpr int ANSWERS_PER_SECOND = 4;
    static constexpr size_t MAX_SENDERS = 256;

    // Whether the sender at address may have an answer at now_ms; counts the answer when it may.
    bool take_turn(const std::string& address, uint64_t now_ms);

  private:
    struct Window {
        uint64_t start = 0;
        int answers = 0;
    };
    std::map<std::string, Window> senders_;
};

}  // namespace pf
