// A LAN client's device on a scripted link, welcomed as player 1, with "net_arena" registered and a display
// that records every call: the round configuration and snapshots go in as the host would send them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../match/match_fixture.h"
#include "engine/scene/node.h"
#include "fake_link.h"
#include "game/match/match_display.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "game/net/net_arena.h"

namespace lan_test {

// Remembers each display call the match view makes.
struct RecordingDisplay : eng::Node, pf::MatchDisplay {
    // Points at the rig's list, so the calls of successive displays land in one list in the order
    // they were made.
    std::vector<std::pair<std::string, eng::Array>>* calls;
    explicit RecordingDisplay(std::vector<std::pair<std::string, eng::Array>>* c)
        : eng::Node("Hud"), calls(c) {}
    // Takes any method with any arguments and reports success, so a call missing from the list was
    // held back before it got here. The name is copied because a string_view doesn't own its text.
    bool hud_call(std::string_view method, const eng::Array& args) override {
        calls->push_back({std::string(method), args});
        return true;
    }
};

// The default rotation is the identity, since Quat takes w first. The fixed 0.5 and 0.25 come back
// in the tests as the boost and the second argument of set_powerup.
inline eng::Array car_state(const eng::Vec3& p, int flags = pf::NetProto::F_ALIVE | pf::NetProto::F_VISIBLE,
                            const eng::Vec3& v = eng::Vec3(0.0f), const eng::Quat& q = eng::Quat(1, 0, 0, 0),
                            const std::string& powerup = "") {
    return pf::LanMessages::car_state(p, q, v, 0.5, 0.25, 0.0, flags, powerup);
}

// The round of three cars: the host's "buggy" (player 0), this device's "rally" (player 1) and a computer
// "tank", on the kitchen table.
inline pf::RoundConfig three_cars(const std::string& table = "kitchen") {
    // The order of the cars matters: tests reach them as cars[0] to cars[2], and the states in a
    // snapshot follow the same order.
    pf::RoundConfig c;
    c.table = table;
    c.table_scale = 1.0;
    c.mode = "ffa";
    c.round = 1;
    // The second argument ties a car to a player index below. Index 1 is also the id that join()
    // has the host hand out, which makes "rally" this device's own car.
    c.cars = {pf::LanMessages::round_car("buggy", 0, -1), pf::LanMessages::round_car("rally", 1, -1),
              pf::LanMessages::round_car("tank", -1, -1)};
    c.match_cars = {"buggy", "rally", "tank"};
    for (auto [pid, car, name] : {std::tuple{0, "buggy", "KEES"}, std::tuple{1, "rally", "ANOUK"}}) {
        pf::PlayerEntry p;
        p.index = pid;
        p.car = car;
        p.name = name;
        // Players are stored as plain tables, so a test can also add malformed ones by hand.
        c.players.push_back(p.to_dict());
    }
    c.team_scores = {0, 0};
    c.locale = "nl";
    return c;
}

// Use it in order: construct, then start(), or join() alone for a client that has no round yet.
// Further messages go through say().
struct ViewRig {
    pf::test::MatchWorld world;
    pf::Net* net = nullptr;
    // Not owned: the client gets the link from the open callback, and this stays null until that
    // has run.
    FakeLink* link = nullptr;
    pf::NetClient* client = nullptr;
    // The client reads its time from here, so it moves only when a test changes it.
    double clock = 10.0;
    const eng::EnetPeerId host{0, 1};
    std::vector<std::pair<std::string, eng::Array>> calls;
    std::vector<std::string> sounds;

    ViewRig() {
        pf::register_net_arena_screen(world.run.tree);
        world.run.tree.register_screen("online", [] { return std::make_unique<eng::Node>("online"); });
        // Each view that is built asks for a display and gets a new one, all writing to the same
        // list.
        pf::MatchBuilders::of(world.run.tree).display = [this](pf::Arena&) {
            return std::make_unique<RecordingDisplay>(&calls);
        };
        world.game->sfx_event.connect(
            [this](const std::string& name, const eng::Vec3&, double) { sounds.push_back(name); });
        // The tree takes ownership of the service; the rig keeps a plain pointer to it.
        net = static_cast<pf::Net*>(world.run.tree.add_service(std::make_unique<pf::Net>()));
    }
    void join() {
        pf::NetClientOptions o;
        o.clock = [this] { return clock; };
        o.open = [this](std::error_code&) -> std::unique_ptr<pf::LanLink> {
            auto l = std::make_unique<FakeLink>();
            link = l.get();
            return l;
        };
        client = net->join("192.168.1.40", 7777, std::move(o));
        // The connection has to arrive before the welcome, so it gets a frame of its own. The line
        // already relies on join() having called open, which sets link.
        link->queue_connect(host);
        world.run.step(1);
        say(pf::LanMessages::welcome(1));
    }
    // Queues the message and runs one frame, so the client has had the chance to handle it on
    // return.
    void say(const eng::Dictionary& m) {
        link->queue_message(host, m);
        world.run.step(1);
    }
    // Joined, then the round: the view is built on the next frame.
    pf::NetArena* start(const pf::RoundConfig& cfg = three_cars()) {
        join();
        say(pf::LanMessages::round(cfg));
        world.run.step(1);
        return view();
    }
    // Looks the view up afresh, since a new round replaces it. Null when another screen is
    // showing, such as "online".
    pf::NetArena* view() { return dynamic_cast<pf::NetArena*>(world.run.tree.current_screen()); }
    int count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == method ? 1 : 0;
        return n;
    }
    // Null if the method was never called. The pointer goes into calls, so it is good only until
    // the list grows or is cleared.
    const eng::Array* last(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->first == method) return &it->second;
        return nullptr;
    }
    int sounds_of(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == name ? 1 : 0;
        return n;
    }
};

// A sample holding one snapshot as both ends.
inline eng::Dictionary still(const eng::Dictionary& snapshot) {
    // With equal ends, k = 0 and no extra time, there is nothing to blend or to run ahead, so the
    // view must show exactly the snapshot's numbers.
    return {{"a", snapshot}, {"b", snapshot}, {"k", 0.0}, {"extra", 0.0}};
}

inline eng::Dictionary snapshot(eng::Array cars, eng::PackedFloat32Array bodies = {}, eng::Array pickups = {},
                                eng::Array patches = {}, double ts = 1.0) {
    return pf::LanMessages::snapshot(ts, std::move(cars), std::move(bodies), std::move(pickups),
                                     std::move(patches));
}

}  // namespace lan_test
