// A host's match in a headless tree: Game, the match screens and Net with its host on a scripted link, and
// helpers to admit clients and step through a round.
#pragma once

#include <memory>
#include <string>

#include "../match/match_fixture.h"
#include "fake_link.h"
#include "game/match/car.h"
#include "game/net/net.h"
#include "host_rig.h"

namespace lan_test {

struct HostMatchRig {
    pf::test::MatchWorld world;
    pf::Net* net = nullptr;
    FakeLink* link = nullptr;
    double clock = 50.0;
    uint32_t next_slot = 0;

    explicit HostMatchRig(const std::string& mode = "ffa") {
        net = static_cast<pf::Net*>(world.run.tree.add_service(std::make_unique<pf::Net>()));
        world.game->record().player_name = "KEES";
        net->host_game("KEES ZIJN SPEL", mode, "kitchen", 0, scripted_host(link, clock));
    }
    pf::NetHost& host() { return *net->host_node(); }
    pf::Arena* arena() { return world.arena(); }
    eng::EnetPeerId join(const std::string& name, const std::string& car) {
        eng::EnetPeerId p{next_slot++, 1};
        link->queue_connect(p);
        link->queue_message(p, pf::LanMessages::hello(name, car, {}));
        host().poll();
        return p;
    }
    void say(eng::EnetPeerId p, const eng::Dictionary& m, uint8_t channel = 0) {
        link->queue_message(p, m, channel);
        host().poll();
    }
    void drop(eng::EnetPeerId p) {
        link->queue_disconnect(p);
        host().poll();
    }
    // The match begins; the first round's scene is built.
    void start() {
        host().start_match();
        world.run.step(1);
    }
    // The next round's scene, as the match scene itself goes to the next round.
    void next_round() {
        world.game->match().round_number += 1;
        world.game->goto_screen(pf::Arena::SCREEN);
        world.run.step(1);
    }
    pf::Car* car_of(int pid) {
        for (pf::Car* c : arena()->cars)
            if (c->player_index == pid) return c;
        return nullptr;
    }
    int hud_count(eng::EnetPeerId p, const std::string& method) const {
        int n = 0;
        for (const eng::Dictionary& m : link->to(p, "hud")) n += m.get_string("m") == method ? 1 : 0;
        return n;
    }
};

}  // namespace lan_test
