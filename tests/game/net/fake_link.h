// A scripted LAN link: the test queues the events the host or client will take, and reads back every message
// it sent, to whom, on which channel, and whom it disconnected.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/net/lan_link.h"
#include "game/net/net_proto.h"

namespace lan_test {

struct Sent {
    eng::EnetPeerId peer;
    uint8_t channel = 0;
    eng::EnetDelivery delivery = eng::EnetDelivery::reliable;
    eng::Dictionary message;
    // The encoded size, kept because message holds only the decoded form.
    size_t bytes = 0;
};

struct FakeLink : pf::LanLink {
    // Events wait here in the order they were queued until service() hands them out.
    std::deque<eng::EnetEvent> pending;
    std::vector<Sent> sent;
    // One list for each way of disconnecting, so a test can tell which one the owner chose. Being
    // listed here queues no disconnect event; a test that wants one calls queue_disconnect().
    std::vector<eng::EnetPeerId> later, now, graceful;
    std::vector<std::pair<eng::EnetPeerId, eng::EnetTimeouts>> timeouts;
    int flushes = 0;
    // When set, receives what was sent and disconnected once the owner destroys the link.
    FakeLink* keep = nullptr;

    // The owner usually holds the link by unique_ptr, so its records would vanish with it. With
    // keep set they are copied to a second link, which must still be alive at this point. The
    // lists in keep are replaced, not appended to, and timeouts and pending are not carried over.
    ~FakeLink() override {
        if (!keep) return;
        keep->sent = sent;
        keep->later = later;
        keep->now = now;
        keep->graceful = graceful;
        keep->flushes = flushes;
    }
    // Takes at most max_events and leaves the rest for the next call: with 5 queued and a limit of
    // 3, the first call returns 3 and the second 2.
    std::vector<eng::EnetEvent> service(size_t max_events) override {
        std::vector<eng::EnetEvent> out;
        while (!pending.empty() && out.size() < max_events) {
            out.push_back(std::move(pending.front()));
            pending.pop_front();
        }
        return out;
    }
    void flush() override { ++flushes; }
    void send(eng::EnetPeerId peer, uint8_t channel, std::span<const uint8_t> bytes,
              eng::EnetDelivery delivery) override {
        // Decoding at once copies the content, so the record does not depend on the caller's
        // buffer after the call.
        sent.push_back({peer, channel, delivery, pf::NetProto::decode(bytes), bytes.size()});
    }
    void send_many(std::span<const eng::EnetPeerId> peers, uint8_t channel, std::span<const uint8_t> bytes,
                   eng::EnetDelivery delivery) override {
        // Records one entry for each peer, so a message to three peers adds 3 to count() and
        // appears once in to() for each of them.
        for (eng::EnetPeerId p : peers) send(p, channel, bytes, delivery);
    }
    // Every call yields the same peer id whatever the address, so a client test can queue events
    // for {0, 1} without asking for it.
    eng::EnetPeerId connect(const std::string&, uint16_t, size_t) override { return {0, 1}; }
    void disconnect(eng::EnetPeerId peer) override { graceful.push_back(peer); }
    void disconnect_later(eng::EnetPeerId peer) override { later.push_back(peer); }
    void disconnect_now(eng::EnetPeerId peer) override { now.push_back(peer); }
    void set_timeouts(eng::EnetPeerId peer, eng::EnetTimeouts t) override { timeouts.push_back({peer, t}); }
    // A fixed number, whatever port the owner asked for; no socket is opened.
    uint16_t local_port() const override { return 7777; }
    uint64_t bytes_sent() const override { return 0; }
    uint64_t bytes_received() const override { return 0; }

    void queue_connect(eng::EnetPeerId peer) {
        eng::EnetEvent e;
        e.type = eng::EnetEvent::Type::connect;
        e.peer = peer;
        pending.push_back(e);
    }
    void queue_disconnect(eng::EnetPeerId peer) {
        eng::EnetEvent e;
        e.type = eng::EnetEvent::Type::disconnect;
        e.peer = peer;
        pending.push_back(e);
    }
    // Takes bytes as they are, so a test can deliver input that the encoder would never produce.
    // queue_message() below comes through here with encoded bytes.
    void queue_bytes(eng::EnetPeerId peer, std::vector<uint8_t> bytes, uint8_t channel = 0) {
        eng::EnetEvent e;
        e.type = eng::EnetEvent::Type::receive;
        e.peer = peer;
        e.channel = channel;
        e.bytes = std::move(bytes);
        pending.push_back(e);
    }
    void queue_message(eng::EnetPeerId peer, const eng::Dictionary& m, uint8_t channel = 0) {
        queue_bytes(peer, pf::NetProto::encode(m), channel);
    }

    // The messages sent to one peer, in order; with a type, only those.
    std::vector<eng::Dictionary> to(eng::EnetPeerId peer, const std::string& type = "") const {
        // The result holds copies, so it stays valid when later sends make the sent list grow.
        std::vector<eng::Dictionary> out;
        for (const Sent& s : sent)
            if (s.peer == peer && (type.empty() || s.message.get_string("t") == type))
                out.push_back(s.message);
        return out;
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const Sent& s : sent) n += s.message.get_string("t") == type ? 1 : 0;
        return n;
    }
};

}  // namespace lan_test
