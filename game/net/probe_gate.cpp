/*
 * Decides whether a probe gets an answer, by two separate tests: probe_sender_allowed looks at
 * where the address lies, and ProbeGate limits how often each address is served.
 */
#include "game/net/probe_gate.h"

#include <arpa/inet.h>

#include "engine/net/local_interfaces.h"

namespace pf {

namespace {

// The result is in host byte order, as the masks and constants below expect.
bool ipv4(const std::string& text, uint32_t* out) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *out = ntohl(a.s_addr);
    return true;
}

bool in_net(uint32_t a, uint32_t net, int prefix) {
    // Shifting 32 bits by 32 is undefined, hence the case for 0. Prefix 12 gives 0xFFF00000.
    uint32_t mask = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    return (a & mask) == (net & mask);
}

}  // namespace

bool probe_sender_allowed(const std::string& address, const eng::NetworkInfo& network) {
    uint32_t a = 0;
    if (!ipv4(address, &a)) return address == "::1";
    if (in_net(a, 0x7F000000u, 8) || in_net(a, 0x0A000000u, 8) || in_net(a, 0xAC100000u, 12) ||
        in_net(a, 0xC0A80000u, 16) || in_net(a, 0xA9FE0000u, 16))
        return true;
    for (const eng::LocalInterface& i : network.interfaces())
        for (const eng::InterfaceAddress& own : i.ipv4) {
            uint32_t o = 0;
            // Prefix 0 would match every address, so it is skipped.
            if (own.prefix_length > 0 && ipv4(own.address, &o) && in_net(a, o, own.prefix_length))
                return true;
        }
    return false;
}

bool ProbeGate::take_turn(const std::string& address, uint64_t now) {
    auto it = senders_.find(address);
    if (it == senders_.end()) {
        // Old windows are cleared only when a new sender finds the table full.
        if (senders_.size() >= MAX_SENDERS)
            std::erase_if(senders_, [&](const auto& s) { return now - s.second.start >= 1000; });
        if (senders_.size() >= MAX_SENDERS) return false;
        it = senders_.emplace(address, Window{now, 0}).first;
    }
    Window& w = it->second;
    // Four answers at 0 to 300 ms use up the window; the next comes at 1000.
    if (now - w.start >= 1000) w = Window{now, 0};
    if (w.answers >= ANSWERS_PER_SECOND) return false;
    ++w.answers;
    return true;
}

}  // namespace pf
