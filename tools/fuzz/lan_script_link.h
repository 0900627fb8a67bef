// The link of the LAN fuzz targets: events queued by the target, everything sent thrown away.
#pragma once

#include <deque>
#include <vector>

#include "game/net/lan_link.h"

namespace pf::fuzz {

// Plays the network for a fuzz target. The target keeps a raw pointer to the link, queues events
// with push, and the host or client that owns the link takes them out through service when it is
// polled, in the order they were pushed. Outgoing messages leave nothing behind but their byte
// count.
struct ScriptLink final : LanLink {
    std::deque<eng::EnetEvent> pending;
    size_t sent = 0;

    std::vector<eng::EnetEvent> service(size_t max_events) override {
        std::vector<eng::EnetEvent> out;
        // Whatever exceeds max_events stays queued for the next call.
        while (!pending.empty() && out.size() < max_events) {
            out.push_back(std::move(pending.front()));
            pending.pop_front();
        }
        return out;
    }
    void flush() override {}
    void send(eng::EnetPeerId, uint8_t, std::span<const uint8_t> b, eng::EnetDelivery) override {
        sent += b.size();
    }
    void send_many(std::span<const eng::EnetPeerId> p, uint8_t, std::span<const uint8_t> b,
                   eng::EnetDelivery) override {
        // Counts the payload once per receiver: 3 peers and 10 bytes add 30.
        sent += p.size() * b.size();
    }
    // The same id for each call, equal to the host id under which the client targets push their
    // events.
    eng::EnetPeerId connect(const std::string&, uint16_t, size_t) override { return {0, 1}; }
    void disconnect(eng::EnetPeerId) override {}
    void disconnect_later(eng::EnetPeerId) override {}
    void disconnect_now(eng::EnetPeerId) override {}
    void set_timeouts(eng::EnetPeerId, eng::EnetTimeouts) override {}
    uint16_t local_port() const override { return 0; }
    uint64_t bytes_sent() const override { return sent; }
    uint64_t bytes_received() const override { return 0; }

    void push(eng::EnetEvent::Type type, eng::EnetPeerId peer, std::vector<uint8_t> bytes = {}) {
        eng::EnetEvent e;
        e.type = type;
        e.peer = peer;
        e.bytes = std::move(bytes);
        pending.push_back(std::move(e));
    }
};

}  // namespace pf::fuzz
