/*
 * Runs discovery over one UDP socket, driven by poll: waiting probes first, then the timed
 * broadcast. Both send the same announcement, encoded only when something is about to be sent and
 * then reused for the rest of the call.
 */
#include "game/net/game_announcer.h"

#include "engine/core/log.h"

namespace pf {

GameAnnouncer::GameAnnouncer(eng::NetContext& ctx, const eng::NetworkInfo& network, DiscoveryOptions options,
                             std::function<uint64_t()> now_ms)
    : network_(network), options_(std::move(options)), now_ms_(std::move(now_ms)), socket_(ctx) {
    // After a failed bind the socket is opened without the port, so broadcasts go on while
    // answering() stays false.
    if (socket_.bind(options_.probe_port)) {
        eng::Log::warning("Plofrand: probe port busy, only broadcast announce");
        socket_.open();
    }
    socket_.set_broadcast(true);
}

void GameAnnouncer::poll(double dt, const eng::Dictionary& announcement) {
    std::vector<uint8_t> bytes;
    const uint64_t now = now_ms_();
    for (int n = 0; answering() && n < DATAGRAMS_PER_FRAME; ++n) {
        std::optional<eng::Datagram> d = socket_.receive_from();
        if (!d) break;
        if (d->address.empty() || d->port == 0) continue;
        if (NetProto::decode(d->bytes).get("pf").as_string() != "probe") continue;
        // The gate comes last, so senders that are not allowed never reach it.
        if (!probe_sender_allowed(d->address, network_) || !gate_.take_turn(d->address, now)) continue;
        if (bytes.empty()) bytes = NetProto::encode(announcement);
        socket_.send_to(bytes, d->address, d->port);
    }
    // Starts at zero, so the first poll announces. A long frame sends one announcement, not
    // several.
    announce_left_ -= dt;
    if (announce_left_ > 0.0) return;
    announce_left_ = ANNOUNCE_EVERY;
    if (bytes.empty()) bytes = NetProto::encode(announcement);
    socket_.send_to(bytes, options_.announce_to, options_.announce_port);
}

}  // namespace pf
