// The client: joining by address or name, the welcome's time-out, the hello, the dispatch of every message
// type, snapshots, the input of each physics step, and every way a session ends, each freeing the client only
// after its signal has returned.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "../match/match_fixture.h"
#include "engine/input/input_server.h"
#include "fake_link.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "message_examples.h"

using eng::Array;
using eng::Dictionary;
using lan_test::FakeLink;
using pf::LanMessages;
using pf::NetClient;

namespace {

// A resolver that counts its questions.
struct CountingLookup : eng::HostLookup {
    // Names that resolve, each with the IPv4 text to give back. A name missing from the map yields
    // nullopt, which is how a test stages a failed look-up.
    std::map<std::string, std::string> names;
    mutable int asked = 0;
    std::optional<std::string> ipv4_of(const std::string& name) const override {
        ++asked;
        auto it = names.find(name);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }
};

// Remembers where the last connect went. A refused connect returns a default-made peer id;
// otherwise the id is {0, 1}, the same as ClientRig::host, so events queued for host match the
// peer the client was given.
struct RecordingLink : FakeLink {
    std::string address;
    uint16_t port = 0;
    bool refuse_connect = false;
    eng::EnetPeerId connect(const std::string& a, uint16_t p, size_t) override {
        address = a;
        port = p;
        return refuse_connect ? eng::EnetPeerId{} : eng::EnetPeerId{0, 1};
    }
};

// Holds a world with a Net service, a client joined through it, and a log of the client's signals
// as text. The option lambdas and handlers capture this, so a rig must stay at one address while
// its client lives. Set names, no_socket and refuse_connect before join, which is when they are
// read.
struct ClientRig {
    pf::test::MatchWorld world;
    pf::Net* net = nullptr;
    // Not owned: open hands the link over as a unique_ptr and keeps this plain pointer. It stays
    // null when no_socket is set, and must not be followed once the client that received the link
    // has been freed.
    RecordingLink* link = nullptr;
    std::shared_ptr<CountingLookup> lookup = std::make_shared<CountingLookup>();
    // The time the client reads through its options. Stepping the world does not move it; a test
    // sets it by hand, as the snapshot test does to fix the gap between host time and local time.
    double clock = 20.0;
    bool no_socket = false;
    bool refuse_connect = false;
    NetClient* client = nullptr;
    std::vector<std::string> signals;  // in the order raised
    const eng::EnetPeerId host{0, 1};

    ClientRig() { net = static_cast<pf::Net*>(world.run.tree.add_service(std::make_unique<pf::Net>())); }

    NetClient* join(const std::string& address = "192.168.1.40", uint16_t port = 7777) {
        pf::NetClientOptions o;
        o.clock = [this] { return clock; };
        o.lookup = lookup;
        o.open = [this](std::error_code&) -> std::unique_ptr<pf::LanLink> {
            // A null link stands for a socket that could not be opened; the error code is left
            // untouched.
            if (no_socket) return nullptr;
            auto l = std::make_unique<RecordingLink>();
            l->refuse_connect = refuse_connect;
            link = l.get();
            return l;
        };
        // The test listens first, so its handlers see the client before Net lets it go.
        auto* c = net->join(address, port, std::move(o));
        client = c;
        // join can fail before there is a client to listen to, so the handlers are attached only
        // to a client that exists. Anything raised inside join has passed by then and is missing
        // from signals.
        if (c) watch(*c);
        return c;
    }
    // Turns each signal into one short text, so a test can compare content, order and number of
    // signals in a single vector comparison. A signal raised twice shows up as an extra entry.
    void watch(NetClient& c) {
        c.connected.connect([this](int pid) { signals.push_back("connected " + std::to_string(pid)); });
        c.failed.connect([this](const std::string& r) { signals.push_back("failed " + r); });
        c.session_ended.connect([this](const std::string& r) { signals.push_back("ended " + r); });
        c.room_changed.connect([this](const Dictionary&) { signals.push_back("room"); });
        c.round_started.connect([this](const Dictionary&) { signals.push_back("round"); });
        c.hud_call.connect([this](const std::string& m, const Array&) { signals.push_back("hud " + m); });
        c.fx.connect([this](const Dictionary& m) { signals.push_back("fx " + m.get_string("k")); });
        c.match_ended.connect([this](const Dictionary&) { signals.push_back("end"); });
    }
    // Reports the connection as made, without a welcome. The queued event is handled during the
    // step, so the client is still waiting for its welcome afterwards.
    void up() {
        link->queue_connect(host);
        world.run.step(1);
    }
    // Delivers one message in a step of its own. Tests that need two events handled in the same
    // step queue them on the link directly instead.
    void say(const Dictionary& m) {
        link->queue_message(host, m);
        world.run.step(1);
    }
    // Brings the client to the welcomed state as player 1, which is why expected signals after
    // this call begin with "connected 1".
    void welcome() {
        up();
        say(LanMessages::welcome(1));
    }
};

}  // namespace

TEST(NetClient, JoiningByAddressOrName) {
    struct Case {
        const char* name;
        std::string address;
        std::map<std::string, std::string> names;
        bool no_socket, refuse;
        // How many times the resolver must have been asked: 0 for a numeric address, even when the
        // join fails later, and 1 for a name, found or not.
        int asked;
        std::string connected_to;  // "" when it failed
        std::vector<std::string> signals;
    };
    const Case cases[] = {
        {"an address skips the look-up", "192.168.1.40", {}, false, false, 0, "192.168.1.40", {}},
        {"a name is looked up", "kees-pc", {{"kees-pc", "10.0.0.7"}}, false, false, 1, "10.0.0.7", {}},
        {"a name that does not resolve fails at once",
         "nergens",
         {},
         false,
         false,
         1,
         "",
         {"failed address"}},
        {"no socket", "192.168.1.40", {}, true, false, 0, "", {"failed socket"}},
        {"no connection started", "192.168.1.40", {}, false, true, 0, "", {"failed connect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRig r;
        r.lookup->names = c.names;
        r.no_socket = c.no_socket;
        // Both flags have to be in place before join, since open runs inside it and copies
        // refuse_connect into the link it makes.
        r.refuse_connect = c.refuse;
        // Signals raised inside join are heard through Net.
        r.net->session_over.connect(
            [&r](const std::string& reason) { r.signals.push_back("failed " + reason); });
        r.join(c.address, 7777);
        EXPECT_EQ(r.lookup->asked, c.asked);
        // Skipped for failed joins: with no_socket there is no link to look at, and the unresolved
        // name leaves nothing to compare.
        if (!c.connected_to.empty()) {
            ASSERT_NE(r.link, nullptr);
            EXPECT_EQ(r.link->address, c.connected_to);
            EXPECT_EQ(r.link->port, 7777);
        }
        EXPECT_EQ(r.signals, c.signals);
        // In this table a signal always means failure, so Net must have no client exactly when
        // signals were expected.
        EXPECT_EQ(r.net->client() == nullptr, !c.signals.empty());
    }
}

TEST(NetClient, ConnectingSetsTimeOutsAndSaysHello) {
    ClientRig r;
    r.world.game->record().player_name = "ANOUK";
    // The custom settings are stored under the id of the chosen car. The hello must carry that
    // car's entry, here rims 2, together with the name and the car id.
    r.world.game->record().custom.set(r.world.game->setup().player_car_id(), Dictionary{{"rims", 2}});
    r.join();
    r.up();
    // Exactly one entry: the time-outs are set once, when the connection is made, and not again by
    // later steps.
    ASSERT_EQ(r.link->timeouts.size(), 1u);
    EXPECT_EQ(r.link->timeouts[0].second.limit, 32u);
    EXPECT_EQ(r.link->timeouts[0].second.min_ms, 4000u);
    EXPECT_EQ(r.link->timeouts[0].second.max_ms, 8000u);
    auto hellos = r.link->to(r.host, "hello");
    ASSERT_EQ(hellos.size(), 1u);
    EXPECT_EQ(hellos[0],
              LanMessages::hello("ANOUK", r.world.game->setup().player_car_id(), Dictionary{{"rims", 2}}));
}

// Sends one message to a fresh, connected but not yet welcomed client per case, so the signals
// show the effect of that message alone. A message lacking a field its type needs, or holding the
// wrong kind of value, must raise nothing rather than reach a handler half filled.
TEST(NetClient, MessagesBecomeSignals) {
    struct Case {
        const char* name;
        Dictionary message;
        std::vector<std::string> signals;
    };
    const Case cases[] = {
        {"welcome", LanMessages::welcome(2), {"connected 2"}},
        {"welcome without pid", {{"t", "welcome"}}, {}},
        {"room", LanMessages::room(net_examples::room()), {"room"}},
        {"room without room", {{"t", "room"}}, {}},
        {"round", LanMessages::round(pf::RoundConfig{}), {"round"}},
        {"round with a text for cfg", {{"t", "round"}, {"cfg", "x"}}, {}},
        {"hud", LanMessages::hud("show_toast", Array{"X"}), {"hud show_toast"}},
        {"hud without a", {{"t", "hud"}, {"m", "show_toast"}}, {}},
        {"fx", LanMessages::fx({{"k", "horn"}, {"car", "taxi"}}), {"fx horn"}},
        {"end", net_examples::all()[18].second, {"end"}},
        {"unknown type", {{"t", "hello"}}, {}},
        {"no type", {{"pid", 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRig r;
        r.join();
        r.up();
        r.say(c.message);
        EXPECT_EQ(r.signals, c.signals);
    }
}

TEST(NetClient, SoundEventsAreRaisedOnThisDevice) {
    ClientRig r;
    r.join();
    r.welcome();
    std::vector<std::string> heard;
    r.world.game->sfx_event.connect(
        [&](std::string n, eng::Vec3, double s) { heard.push_back(n + " " + std::to_string(s)); });
    // Three events, two heard. The one without a position is dropped. The one with a NaN position
    // is still raised, and its NaN strength becomes 1, hence "hit 1.000000"; to_string prints six
    // decimals.
    r.say(LanMessages::sound_event("fall", eng::Vec3(1, 2, 3), 0.5));
    r.say({{"t", "ev"}, {"n", "fall"}, {"s", 0.5}});  // no position
    r.say({{"t", "ev"}, {"n", "hit"}, {"p", eng::Vec3(NAN, 0, 0)}, {"s", NAN}});
    EXPECT_EQ(heard, (std::vector<std::string>{"fall 0.500000", "hit 1.000000"}));
}

TEST(NetClient, ARoundEmptiesTheBufferAndStartsTheMatch) {
    ClientRig r;
    r.join();
    r.welcome();
    // A snapshot that arrives before any round is buffered, so there is something for the round
    // message to clear.
    r.say(net_examples::snapshot());
    EXPECT_EQ(r.client->snapshots().size(), 1u);
    r.say(LanMessages::round(pf::RoundConfig{}));
    EXPECT_TRUE(r.client->in_match);
    EXPECT_EQ(r.client->snapshots().size(), 0u);
    // With the old snapshots gone there is nothing to sample, so the first frames of a new round
    // cannot show the cars of the previous one.
    EXPECT_TRUE(r.client->sample().empty());
    // Entry 18 of the examples is the end message. It is picked by position, so inserting an
    // example before it would change what this line sends.
    r.say(net_examples::all()[18].second);
    EXPECT_FALSE(r.client->in_match);
}

TEST(NetClient, BrokenSnapshotsAreDroppedAndLaterOnesStillShown) {
    ClientRig r;
    r.join();
    r.welcome();
    // A NaN timestamp must be rejected before it touches the clock offset: an offset computed from
    // NaN would stay NaN and spoil the valid snapshots that follow.
    Dictionary nan_ts = net_examples::snapshot();
    nan_ts.set("ts", NAN);
    r.say(nan_ts);
    EXPECT_FALSE(r.client->snapshots().has_offset());
    Dictionary five = net_examples::snapshot();
    five.set("ts", 30.0);
    // The car's state holds five floats, which is not a valid length, so the whole snapshot is
    // dropped although its timestamp is fine.
    five.set("c", Array{Array{eng::PackedFloat32Array{1, 2, 3, 4, 5}, 3, ""}});
    r.say(five);
    EXPECT_EQ(r.client->snapshots().size(), 0u);
    for (double ts : {10.0, 10.05}) {
        Dictionary s = net_examples::snapshot();
        s.set("ts", ts);
        // Keeps the local clock 5 s ahead of the host in both snapshots: 15.0 for 10.0 and 15.05
        // for 10.05, a steady offset.
        r.clock = ts + 5.0;
        r.say(s);
    }
    EXPECT_EQ(r.client->snapshots().size(), 2u);
    Dictionary s = r.client->sample();
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(std::isfinite(s.get_real("k")));
    EXPECT_EQ(s.get_dict("b").get_array("c").size(), 4u);
}

// Runs each way a session can end, plus one that goes on, and checks the signals, the client's
// lifetime and what Net remembers. Queuing a message and the disconnect together matters: both are
// handled around the same step, and the second must not end the session again.
TEST(NetClient, EverySessionEndEndsOnceAndFreesTheClientAfterItsSignal) {
    struct Case {
        const char* name;
        std::function<void(ClientRig&)> run;
        std::vector<std::string> signals;
    };
    const Case cases[] = {
        {"a refusal followed by the host's disconnect",
         [](ClientRig& r) {
             r.up();
             r.link->queue_message(r.host, LanMessages::reject("full"));
             r.link->queue_disconnect(r.host);
             r.world.run.step(1);
         },
         {"failed full"}},
        {"a refusal without reason",
         [](ClientRig& r) {
             r.up();
             r.say({{"t", "reject"}});
         },
         {"failed ?"}},
        {"a bye then the disconnect",
         [](ClientRig& r) {
             r.welcome();
             r.link->queue_message(r.host, LanMessages::bye("full"));
             r.link->queue_disconnect(r.host);
             r.world.run.step(1);
         },
         {"connected 1", "ended full"}},
        {"a bye without reason",
         [](ClientRig& r) {
             r.welcome();
             r.say({{"t", "bye"}});
         },
         {"connected 1", "ended host_left"}},
        {"the connection lost after the welcome",
         [](ClientRig& r) {
             r.welcome();
             r.link->queue_disconnect(r.host);
             r.world.run.step(1);
         },
         {"connected 1", "ended lost"}},
        {"the connection closed before any welcome",
         [](ClientRig& r) {
             r.up();
             r.link->queue_disconnect(r.host);
             r.world.run.step(1);
         },
         {"failed connect"}},
        {"a host that never answers: the time-out after 6 s",
         [](ClientRig& r) {
             // The connection is never reported here, so the wait counts from the join. Stopping
             // 0.1 s short and then adding 0.2 s puts the time-out between the two checks.
             r.world.run.step_seconds(NetClient::WELCOME_WAIT - 0.1);
             EXPECT_TRUE(r.signals.empty());
             r.world.run.step_seconds(0.2);
         },
         {"failed timeout"}},
        {"a welcome stops the time-out",
         [](ClientRig& r) {
             r.welcome();
             r.world.run.step_seconds(NetClient::WELCOME_WAIT + 1);
         },
         {"connected 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRig r;
        NetClient* client = r.join();
        // A weak pointer tells whether the client was freed without touching the client itself,
        // which would be invalid after the end.
        std::weak_ptr<void> life = client->lifetime();
        // Inside its own signal the client is still whole.
        client->failed.connect([client](const std::string&) { EXPECT_TRUE(client->ended()); });
        client->session_ended.connect([client](const std::string&) { EXPECT_TRUE(client->ended()); });
        c.run(r);
        // Gives Net time to let go of the client, since it is freed after its signal has returned
        // and not within it.
        r.world.run.step(2);
        EXPECT_EQ(r.signals, c.signals);
        // The session is over unless the last signal starts with "connected"; rfind with position
        // 0 is a prefix test.
        const bool over = c.signals.back().rfind("connected", 0) != 0;
        EXPECT_EQ(life.expired(), over);
        EXPECT_EQ(r.net->client() == nullptr, over);
        if (over) {
            EXPECT_FALSE(r.world.game->setup().net_online);
            // The reason is the text after the first space: "ended full" gives "full".
            EXPECT_EQ(r.net->last_reason, c.signals.back().substr(c.signals.back().find(' ') + 1));
        }
    }
}

TEST(NetClient, TheTimeOutSaysNothingToAHostThatNeverConnected) {
    ClientRig r;
    r.join();
    FakeLink after;
    // The client may be freed, link included, before the checks run, so they read what was sent
    // from this separate object and not through r.link.
    r.link->keep = &after;
    r.world.run.step_seconds(NetClient::WELCOME_WAIT + 0.1);
    EXPECT_TRUE(after.sent.empty());
    EXPECT_EQ(r.signals, (std::vector<std::string>{"failed timeout"}));
}

// Leaving by choice is no failure: the host gets a leave message and a graceful disconnect, and
// the player hears neither failed nor session_ended, so signals still holds just the welcome.
TEST(NetClient, LeavingSaysLeaveThenDisconnects) {
    ClientRig r;
    r.join();
    r.welcome();
    FakeLink after;
    r.link->keep = &after;
    r.net->leave();
    ASSERT_FALSE(after.sent.empty());
    EXPECT_EQ(after.sent.back().message, LanMessages::leave());
    EXPECT_EQ(after.graceful.size(), 1u);
    r.world.run.step(2);
    EXPECT_EQ(r.net->client(), nullptr);
    EXPECT_TRUE(r.signals == (std::vector<std::string>{"connected 1"}));
}

TEST(NetClient, InputEveryPhysicsStepOfAMatch) {
    ClientRig r;
    r.join();
    r.welcome();
    r.world.run.step(3);
    EXPECT_TRUE(r.link->to(r.host, "in").empty()) << "not before a round";
    r.say(LanMessages::round(pf::RoundConfig{}));
    // Counted after the round message has been handled, because its own step may already have sent
    // an input.
    const size_t before = r.link->to(r.host, "in").size();
    r.world.run.step(5);
    EXPECT_EQ(r.link->to(r.host, "in").size() - before, 5u);
    for (const lan_test::Sent& s : r.link->sent) {
        if (s.message.get_string("t") == "in") {
            EXPECT_EQ(s.channel, pf::NetProto::CH_FAST);
        }
    }

    struct Case {
        const char* name;
        double touch, stick;
        double expected;
    };
    // The source with the larger magnitude wins and keeps its sign: touch -0.6 against stick 0.3
    // gives -0.6, not the sum -0.3.
    const Case steering[] = {
        {"touch larger", -0.6, 0.3, -0.6},
        {"stick larger", 0.4, -0.9, -0.9},
        {"only touch", 0.5, 0.0, 0.5},
    };
    auto& input = eng::InputServer::of(r.world.run.tree);
    for (const Case& c : steering) {
        r.world.game->touch().touch_steer = c.touch;
        // Both actions are released first, or the 0.3 to the right from the first case would still
        // be held when the second presses 0.9 to the left.
        input.action_release("steer_left");
        input.action_release("steer_right");
        if (c.stick > 0) input.action_press("steer_right", float(c.stick));
        // Press strengths are positive and the action carries the direction, so -0.9 becomes
        // steer_left at 0.9.
        if (c.stick < 0) input.action_press("steer_left", float(-c.stick));
        r.world.run.step(1);
        EXPECT_NEAR(r.link->to(r.host, "in").back().get_real("s"), c.expected, 1e-6) << c.name;
    }
    input.action_release("steer_left");
    input.action_release("steer_right");

    // One press on the keyboard and two on the touch screen: 3, kept until the next press.
    const int touch_before = r.world.game->touch().touch_horn;
    input.action_press("horn");
    // The step between press and release lets a physics step see the key go down.
    r.world.run.step(1);
    input.action_release("horn");
    r.world.game->touch().touch_horn += 2;
    r.world.run.step(3);
    EXPECT_EQ(r.link->to(r.host, "in").back().get_int("h"), 3 + touch_before);
}
