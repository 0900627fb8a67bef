// The host's room: admission in order, player ids, names, teams, cars, options, departures, and the defences
// against connections that never say hello or flood the room with requests.
#include <gtest/gtest.h>

#include <functional>

#include "host_rig.h"

using eng::Array;
using eng::Dictionary;
using eng::EnetPeerId;
using lan_test::HostRig;
using pf::LanMessages;
using pf::NetHost;

namespace {

// One row of the table. `mode` is the game mode the rig is built with, and `run` gets a rig of its
// own. The lambdas return nothing, which gtest's ASSERT macros need: a failed ASSERT returns from
// that lambda only, so the cases after it still run.
struct HostCase {
    const char* name;
    const char* mode;
    std::function<void(HostRig&)> run;
};

// Teams in the order of the room's player list. The host's entry comes first and joiners follow,
// so the expected lists in the cases start with the host's team.
std::vector<int> teams_of(const HostRig& r) {
    std::vector<int> t;
    for (const eng::Variant& p : r.players()) t.push_back(int(p.as_dict().get_int("team")));
    return t;
}

std::vector<std::string> cars_of(const HostRig& r) {
    std::vector<std::string> c;
    for (const eng::Variant& p : r.players()) c.push_back(p.as_dict().get_string("car"));
    return c;
}

// The cases drive the host through the rig by connecting, saying something, dropping or moving
// `clock` by hand, then read what the link recorded. `to` gives the messages for one connection,
// while `later` and `now` list the connections the host closed, kept apart by the way they were
// closed.
const HostCase ROOM_CASES[] = {
    {"three joiners get ids 1, 2, 3 and teams 1, 1, 0", "ffa",
     [](HostRig& r) {
         for (int i = 0; i < 3; ++i) {
             EnetPeerId p = r.join("P", "taxi");
             // The host itself holds id 0, so the first joiner gets 1.
             auto w = r.link->to(p, "welcome");
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].get_int("pid"), i + 1);
         }
         // A joiner goes to the smaller team, and a tie goes to team 1. The host makes it 1-0, so
         // the first joiner takes team 1; at 1-1 the second takes team 1 as well; at 1-2 the third
         // takes team 0.
         EXPECT_EQ(teams_of(r), (std::vector<int>{0, 1, 1, 0}));
     }},
    {"names are trimmed, in capitals, or P and the id plus one", "ffa",
     [](HostRig& r) {
         r.join("  jan  ");
         // SPELER counts as no name at all, just like the empty text, so id 2 becomes P3 instead
         // of keeping it.
         r.join("SPELER");
         r.join("");
         EXPECT_EQ(r.player_of(1).get_string("name"), "JAN");
         EXPECT_EQ(r.player_of(2).get_string("name"), "P3");
         EXPECT_EQ(r.player_of(3).get_string("name"), "P4");
     }},
    {"a hello without keys takes the defaults", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.connect();
         // `proto` has to stay in this bare message, because a hello without it is refused before
         // a name or car matters.
         r.say(p, {{"t", "hello"}, {"proto", 1}});
         EXPECT_EQ(r.player_of(1).get_string("name"), "P2");
         EXPECT_EQ(r.player_of(1).get_string("car"), "rally");
         EXPECT_EQ(r.player_of(1).get_dict("custom"), Dictionary{});
     }},
    {"cars stay distinct: rally, then pickup, the first free", "ffa",
     [](HostRig& r) {
         r.join("A", "rally");
         r.join("B", "rally");
         r.join("C", "spaceship");
         // The host drives the buggy and A gets the rally. B's rally is taken, so B moves on to
         // the pickup. C's unknown car is treated as the rally, which is taken like the pickup,
         // and that leaves the van.
         EXPECT_EQ(cars_of(r), (std::vector<std::string>{"buggy", "rally", "pickup", "van"}));
     }},
    {"an unknown car is the rally when it is free", "ffa",
     [](HostRig& r) {
         r.join("A", "spaceship");
         EXPECT_EQ(r.player_of(1).get_string("car"), "rally");
     }},
    {"a hello with protocol 2 is refused as version, with the host's version", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.connect();
         Dictionary h = LanMessages::hello("JAN", "taxi", {});
         // The builder fills in the current protocol, so it is overwritten here to make an
         // otherwise valid hello fail on the version alone.
         h.set("proto", 2);
         r.say(p, h);
         auto rej = r.link->to(p, "reject");
         ASSERT_EQ(rej.size(), 1u);
         EXPECT_EQ(rej[0].get_string("reason"), "version");
         EXPECT_EQ(rej[0].get_string("host_version"), pf::NetProto::app_version());
         // A refused connection is closed through `later`, not through `now`, where the
         // connections that stayed silent end up.
         EXPECT_EQ(r.link->later, (std::vector<EnetPeerId>{p}));
         EXPECT_EQ(r.players().size(), 1u);
     }},
    {"a hello without proto counts as protocol -1", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.connect();
         r.say(p, {{"t", "hello"}, {"name", "JAN"}});
         ASSERT_EQ(r.link->to(p, "reject").size(), 1u);
         EXPECT_EQ(r.link->to(p, "reject")[0].get_string("reason"), "version");
     }},
    {"a fifth player finds the room full; a third in a duel too", "ffa",
     [](HostRig& r) {
         // Three joiners and the host fill the four places of ffa. In the duel below one joiner is
         // enough, since the host takes one of the two places.
         for (int i = 0; i < 3; ++i) r.join();
         EnetPeerId p = r.join();
         ASSERT_EQ(r.link->to(p, "reject").size(), 1u);
         EXPECT_EQ(r.link->to(p, "reject")[0].get_string("reason"), "full");
         HostRig duel("duel");
         duel.join();
         EnetPeerId q = duel.join();
         EXPECT_EQ(duel.link->to(q, "reject").at(0).get_string("reason"), "full");
     }},
    {"a hello while playing is refused as started, places or not", "ffa",
     [](HostRig& r) {
         // Only the host is in the room, so there are places left and the refusal can come from
         // the status alone.
         r.host->room.set("status", "play");
         EnetPeerId p = r.join();
         EXPECT_EQ(r.link->to(p, "reject").at(0).get_string("reason"), "started");
     }},
    {"a second hello on an admitted connection changes nothing", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.join("JAN", "taxi");
         // Taken after the join, whose own room message must not be counted. The second hello may
         // add no room message, no second welcome and no new name.
         const int rooms = r.link->count("room");
         r.say(p, LanMessages::hello("PIET", "van", {}));
         EXPECT_EQ(r.players().size(), 2u);
         EXPECT_EQ(r.player_of(1).get_string("name"), "JAN");
         EXPECT_EQ(r.link->to(p, "welcome").size(), 1u);
         EXPECT_EQ(r.link->count("room"), rooms);
     }},
    {"an input from a connection without hello, or refused, is ignored", "ffa",
     [](HostRig& r) {
         EnetPeerId stranger = r.connect();
         r.say(stranger, LanMessages::input(1, 1, true, 1), 1);
         EnetPeerId refused = r.connect();
         // Protocol 7 gets this connection refused. It still exists afterwards, so the host has to
         // ignore its inputs and car choices by itself.
         r.say(refused, {{"t", "hello"}, {"proto", 7}});
         r.say(refused, LanMessages::input(1, 1, true, 1), 1);
         r.say(refused, LanMessages::car_choice("taxi", {}));
         EXPECT_TRUE(r.host->inputs.empty());
         EXPECT_EQ(r.players().size(), 1u);
     }},
    {"an admitted input is checked and replaces the last one whole", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.join();
         // NaN falls back to 0.0, 5.0 is cut to 1.0 and the unknown key is left out. What the host
         // stores is safe to feed to the simulation only because of these checks.
         r.say(p, {{"t", "in"}, {"s", NAN}, {"th", 5.0}, {"b", true}, {"h", 2}, {"junk", 1}}, 1);
         EXPECT_EQ(r.host->get_input(1), (Dictionary{{"s", 0.0}, {"th", 1.0}, {"b", true}, {"h", 2}}));
         // Fields that are absent return to their defaults instead of keeping the last value: `b`
         // goes from true to false and `h` from 2 to 0.
         r.say(p, {{"t", "in"}, {"s", -0.5}}, 1);
         EXPECT_EQ(r.host->get_input(1), (Dictionary{{"s", -0.5}, {"th", 0.0}, {"b", false}, {"h", 0}}));
     }},
    {"a car choice takes a free car and a checked customisation", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.join("A", "rally");
         // The player's own rally counts as free for that player, so the refused buggy leads back
         // to it. Of the customisation only `rims` survives: 99 is no valid sticker and `x` is no
         // known key.
         r.say(p, LanMessages::car_choice("buggy", {{"sticker", 99}, {"rims", 3}, {"x", 1}}));
         EXPECT_EQ(r.player_of(1).get_string("car"), "rally") << "buggy is the host's, rally the first free";
         EXPECT_EQ(r.player_of(1).get_dict("custom"), (Dictionary{{"rims", 3}}));
         r.say(p, {{"t", "car"}});
         EXPECT_EQ(r.player_of(1).get_string("car"), "rally");
     }},
    {"two thousand car requests a second make at most ten rooms", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.join("A", "rally");
         EnetPeerId other = r.join("B", "van");
         // Counted at the other player, who gets one room message per change that is sent out, so
         // the difference is the number of accepted requests.
         const size_t before = r.link->to(other, "room").size();
         for (int i = 0; i < 2000; ++i) {
             // Alternating two free cars makes each request a real change from the one before it.
             r.link->queue_message(p, LanMessages::car_choice(i % 2 ? "taxi" : "monster", {}));
             if (i % 64 == 63) r.host->poll();
             // 2000 steps of 0.0005 s make one second. A poll after each 64 messages handles 1984
             // of them during the loop, and the poll after the loop takes the last 16.
             r.clock += 0.0005;
         }
         r.host->poll();
         EXPECT_EQ(r.link->to(other, "room").size() - before, 10u);
         r.clock += 1.0;
         r.say(p, LanMessages::car_choice("taxi", {}));
         EXPECT_EQ(r.link->to(other, "room").size() - before, 11u) << "the next second takes requests again";
     }},
    {"team swaps are limited the same way and only in teams", "ffa",
     [](HostRig& r) {
         EnetPeerId p = r.join();
         const int rooms = r.link->count("room");
         r.say(p, LanMessages::team_swap());
         EXPECT_EQ(r.link->count("room"), rooms) << "not in ffa";
     }},
    {"in teams a player cannot join a team that holds two", "teams",
     [](HostRig& r) {
         r.join("A");                 // team 1
         r.join("B");                 // team 1
         EnetPeerId c = r.join("C");  // team 0 with the host
         // With two against two neither side has a place, so both the player's own request and the
         // host's `swap_team` must leave the teams as they are.
         ASSERT_EQ(teams_of(r), (std::vector<int>{0, 1, 1, 0}));
         r.say(c, LanMessages::team_swap());
         EXPECT_EQ(r.player_of(3).get_int("team"), 0);
         r.host->swap_team(1);
         EXPECT_EQ(r.player_of(1).get_int("team"), 1) << "team 0 holds two as well";
     }},
    {"a swap in teams moves the player to the other team", "teams",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         // A moves from team 1 to join the host in team 0 and leaves team 1 empty. The rule is at
         // most two in a team, not an even split.
         r.say(a, LanMessages::team_swap());
         EXPECT_EQ(r.player_of(1).get_int("team"), 0);
     }},
    {"a full ffa room switched to duel says bye full to the last two", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A"), b = r.join("B"), c = r.join("C");
         // A duel has two places, so the host and id 1 stay while ids 2 and 3 have to go.
         r.host->set_room_options({{"mode", "duel"}});
         EXPECT_TRUE(r.link->to(a, "bye").empty());
         ASSERT_EQ(r.link->to(b, "bye").size(), 1u);
         EXPECT_EQ(r.link->to(b, "bye")[0].get_string("reason"), "full");
         EXPECT_EQ(r.link->to(c, "bye").at(0).get_string("reason"), "full");
         EXPECT_EQ(r.players().size(), 2u);
         EXPECT_TRUE(r.has_player(1));
         // The last room message to the player who stays must already show both the new mode and
         // the shorter list.
         Dictionary last = r.link->to(a, "room").back().get_dict("room");
         EXPECT_EQ(last.get_string("mode"), "duel");
         EXPECT_EQ(last.get_array("players").size(), 2u);
         // Their disconnects that follow are no departures: nothing more is sent.
         const int rooms = r.link->count("room");
         r.drop(b);
         r.drop(c);
         EXPECT_EQ(r.link->count("room"), rooms);
     }},
    {"options out of their ranges are not taken", "ffa",
     [](HostRig& r) {
         // An unknown mode, an unknown table and a size out of range leave the old values
         // standing. The name is treated differently: it is cut from 40 to 24 characters and then
         // taken.
         r.host->set_room_options(
             {{"mode", "king"}, {"table", "picnic"}, {"size", 9}, {"name", std::string(40, 'x')}});
         EXPECT_EQ(r.host->room.get_string("mode"), "ffa");
         EXPECT_EQ(r.host->room.get_string("table"), "kitchen");
         EXPECT_EQ(r.host->room.get_int("size"), 2);
         EXPECT_EQ(r.host->room.get_string("name"), std::string(24, 'x'));
     }},
    {"a disconnect in the room frees the player id for the next joiner", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         r.join("B");
         // B keeps id 2, so the next joiner gets the lowest free id, 1, and not 3.
         r.drop(a);
         EXPECT_FALSE(r.has_player(1));
         EnetPeerId c = r.join("C");
         EXPECT_EQ(r.link->to(c, "welcome").at(0).get_int("pid"), 1);
         EXPECT_EQ(r.player_of(1).get_string("name"), "C");
     }},
    {"leave then disconnect in the room is one departure", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         EnetPeerId b = r.join("B");
         const size_t rooms = r.link->to(b, "room").size();
         // The leave alone removes the player and sends the new room. The disconnect that follows
         // finds nobody to remove, so B sees one extra room message, not two.
         r.say(a, LanMessages::leave());
         EXPECT_EQ(r.link->later, (std::vector<EnetPeerId>{a}));
         r.drop(a);
         EXPECT_EQ(r.link->to(b, "room").size(), rooms + 1);
         EXPECT_FALSE(r.has_player(1));
     }},
    {"during a match a departure keeps the player in the room, once", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         EnetPeerId b = r.join("B");
         r.host->room.set("status", "play");
         const size_t rooms = r.link->to(b, "room").size();
         // With the match running, the player's entry stays in the room and the id goes into
         // `left_pids`. Only the link between the id and its connection in `peers` is removed.
         r.say(a, LanMessages::leave());
         r.drop(a);
         EXPECT_EQ(r.link->to(b, "room").size(), rooms + 1);
         EXPECT_TRUE(r.has_player(1));
         EXPECT_EQ(r.host->left_pids, (std::set<int>{1}));
         EXPECT_FALSE(r.host->peers.count(1));
     }},
    {"nothing is sent to a connection before its hello", "ffa",
     [](HostRig& r) {
         EnetPeerId silent = r.connect();
         r.join("A");
         EXPECT_TRUE(r.link->to(silent).empty());
         // Both connections have their timeouts, although only one of them said hello: they are
         // set on connecting, not on admission.
         ASSERT_EQ(r.link->timeouts.size(), 2u);
         EXPECT_EQ(r.link->timeouts[0].second.min_ms, 4000u);
         EXPECT_EQ(r.link->timeouts[0].second.max_ms, 8000u);
     }},
    {"a connection without hello is dropped 10 s after connecting", "ffa",
     [](HostRig& r) {
         EnetPeerId silent = r.connect();
         // At 9.9 s the connection is still there, and 0.2 s later it is gone. The wait is checked
         // in `poll`, so moving the clock alone drops nobody.
         r.clock += NetHost::HELLO_WAIT - 0.1;
         r.host->poll();
         EXPECT_TRUE(r.link->now.empty());
         r.clock += 0.2;
         r.host->poll();
         EXPECT_EQ(r.link->now, (std::vector<EnetPeerId>{silent}));
         EXPECT_EQ(r.host->connection_count(), 0);
         r.say(silent, LanMessages::hello("LAAT", "taxi", {}));
         EXPECT_EQ(r.players().size(), 1u) << "a dropped connection says nothing";
     }},
    {"six silent connections no longer lock out a seventh player", "ffa",
     [](HostRig& r) {
         std::vector<EnetPeerId> silent;
         for (int i = 0; i < 6; ++i) silent.push_back(r.connect());
         // Exactly the full wait is already enough for the drop.
         r.clock += NetHost::HELLO_WAIT;
         r.host->poll();
         EXPECT_EQ(r.link->now.size(), 6u);
         EnetPeerId p = r.join("ZEVEN");
         EXPECT_EQ(r.link->to(p, "welcome").size(), 1u);
     }},
    {"an admitted player is never dropped for the wait", "ffa",
     [](HostRig& r) {
         // The wait ends with the hello. After that, a minute without a message is no reason to
         // drop the player.
         r.join("A");
         r.clock += 60;
         r.host->poll();
         EXPECT_TRUE(r.link->now.empty());
     }},
    {"the late disconnect of a connection whose id went to a new joiner leaves the new one alone", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         // The leave frees id 1 while A's connection has yet to close, so C can be given the same
         // id.
         r.say(a, LanMessages::leave());
         EnetPeerId c = r.join("C");
         ASSERT_EQ(r.link->to(c, "welcome").at(0).get_int("pid"), 1);
         // The host has to match the disconnect to the connection, not to the id A once had;
         // otherwise C would be thrown out in A's place.
         r.drop(a);
         EXPECT_TRUE(r.has_player(1));
         EXPECT_EQ(r.host->peers.at(1), c);
     }},
    {"undecodable bytes and unknown types change nothing", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         const size_t sent = r.link->sent.size();
         r.link->queue_bytes(a, {1, 2, 3});
         r.link->queue_bytes(a, std::vector<uint8_t>(1 << 20, 0x1b));
         // These three can be decoded but are no requests: a type that the host itself sends, a
         // type that is a number, and a message without a type.
         r.say(a, {{"t", "welcome"}, {"pid", 0}});
         r.say(a, {{"t", 5}});
         r.say(a, {{"x", "hello"}});
         EXPECT_EQ(r.link->sent.size(), sent);
         EXPECT_EQ(r.players().size(), 2u);
     }},
    {"stop says bye host_left to the admitted connections only, then lets them go", "ffa",
     [](HostRig& r) {
         EnetPeerId a = r.join("A");
         EnetPeerId silent = r.connect();
         lan_test::FakeLink after;
         // Set before `stop`, because the checks that follow read what was sent from `after` and
         // no longer from the rig's link.
         r.link->keep = &after;
         r.host->stop();
         EXPECT_FALSE(r.host->is_open());
         ASSERT_EQ(after.to(a, "bye").size(), 1u);
         EXPECT_EQ(after.to(a, "bye")[0].get_string("reason"), "host_left");
         EXPECT_TRUE(after.to(silent).empty());
         EXPECT_EQ(after.later, (std::vector<EnetPeerId>{a}));
         EXPECT_GE(after.flushes, 2);
     }},
};

}  // namespace

TEST(NetHostRoom, Cases) {
    for (const HostCase& c : ROOM_CASES) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so ids, clock and recorded messages start afresh and the order
        // of the cases does not matter.
        HostRig r(c.mode);
        c.run(r);
    }
}
