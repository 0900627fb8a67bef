/*
 * Sends probes through one UDP socket and feeds the answers that come back on it into list_. After
 * open, the owner calls frame regularly: it counts the timer down, probes and drops old screens
 * when that runs out, then reads waiting datagrams.
 */
#include "game/remote/screen_finder.h"

#include "game/net/net_proto.h"
#include "game/remote/remote_constants.h"

namespace pf {

ProbeCodec lan_probe_codec() {
    return {[](const std::vector<uint8_t>& b) { return NetProto::decode(b); },
            [](const eng::Dictionary& d) { return NetProto::encode(d); }};
}

ScreenFinder::ScreenFinder(eng::NetContext& ctx, ProbeCodec codec, std::function<uint64_t()> now_ms)
    : port(REMOTE_PROBE_PORT), socket_(ctx), codec_(std::move(codec)), now_ms_(std::move(now_ms)) {}

bool ScreenFinder::open() {
    if (socket_.is_open()) return true;
    // Both calls return an error that is true on failure; a half-prepared socket is closed, so
    // is_open tells whether probing can work.
    if (socket_.bind(0) || socket_.set_broadcast(true)) {
        socket_.close();
        return false;
    }
    timer_ = 0.0;
    return true;
}

void ScreenFinder::close() {
    socket_.close();
}

void ScreenFinder::probe() {
    if (!socket_.is_open() || !codec_.encode) return;
    std::vector<uint8_t> bytes =
        codec_.encode(eng::Dictionary{{"pf", "rprobe"}, {"proto", int64_t(REMOTE_PROTO)}});
    for (const std::string& target : targets)
        if (!socket_.send_to(bytes, target, port)) ++probes_sent_;
}

bool ScreenFinder::frame(double dt) {
    bool changed = false;
    timer_ -= dt;
    if (timer_ <= 0.0) {
        timer_ = PROBE_INTERVAL;
        probe();
        changed = list_.forget_old(now_ms_());
    }
    if (!socket_.is_open() || !codec_.decode) return changed;
    uint64_t now = now_ms_();
    // The cap bounds the work of one frame; the rest waits in the socket for the next. Skipped
    // datagrams count towards it too.
    for (int n = 0; n < DATAGRAMS_PER_FRAME; ++n) {
        std::optional<eng::Datagram> d = socket_.receive_from();
        if (!d) break;
        if (d->address.empty()) continue;
        eng::Dictionary info = codec_.decode(d->bytes);
        if (info.get("pf").as_string() != "screen") continue;
        if (list_.take_answer(d->address, info, now)) changed = true;
    }
    return changed;
}

}  // namespace pf
