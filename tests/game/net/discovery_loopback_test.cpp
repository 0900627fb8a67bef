// Game discovery over 127.0.0.1: a host's announcer and a finder in one scene tree, the host's probe answers
// rate-limited per sender. Nothing is broadcast: the announcements are aimed at the loopback.
#include <gtest/gtest.h>

#include "../match/match_fixture.h"
#include "engine/net/net_context.h"
#include "engine/scene/scene_tree.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"

using eng::Dictionary;
using pf::Net;

namespace {

// Holds the host's world, the service under test and one millisecond counter that both sides read,
// so every interval in these tests is simulated and not waited for.
struct Discovery {
    pf::test::MatchWorld world;
    Net* net = nullptr;
    uint64_t now_ms = 10000;
    eng::UdpSocket announce_sink{world.run.tree.ext<eng::NetContext>()};

    Discovery() {
        // The tree takes ownership of the service; net is only a borrowed pointer into it.
        net = static_cast<Net*>(world.run.tree.add_service(std::make_unique<Net>()));
        world.game->record().player_name = "KEES";
    }
    // Returns the error of host_game, so a false value means the host is running. The sink has to
    // be bound first: port 0 lets the system choose, and only then does local_port() give the port
    // the announcer must aim at.
    std::error_code host() {
        EXPECT_FALSE(announce_sink.bind(0));
        pf::NetHostOptions o;
        o.port = 0;
        // The host's clock runs in seconds, so 10000 ms reads as 10.0. The lambda holds this,
        // which means the Discovery must stay in place while the host uses it.
        o.clock = [this] { return now_ms / 1000.0; };
        o.discovery = pf::DiscoveryOptions{0, "127.0.0.1", announce_sink.local_port()};
        return net->host_game("KEES ZIJN SPEL", "ffa", "kitchen", 0, o);
    }
    uint16_t probe_port() const { return net->host_node()->announcer()->probe_port(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves before the tree does, so the code run by this frame already sees the new
            // time.
            now_ms += 16;
            world.run.step(1);
        }
    }
};

}  // namespace

TEST(Discovery, TheFinderListsAGameOnThisDeviceAndForgetsItAfterItStops) {
    Discovery d;
    ASSERT_FALSE(d.host());
    ASSERT_TRUE(d.net->host_node()->announcer()->answering());
    pf::NetBrowser* b = d.net->browser();
    // The finder reads the same counter as the host, but in milliseconds. Its options are filled
    // in before start().
    b->options = {"", d.probe_port(), {"127.0.0.1"}, 0, [&d] { return d.now_ms; }};
    int changes = 0;
    eng::Array last;
    b->games_changed.connect([&](const eng::Array& l) {
        ++changes;
        last = l;
    });
    b->start();
    // Gives the probe and its answer up to 100 frames, 1600 ms of simulated time, and stops at the
    // first list that is not empty.
    for (int i = 0; i < 100 && last.empty(); ++i) d.step();
    ASSERT_EQ(last.size(), 1u);
    // This refers into last, which the signal handler overwrites, so read it only before the next
    // step.
    const Dictionary& g = last[0].as_dict();
    EXPECT_EQ(g.get_string("name"), "KEES ZIJN SPEL");
    EXPECT_EQ(g.get_string("ip"), "127.0.0.1");
    EXPECT_EQ(g.get_int("port"), d.net->host_node()->link()->local_port());
    EXPECT_EQ(g.get_int("n"), 1);
    EXPECT_EQ(g.get_string("status"), "wait");

    // The host stops; the next probe after 3.5 s of silence forgets the game.
    d.net->leave();
    const uint64_t stopped = d.now_ms;
    // 400 frames are 6400 ms, well past the 4600 ms allowed below, so a late expiry fails on the
    // time bound and not by running out of frames.
    for (int i = 0; i < 400 && !last.empty(); ++i) d.step();
    EXPECT_TRUE(last.empty());
    EXPECT_GE(d.now_ms - stopped, 3500u);
    EXPECT_LE(d.now_ms - stopped, 4600u);
    // Stopping and starting the finder again empties nothing by itself.
    b->stop();
    EXPECT_FALSE(b->running());
}

TEST(Discovery, TheHostAnnouncesOnceASecondAndAnswersAFloodFourTimesASecond) {
    Discovery d;
    ASSERT_FALSE(d.host());
    eng::UdpSocket prober(d.world.run.tree.ext<eng::NetContext>());
    ASSERT_FALSE(prober.open());
    const auto probe = pf::NetProto::encode(pf::LanMessages::game_probe());
    int answers = 0, announcements = 0;
    // Two seconds of a flood: 40 probes every frame.
    for (int f = 0; f < 125; ++f) {
        for (int i = 0; i < 40; ++i) prober.send_to(probe, "127.0.0.1", d.probe_port());
        d.step();
        // Both sockets are emptied every frame, so that replies do not pile up in their buffers
        // and get lost before they are counted.
        while (auto a = prober.receive_from())
            if (pf::NetProto::decode(a->bytes).get_string("pf") == "game") ++answers;
        while (auto a = d.announce_sink.receive_from())
            if (pf::NetProto::decode(a->bytes).get_string("name") == "KEES ZIJN SPEL") ++announcements;
    }
    // 125 frames of 16 ms make 2000 ms; at four answers a second that is 8, out of 5000 probes
    // sent.
    EXPECT_EQ(answers, 8);
    EXPECT_GE(announcements, 2);
    EXPECT_LE(announcements, 3);
}

TEST(Discovery, ProbesAreAnsweredOnlyToSendersOnThisNetwork) {
    eng::LocalInterface lan;
    lan.name = "eth0";
    lan.ipv4.push_back({"10.77.0.1", "255.255.255.0", "10.77.0.255", 24});
    eng::FixedNetworkInfo net({lan}, {});
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {{"127.0.0.1", true}, {"10.77.0.2", true},  {"192.168.1.5", true},
                 {"169.254.3.4", true}, {"198.51.100.7", false}, {"8.8.8.8", false}};
    for (const Case& c : cases) EXPECT_EQ(pf::probe_sender_allowed(c.address, net), c.allowed) << c.address;
}
