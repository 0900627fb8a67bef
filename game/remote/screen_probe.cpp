/*
 * Takes up to DATAGRAMS_PER_FRAME datagrams from the socket per call and answers the probes among
 * them that pass the sender check and the rate gate.
 */
#include "game/remote/screen_probe.h"

#include "engine/net/local_interfaces.h"

namespace pf {

void ScreenProbe::serve(eng::UdpSocket& socket, const eng::NetworkInfo& network,
                        const std::function<eng::Dictionary()>& info) {
    if (!codec_.decode || !codec_.encode) {
        // Without the encoding nothing can be answered; the waiting datagrams are still taken.
        for (int n = 0; n < DATAGRAMS_PER_FRAME && socket.receive_from(); ++n) {
        }
        return;
    }
    uint64_t now = now_ms_();
    for (int n = 0; n < DATAGRAMS_PER_FRAME; ++n) {
        std::optional<eng::Datagram> d = socket.receive_from();
        if (!d) break;
        if (d->address.empty() || d->port == 0) continue;
        eng::Dictionary probe = codec_.decode(d->bytes);
        if (probe.get("pf").as_string() != "rprobe") continue;
        // The network check comes first, so a sender from elsewhere never uses up a turn in the
        // gate. A refused probe gets no reply.
        if (!probe_sender_allowed(d->address, network) || !gate_.take_turn(d->address, now)) continue;
        socket.send_to(codec_.encode(info()), d->address, d->port);
    }
}

}  // namespace pf
