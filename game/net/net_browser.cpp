/*
 * Finds games on the local network. start opens a probing socket and, if its port is free, a
 * listening one; from then on each frame's poll sends due probes and drains both sockets into
 * games_. games_changed fires when a datagram or an expiry altered that list, and stop closes the
 * sockets but keeps the list.
 */
#include "game/net/net_browser.h"

#include "engine/core/clock.h"
#include "engine/net/net_context.h"
#include "engine/scene/scene_tree.h"
#include "game/net/lan_messages.h"

namespace pf {

NetBrowser::NetBrowser(BrowserOptions o) : eng::Node(NODE_NAME), options(std::move(o)) {
    process_mode = eng::ProcessMode::Always;
}

NetBrowser::~NetBrowser() = default;

uint64_t NetBrowser::now() const {
    return options.now_ms ? options.now_ms() : eng::Clock::ticks_msec();
}

void NetBrowser::start() {
    stop();
    if (!tree()) return;
    eng::NetContext& ctx = tree()->ext<eng::NetContext>();
    probe_ = std::make_unique<eng::UdpSocket>(ctx);
    // A true result from bind is an error. Port 0 lets the system pick a free port; without this
    // socket poll returns at once.
    if (probe_->bind(0)) {
        probe_.reset();
        return;
    }
    probe_->set_broadcast(true);
    if (options.listen_port != 0) {
        listen_ = std::make_unique<eng::UdpSocket>(ctx);
        // Another game on this device may hold it: then the answers to our probes are all we hear.
        if (listen_->bind(options.listen_port)) listen_.reset();
    }
    probe_left_ = 0.0;
    probe();
}

void NetBrowser::stop() {
    probe_.reset();
    listen_.reset();
}

void NetBrowser::probe() {
    probe_left_ = PROBE_EVERY;
    const std::vector<uint8_t> bytes = NetProto::encode(LanMessages::game_probe());
    if (!options.probe_to.empty()) probe_->send_to(bytes, options.probe_to, options.probe_port);
    for (const std::string& t : options.extra_targets) probe_->send_to(bytes, t, options.probe_port);
    // Old games are dropped here, so one that fell silent stays listed until the next probe.
    if (games_.expire(int64_t(now()))) games_changed.emit(games_.sorted());
}

bool NetBrowser::take(const std::vector<uint8_t>& bytes, const std::string& ip) {
    return games_.take(NetProto::decode(bytes), ip, int64_t(now()));
}

void NetBrowser::_process(double dt) {
    poll(dt);
}

void NetBrowser::poll(double dt) {
    if (!probe_) return;
    probe_left_ -= dt;
    if (probe_left_ <= 0.0) probe();
    bool changed = false;
    for (eng::UdpSocket* s : {probe_.get(), listen_.get()}) {
        for (int n = 0; s && n < DATAGRAMS_PER_FRAME; ++n) {
            std::optional<eng::Datagram> d = s->receive_from();
            if (!d) break;
            // take stands first so that || can't skip it once changed is true.
            changed = take(d->bytes, d->address) || changed;
        }
    }
    if (changed) games_changed.emit(games_.sorted());
}

}  // namespace pf
