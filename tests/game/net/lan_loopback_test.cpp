// Host and client on real ENet connections over 127.0.0.1, each in its own scene tree: admission, a refusal,
// the host's goodbye, and a whole match played to its end. Every loop is bounded in frames.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "../match/match_fixture.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "game/net/net_arena.h"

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
    }
};

struct Lan {
    Device host{"KEES"};
    std::vector<std::unique_ptr<Device>> clients;
    uint16_t port = 0;
    // The devices' one clock, in game time: frames come faster than real time, and a client shows the
    // world a fixed time behind the host's clock.
    double clock = 100.0;

    explicit Lan(const std::string& mode = "ffa") {
        pf::NetHostOptions o;
        o.port = 0;
        o.clock = [this] { return clock; };
        std::error_code ec = host.net->host_game("KEES ZIJN SPEL", mode, "kitchen", 0, o);
        EXPECT_FALSE(ec) << ec.message();
        if (!ec) port = host.net->host_node()->link()->local_port();
    }
    NetClient* join(const std::string& name, bool with_view = false) {
        clients.push_back(std::make_unique<Device>(name));
        if (with_view) {
            // The client's own match view; the victory and online screens as plain stand-ins, so the client
            // never starts a match of its own after the end.
            eng::SceneTree& tree = clients.back()->world.run.tree;
            pf::register_net_arena_screen(tree);
            for (const char* screen : {"online", "victory"})
                tree.register_screen(screen, [screen] { return std::make_unique<eng::Node>(screen); });
        }
        pf::NetClientOptions o;
        o.clock = [this] { return clock; };
        return clients.back()->net->join("127.0.0.1", port, std::move(o));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock += 1.0 / 60;
            host.world.run.step(1);
            for (auto& c : clients) c->world.run.step(1);
        }
    }
    template <class F>
    bool step_until(F&& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            step(1);
        }
        return done();
    }
};

}  // namespace

TEST(LanLoopback, AdmissionRefusalAndTheHostsGoodbye) {
    Lan lan("duel");
    ASSERT_NE(lan.port, 0);
    NetClient* a = lan.join("ANOUK");
    int pid = -1;
    a->connected.connect([&](int p) { pid = p; });
    ASSERT_TRUE(lan.step_until([&] { return pid >= 0 && a->room.get_array("players").size() == 2; }, 600));
    EXPECT_EQ(pid, 1);
    EXPECT_EQ(a->room.get_array("players")[1].as_dict().get_string("name"), "ANOUK");

    NetClient* b = lan.join("PIET");
    std::string refused;
    b->failed.connect([&](const std::string& r) { refused = r; });
    ASSERT_TRUE(lan.step_until([&] { return !refused.empty(); }, 600));
    EXPECT_EQ(refused, "full");
    lan.step(2);
    EXPECT_EQ(lan.clients[1]->net->client(), nullptr);

    std::string ended;
    a->session_ended.connect([&](const std::string& r) { ended = r; });
    lan.host.net->leave();
    ASSERT_TRUE(lan.step_until([&] { return !ended.empty(); }, 600));
    EXPECT_EQ(ended, "host_left");
}

TEST(LanLoopback, AMatchIsPlayedToItsEnd) {
    Lan lan;
    ASSERT_NE(lan.port, 0);
    NetClient* c = lan.join("ANOUK");
    ASSERT_TRUE(lan.step_until([&] { return c->pid == 1; }, 600));
    // Without its match view (the next test has it): the test says ready for the client, every round.
    int rounds = 0, snapshots_seen = 0;
    Dictionary end;
    c->round_started.connect([&](const Dictionary&) {
        ++rounds;
        c->send(pf::LanMessages::ready());
    });
    c->match_ended.connect([&](const Dictionary& m) { end = m; });
    lan.host.net->host_node()->start_match();
    // Ten minutes of game time at most; the host's computer cars settle every round well before.
    const bool done = lan.step_until(
        [&] {
            if (!c->sample().empty()) ++snapshots_seen;
            return !end.empty();
        },
        60 * 600);
    ASSERT_TRUE(done) << "rounds played: " << rounds;
    EXPECT_GE(rounds, 3);
    EXPECT_GT(snapshots_seen, 0);
    EXPECT_EQ(end.get_int("round"), lan.host.world.game->match().round_number);
    EXPECT_EQ(end.get_string("winner"), lan.host.world.game->match().match_winner);
    EXPECT_FALSE(c->in_match);
    lan.step(2);
    EXPECT_EQ(lan.host.net->host_node()->room.get_string("status"), "wait");
    EXPECT_EQ(c->room.get_string("status"), "wait");
    EXPECT_EQ(c->room.get_array("players").size(), 2u);
}

TEST(LanLoopback, ATakenGamePortIsReportedAndOpensNothing) {
    Lan first;
    ASSERT_NE(first.port, 0);
    Device second("PIET");
    pf::NetHostOptions o;
    o.port = first.port;
    std::error_code ec = second.net->host_game("TWEEDE", "ffa", "kitchen", 0, o);
    EXPECT_TRUE(ec);
    EXPECT_FALSE(second.net->is_host());
    EXPECT_FALSE(second.world.game->setup().net_online);
    // Only the finder, which Net always has, stays: no host is left behind.
    EXPECT_EQ(second.net->find_child("Host", false), nullptr);
    EXPECT_EQ(second.net->child_count(), 1);
}

TEST(LanLoopback, TheClientPlaysEveryRoundInItsMatchView) {
    Lan lan;
    ASSERT_NE(lan.port, 0);
    NetClient* c = lan.join("ANOUK", true);
    ASSERT_TRUE(lan.step_until([&] { return c->pid == 1; }, 600));
    eng::SceneTree& tree = lan.clients[0]->world.run.tree;
    int rounds = 0, frames_on_table = 0;
    double worst = 0.0;
    // The host's places of each car over the last quarter second, newest last.
    std::map<std::string, std::deque<eng::Vec3>> trail;
    Dictionary end;
    c->round_started.connect([&](const Dictionary&) {
        ++rounds;
        trail.clear();
    });
    c->match_ended.connect([&](const Dictionary& m) { end = m; });
    lan.host.net->host_node()->start_match();
    // The view says ready itself: the host's countdown never waits out its 8 s.
    const bool done = lan.step_until(
        [&] {
            auto* view = dynamic_cast<pf::NetArena*>(tree.current_screen());
            auto* arena = lan.host.world.arena();
            if (!view || !arena || c->sample().empty() || view->cars.size() != arena->cars.size())
                return !end.empty();
            for (size_t i = 0; i < view->cars.size(); ++i) {
                pf::Car* mine = view->cars[i];
                pf::Car* theirs = arena->cars[i];
                EXPECT_EQ(mine->car_id, theirs->car_id);
                std::deque<eng::Vec3>& past = trail[theirs->car_id];
                past.push_back(theirs->global_position());
                if (past.size() > 15) past.pop_front();
                if (!theirs->alive || !mine->alive || past.size() < 15) continue;
                // A copy shows the host's car a little behind the host's clock: near one of its recent
                // places.
                double nearest = 1e9;
                for (const eng::Vec3& p : past)
                    nearest = std::min(nearest, double(glm::length(mine->global_position() - p)));
                worst = std::max(worst, nearest);
                if (mine->global_position().y > -1.0f) ++frames_on_table;
            }
            return !end.empty();
        },
        60 * 600);
    ASSERT_TRUE(done) << "rounds played: " << rounds;
    EXPECT_GE(rounds, 3);
    EXPECT_GT(frames_on_table, 100) << "the copies stand on the table once snapshots flow";
    EXPECT_LT(worst, 0.5);
    EXPECT_EQ(lan.host.net->host_node()->room.get_string("status"), "wait");
    // The host's end, then the victory screen 2.4 s later.
    EXPECT_TRUE(lan.step_until([&] { return tree.current_screen_name() == "victory"; }, 60 * 4));
}
