// Net as the rest of the game sees it: roles, the saved local set-up, a client's rounds and end of match,
// the reason texts. Host and client play over 127.0.0.1, each in its own scene tree; every loop is bounded.
#include <gtest/gtest.h>

#include "../match/match_fixture.h"
#include "game/core/device_ids.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"

using eng::Dictionary;
using pf::Net;
using pf::NetClient;

namespace {

struct Device {
    pf::test::MatchWorld world;
    Net* net = nullptr;
    explicit Device(const std::string& name) {
        net = static_cast<Net*>(world.run.tree.add_service(std::make_unique<Net>()));
        world.game->record().player_name = name;
        // Plain stand-ins, so the test sees where Net sends the player.
        for (const char* screen : {"online", "net_arena", "victory"})
            world.run.tree.register_screen(screen, [screen] { return std::make_unique<eng::Node>(screen); });
    }
    pf::Game& game() { return *world.game; }
};

struct Pair {
    Device host{"KEES"};
    Device client{"ANOUK"};
    uint16_t port = 0;

    std::error_code open(const std::string& mode = "ffa") {
        pf::NetHostOptions o;
        o.port = 0;
        std::error_code ec = host.net->host_game("KEES ZIJN SPEL", mode, "kitchen", 0, o);
        if (!ec) port = host.net->host_node()->link()->local_port();
        return ec;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.world.run.step(1);
            client.world.run.step(1);
        }
    }
    template <class F>
    bool step_until(F&& done, int max_frames) {
        for (int i = 0; i < max_frames && !done(); ++i) step(1);
        return done();
    }
};

void local_setup(pf::Game& g) {
    g.setup().mode = "multi";
    g.setup().multi_mode = "teams";
    g.setup().selected_table = 3;
    g.settings().table_size_idx = 2;
    g.setup().players.clear();
    for (int i = 0; i < 3; ++i) {
        pf::PlayerEntry p;
        p.index = i;
        p.device = i;
        p.car = i == 0 ? "rally" : "taxi";
        g.setup().players.push_back(p);
    }
}

}  // namespace

TEST(NetService, ReasonTexts) {
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {
        {"version", "DEZE HOST HEEFT EEN ANDERE VERSIE VAN PLOFRAND!"},
        {"started", "DIT SPEL IS AL BEGONNEN"},
        {"full", "DIT SPEL IS VOL"},
        {"timeout", "GEEN VERBINDING MET DE HOST"},
        {"connect", "GEEN VERBINDING MET DE HOST"},
        {"socket", "GEEN VERBINDING MET DE HOST"},
        {"address", "ONBEKEND ADRES"},
        {"host_left", "DE HOST IS GESTOPT"},
        {"lost", "VERBINDING MET DE HOST VERLOREN"},
        {"?", "?"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Net::reason_text(c.code), c.text) << c.code;
}

TEST(NetService, HostingSavesTheLocalSetUpAndLeavingPutsItBackOnce) {
    Pair p;
    local_setup(p.host.game());
    ASSERT_FALSE(p.open());
    EXPECT_EQ(p.host.net->role, Net::Role::HOST);
    EXPECT_TRUE(p.host.net->active());
    EXPECT_EQ(p.host.net->my_pid, 0);
    EXPECT_EQ(p.host.net->room.get_string("name"), "KEES ZIJN SPEL");
    // A LAN game overwrites the set-up...
    p.host.game().setup().multi_mode = "ffa";
    p.host.game().setup().players.resize(1);
    p.host.game().settings().table_size_idx = 0;
    p.host.net->leave();
    // ...and leaving gives it back, once.
    EXPECT_EQ(p.host.net->role, Net::Role::NONE);
    EXPECT_EQ(p.host.net->my_pid, -1);
    EXPECT_TRUE(p.host.net->room.empty());
    EXPECT_FALSE(p.host.game().setup().net_online);
    EXPECT_EQ(p.host.game().setup().multi_mode, "teams");
    EXPECT_EQ(p.host.game().setup().players.size(), 3u);
    EXPECT_EQ(p.host.game().setup().selected_table, 3);
    EXPECT_EQ(p.host.game().settings().table_size_idx, 2);
    p.host.game().setup().multi_mode = "duel";
    p.host.net->leave();
    EXPECT_EQ(p.host.game().setup().multi_mode, "duel");
}

TEST(NetService, ATakenPortRestoresTheSetUpAndLeavesNoRole) {
    Pair p;
    ASSERT_FALSE(p.open());
    local_setup(p.client.game());
    pf::NetHostOptions o;
    o.port = p.port;
    EXPECT_TRUE(p.client.net->host_game("TWEEDE", "ffa", "kitchen", 0, o));
    EXPECT_EQ(p.client.net->role, Net::Role::NONE);
    EXPECT_EQ(p.client.game().setup().multi_mode, "teams");
    EXPECT_EQ(p.client.game().setup().players.size(), 3u);
}

TEST(NetService, MeNamesTheUnnamedPlayerP1) {
    Device d("SPELER");
    EXPECT_EQ(d.net->me().get_string("name"), "P1");
    d.game().record().player_name = "ANOUK";
    EXPECT_EQ(d.net->me().get_string("name"), "ANOUK");
    EXPECT_FALSE(d.net->me().get_string("car").empty());
}

TEST(NetService, AClientsRoundDrivesItsOwnCarAndShowsTheOthersFromSnapshots) {
    Pair p;
    ASSERT_FALSE(p.open());
    local_setup(p.client.game());
    int joined = -1;
    p.client.net->joined.connect([&](int pid) { joined = pid; });
    p.client.net->join_game("127.0.0.1", p.port);
    EXPECT_EQ(p.client.net->role, Net::Role::CLIENT);
    ASSERT_TRUE(p.step_until([&] { return joined == 1; }, 600));
    EXPECT_EQ(p.client.net->my_pid, 1);
    EXPECT_TRUE(p.client.game().setup().net_online);
    ASSERT_TRUE(p.step_until([&] { return p.client.net->room.get_array("players").size() == 2; }, 600));

    p.host.net->start_match();
    ASSERT_TRUE(p.step_until([&] { return p.client.game().setup().mode == "multi" && !p.client.game().setup().players.empty() &&
                                          p.client.game().setup().players.size() >= 2 &&
                                          p.client.world.run.tree.current_screen_name() == "net_arena"; },
                             600));
    pf::Game& g = p.client.game();
    EXPECT_EQ(g.setup().multi_mode, "ffa");
    EXPECT_EQ(g.setup().selected_table, pf::NetProto::table_index("kitchen"));
    EXPECT_EQ(g.match().round_number, 1);
    for (const pf::PlayerEntry& e : g.setup().players)
        EXPECT_EQ(e.device, e.index == 1 ? pf::DEVICE_TOUCH : pf::DEVICE_PUPPET) << e.index;

    // The host stops: the client lands on the online screen with the reason, its set-up back.
    std::string ended;
    p.client.net->session_ended.connect([&](const std::string& r) { ended = r; });
    p.host.net->leave();
    ASSERT_TRUE(p.step_until([&] { return !ended.empty(); }, 600));
    EXPECT_EQ(ended, "host_left");
    EXPECT_EQ(g.net_message, "host_left");
    EXPECT_EQ(p.client.net->role, Net::Role::NONE);
    EXPECT_FALSE(g.setup().net_online);
    EXPECT_EQ(g.setup().multi_mode, "teams");
    EXPECT_EQ(g.setup().players.size(), 3u);
    p.step(2);
    EXPECT_EQ(p.client.world.run.tree.current_screen_name(), "online");
    EXPECT_EQ(p.client.net->client(), nullptr);
}

TEST(NetService, TheEndOfTheMatchShowsVictoryUnlessTheHostStopsFirst) {
    for (bool host_stops : {false, true}) {
        SCOPED_TRACE(host_stops ? "host stops in the 2.4 s" : "host stays");
        Pair p;
        ASSERT_FALSE(p.open());
        p.client.net->join_game("127.0.0.1", p.port);
        ASSERT_TRUE(p.step_until([&] { return p.client.net->my_pid == 1; }, 600));
        NetClient* c = p.client.net->client();
        c->dispatch(pf::LanMessages::end("rally", -1, Dictionary{{"rally", 5}}, eng::Array{0, 0},
                                         eng::Array{"rally", "taxi"}, Dictionary{}, 5));
        EXPECT_EQ(p.client.game().match().match_winner, "rally");
        EXPECT_EQ(p.client.game().match().scores.at("rally"), 5);
        if (host_stops) p.host.net->leave();
        // 2.4 s of frames (60 a second) and a few more.
        p.step(150);
        EXPECT_EQ(p.client.world.run.tree.current_screen_name(), host_stops ? "online" : "victory");
        if (host_stops) {
            EXPECT_EQ(p.client.game().net_message, "host_left");
        }
    }
}

TEST(NetService, AClientIsFreedOnlyAfterTheSignalThatEndedItReturns) {
    Pair p;
    ASSERT_FALSE(p.open());
    NetClient* c = p.client.net->join("127.0.0.1", p.port);
    ASSERT_TRUE(p.step_until([&] { return p.client.net->my_pid == 1; }, 600));
    bool still_there = false;
    // Listeners after Net's own still find the client whole, still Net's child.
    c->session_ended.connect([&](const std::string&) { still_there = c->parent() == p.client.net && c->ended(); });
    p.host.net->leave();
    ASSERT_TRUE(p.step_until([&] { return still_there; }, 600));
    EXPECT_EQ(p.client.net->client(), nullptr);
    p.step(2);
    EXPECT_EQ(p.client.net->find_child("Client", false), nullptr);
}

TEST(NetService, APortAbove65535FailsAtOnceInsteadOfWrapping) {
    Device d("ANOUK");
    std::string failed;
    d.net->join_failed.connect([&](const std::string& r) { failed = r; });
    d.net->join_game("127.0.0.1", 65536 + 7777);
    EXPECT_EQ(failed, "connect");
    EXPECT_EQ(d.net->role, Net::Role::NONE);
    EXPECT_EQ(d.net->client(), nullptr);
    EXPECT_EQ(Net::reason_text(failed), "GEEN VERBINDING MET DE HOST");
}

// A new game made or joined while this device is still in one: the old connection says goodbye (the host's
// room loses the player), and the set-up saved for the old game is put back before it is saved again, so
// the end of the new game restores the local one, not what the old LAN game left behind.
TEST(NetService, ANewRoleWhileInAGameLeavesTheOldOneAndKeepsTheLocalSetUp) {
    struct Case {
        const char* name;
        bool joined_first;  // joined (welcomed) before the new role, or still joining
        bool host_next;     // the new role: hosting, or joining the same host again
    };
    const Case cases[] = {
        {"joined, then hosting", true, true},
        {"joining, then hosting", false, true},
        {"joined, then joining again", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        ASSERT_FALSE(p.open());
        local_setup(p.client.game());
        p.client.net->join("127.0.0.1", p.port);
        if (c.joined_first) {
            ASSERT_TRUE(p.step_until([&] { return p.host.net->room.get_array("players").size() == 2; }, 600));
            // What a LAN game writes over the local set-up.
            p.client.game().setup().multi_mode = "ffa";
            p.client.game().setup().players.resize(1);
        }
        if (c.host_next) {
            pf::NetHostOptions o;
            o.port = 0;
            ASSERT_FALSE(p.client.net->host_game("TWEEDE", "duel", "desk", 0, o));
            EXPECT_EQ(p.client.net->role, Net::Role::HOST);
        } else {
            p.client.net->join("127.0.0.1", p.port);
            EXPECT_EQ(p.client.net->role, Net::Role::CLIENT);
        }
        if (c.joined_first) {
            // The goodbye of the old connection: the first host's room is the host alone again, at least
            // for a moment (the new join may come back in).
            ASSERT_TRUE(p.step_until([&] { return p.host.net->room.get_array("players").size() == 1; }, 600));
        }
        p.client.net->leave();
        EXPECT_EQ(p.client.game().setup().multi_mode, "teams");
        EXPECT_EQ(p.client.game().setup().players.size(), 3u);
        EXPECT_FALSE(p.client.game().setup().net_online);
    }
}
