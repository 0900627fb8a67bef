// A NetHost on a scripted link, with a clock the test moves: connections, hellos, messages and departures as
// one call each.
#pragma once

#include <memory>
#include <string>

#include "fake_link.h"
#include "game/net/lan_messages.h"
#include "game/net/net_host.h"

namespace lan_test {

// Both arguments are captured by reference, so they must outlive the host made from these options.
inline pf::NetHostOptions scripted_host(FakeLink*& link, double& clock) {
    pf::NetHostOptions o;
    o.port = 0;
    o.clock = [&clock] { return clock; };
    o.open = [&link](uint16_t, std::error_code&) {
        auto l = std::make_unique<FakeLink>();
        // The raw pointer is taken before ownership moves to the host. It is valid only as long as
        // the host keeps that link.
        link = l.get();
        return std::unique_ptr<pf::LanLink>(std::move(l));
    };
    return o;
}

struct HostRig {
    FakeLink* link = nullptr;
    double clock = 100.0;
    // Declared after link and clock, so it is destroyed before them, while its lambdas still refer
    // to live members. For the same reason a rig must not be moved.
    std::unique_ptr<pf::NetHost> host;
    uint32_t next_slot = 0;

    explicit HostRig(const std::string& mode = "ffa", const std::string& host_car = "buggy") {
        host = std::make_unique<pf::NetHost>(scripted_host(link, clock));
        host->start("KEES ZIJN SPEL", mode, "kitchen", 0,
                    {{"name", "KEES"}, {"car", host_car}, {"custom", eng::Dictionary{}}});
    }
    eng::EnetPeerId connect() {
        // Slots count up and are not reused after a drop, so each connection of a rig has its own
        // id.
        eng::EnetPeerId p{next_slot++, 1};
        link->queue_connect(p);
        host->poll();
        return p;
    }
    void say(eng::EnetPeerId p, const eng::Dictionary& m, uint8_t channel = 0) {
        link->queue_message(p, m, channel);
        // Queued events reach the host only through poll(), so its reaction is complete when this
        // returns.
        host->poll();
    }
    eng::EnetPeerId join(const std::string& name = "JAN", const std::string& car = "rally") {
        eng::EnetPeerId p = connect();
        say(p, pf::LanMessages::hello(name, car, {}));
        return p;
    }
    void drop(eng::EnetPeerId p) {
        link->queue_disconnect(p);
        host->poll();
    }
    const eng::Array& players() const { return host->room.get("players").as_array(); }
    // Gives an empty dictionary when nobody has this pid, which has_player() relies on.
    eng::Dictionary player_of(int pid) const {
        for (const eng::Variant& v : players())
            if (v.as_dict().get_int("pid", -1) == pid) return v.as_dict();
        return {};
    }
    bool has_player(int pid) const { return !player_of(pid).empty(); }
};

}  // namespace lan_test
