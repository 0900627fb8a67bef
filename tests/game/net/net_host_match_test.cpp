// The host running a match: the round configuration, the countdown's wait for the clients, snapshots, what
// is forwarded and what stays, client cars driven by their input, players who leave, and the room after.
#include <gtest/gtest.h>

#include <functional>

#include "game/match/ai_driver.h"
#include "game/net/lan_checks.h"
#include "lan_match_rig.h"

using eng::Array;
using eng::Dictionary;
using eng::EnetPeerId;
using lan_test::HostMatchRig;
using pf::Arena;
using pf::Car;
using pf::LanMessages;

namespace {

// One scenario, with the name shown in the trace when it fails. The function gets a rig no other
// case has used, so cases do not depend on their order.
struct MatchCase {
    const char* name;
    std::function<void(HostMatchRig&)> run;
};

const MatchCase MATCH_CASES[] = {
    {"a host alone plays computer cars without waiting and sends nothing",
     [](HostMatchRig& r) {
         // No one joined, so the host fills the table itself: one human and three computer cars.
         r.start();
         Arena* a = r.arena();
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->cars.size(), 4u);
         EXPECT_EQ(a->humans.size(), 1u);
         r.world.run.step(2);
         EXPECT_FALSE(a->waiting_for_clients());
         r.world.run.step(30);
         // Still empty after 32 steps: without clients neither snapshots nor display calls are put
         // on the link.
         EXPECT_TRUE(r.link->sent.empty());
         EXPECT_EQ(r.host().room.get_string("status"), "play");
     }},
    {"one client in ffa: four cars, two of them the computer's with pi -1",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         auto rounds = r.link->to(p, "round");
         ASSERT_EQ(rounds.size(), 1u);
         const Dictionary cfg = rounds[0].get_dict("cfg");
         const Array cars = cfg.get_array("cars");
         ASSERT_EQ(cars.size(), 4u);
         int computers = 0;
         // Maps car id to player index, so the checks below do not depend on the order of the
         // cars. Expected here: the host's car 0, the taxi 1, and -1 for both cars the computer
         // drives.
         std::map<std::string, int> pi;
         for (const eng::Variant& c : cars) {
             pi[c.as_dict().get_string("id")] = int(c.as_dict().get_int("pi"));
             computers += c.as_dict().get_int("pi") == -1 ? 1 : 0;
         }
         EXPECT_EQ(computers, 2);
         EXPECT_EQ(pi[r.world.game->setup().player_car_id()], 0);
         EXPECT_EQ(pi["taxi"], 1);
         EXPECT_EQ(cfg.get_string("table"), "kitchen");
         EXPECT_EQ(cfg.get_string("mode"), "ffa");
         EXPECT_EQ(cfg.get_int("round"), 1);
         EXPECT_EQ(cfg.get_array("players").size(), 2u);
         EXPECT_EQ(cfg.get_array("players")[1].as_dict().get_int("device"), pf::DEVICE_NET);
         // The device marks the car as driven from the network. It must hold in the arena itself
         // and not just in the configuration that was sent.
         EXPECT_EQ(r.car_of(1)->device, pf::DEVICE_NET);
         // Each car's state comes in the same order as the configuration's cars.
         Arena* a = r.arena();
         for (size_t i = 0; i < cars.size(); ++i)
             EXPECT_EQ(cars[i].as_dict().get_string("id"), a->cars[i]->car_id);
     }},
    {"snapshots go every second physics step, unsequenced on channel 1, with a car state per car",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         // Starting may already have sent snapshots, so only the growth is compared: 10 steps, one
         // snapshot per two steps, 5 more.
         const size_t before = r.link->to(p, "s").size();
         r.world.run.step(10);
         auto snaps = r.link->to(p, "s");
         EXPECT_EQ(snaps.size() - before, 5u);
         for (const lan_test::Sent& s : r.link->sent)
             if (s.message.get_string("t") == "s") {
                 // A snapshot is soon replaced by the next, so a lost one need not be sent again,
                 // and it travels apart from the reliable messages.
                 EXPECT_EQ(s.channel, pf::NetProto::CH_FAST);
                 EXPECT_EQ(s.delivery, eng::EnetDelivery::unsequenced);
             }
         ASSERT_FALSE(snaps.empty());
         EXPECT_EQ(snaps.back().get_array("c").size(), 4u);
         EXPECT_TRUE(pf::LanChecks::snapshot(snaps.back()));
         EXPECT_GT(snaps.back().get_real("ts"), snaps.front().get_real("ts") - 1);
         const size_t bodies = r.host().body_paths().size();
         // The bodies are one flat array with seven floats per body, in a fixed count: 3 bodies
         // would give 21 floats. The client has to know the same list of bodies to read it.
         EXPECT_EQ(snaps.back().get("b").as_packed().size(), bodies * 7);
     }},
    {"the countdown waits for ready at most 8 s",
     [](HostMatchRig& r) {
         r.join("ANOUK", "taxi");
         r.start();
         Arena* a = r.arena();
         // The client deliberately stays silent. At 0.2 s before the limit the arena still waits
         // and shows no banner; 0.4 s later the limit has passed and the countdown begins without
         // that client.
         r.world.run.step_seconds(Arena::CLIENTS_WAIT - 0.2);
         EXPECT_TRUE(a->waiting_for_clients());
         EXPECT_TRUE(a->banners().empty());
         r.world.run.step_seconds(0.4);
         EXPECT_FALSE(a->waiting_for_clients());
         EXPECT_FALSE(a->banners().empty());
     }},
    {"the countdown starts once every client said ready",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         EnetPeerId q = r.join("PIET", "van");
         r.start();
         Arena* a = r.arena();
         r.say(p, LanMessages::ready());
         r.world.run.step(3);
         // One ready out of two must not start the countdown, or PIET would miss the beginning of
         // it.
         EXPECT_TRUE(a->waiting_for_clients()) << "one of two";
         r.say(q, LanMessages::ready());
         r.world.run.step(2);
         EXPECT_FALSE(a->waiting_for_clients());
     }},
    {"eight display calls are forwarded, the boost meter and power-up panel are not",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         Arena* a = r.arena();
         // Calls the arena's display hook directly with a dummy argument. What is forwarded
         // depends on the name of the call, so "X" will do for all thirteen.
         for (const char* m : {"show_banner", "set_round", "set_round_text", "set_scores", "set_team_scores",
                               "set_duel_scores", "set_title", "show_toast", "set_boost", "set_powerup",
                               "set_king_points", "setup_players", "set_player_state"})
             a->_hud_call(m, Array{"X"});
         // At least one, not exactly one, because the running round may make some of these calls
         // by itself.
         for (const char* m : {"show_banner", "set_round", "set_round_text", "set_scores", "set_team_scores",
                               "set_duel_scores", "set_title", "show_toast"})
             EXPECT_GE(r.hud_count(p, m), 1) << m;
         for (const char* m :
              {"set_boost", "set_powerup", "set_king_points", "setup_players", "set_player_state"})
             EXPECT_EQ(r.hud_count(p, m), 0) << m;
         // Saying ready ends the wait, and 3.2 s is enough for the countdown to reach its last
         // banner. This checks that a real call arrives with its arguments intact, the text and
         // the 0.7.
         r.say(p, LanMessages::ready());
         r.world.run.step_seconds(3.2);
         bool go = false;
         for (const Dictionary& m : r.link->to(p, "hud"))
             if (m.get_string("m") == "show_banner" && m.get_array("a") == Array{"GO!", 0.7}) go = true;
         EXPECT_TRUE(go);
     }},
    {"a horn is no ev but an fx; other sounds are ev",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         Car* c = r.car_of(1);
         c->honk();
         auto fx = r.link->to(p, "fx");
         ASSERT_EQ(fx.size(), 1u);
         // The type is added after the effect's own keys, so t comes last. A horn is tied to a car
         // and not to a place, which is why the message names the taxi and has no position.
         EXPECT_EQ(fx[0], (Dictionary{{"k", "horn"}, {"car", "taxi"}, {"t", "fx"}}));
         // Sending the horn as a sound event as well would make clients play it twice.
         for (const Dictionary& ev : r.link->to(p, "ev")) EXPECT_NE(ev.get_string("n"), "horn");
         r.world.game->event("debris", eng::Vec3(1, 0, 0));
         r.world.game->event("fall", eng::Vec3(1, 0, 0), 0.5);
         auto evs = r.link->to(p, "ev");
         // The debris event was raised first and must appear nowhere in the list, while the fall
         // comes out last with its position and strength unchanged.
         ASSERT_FALSE(evs.empty());
         EXPECT_EQ(evs.back(), LanMessages::sound_event("fall", eng::Vec3(1, 0, 0), 0.5));
         for (const Dictionary& ev : evs) EXPECT_NE(ev.get_string("n"), "debris");
     }},
    {"a hit between two cars goes out as fx with its five keys",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         Arena* a = r.arena();
         a->_on_car_hit(a->cars[0], a->cars[1], 7.5);
         auto fx = r.link->to(p, "fx");
         ASSERT_EQ(fx.size(), 1u);
         // Compares the order of the keys too: the five of the effect, then the added t.
         EXPECT_EQ(fx[0].keys(), (std::vector<std::string>{"k", "a", "b", "p", "s", "t"}));
         EXPECT_EQ(fx[0].get_string("a"), a->cars[0]->car_id);
         EXPECT_DOUBLE_EQ(fx[0].get_real("s"), 7.5);
     }},
    {"a client's car drives by its input",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         r.say(p, LanMessages::ready());
         // Gets past the countdown, since input has no visible effect on a car whose controls are
         // still disabled.
         r.world.run.step_seconds(3.3);
         Car* c = r.car_of(1);
         ASSERT_TRUE(c->controls_enabled);
         r.say(p, LanMessages::input(-0.5, 1.0, true, 0), 1);
         r.world.run.step(2);
         EXPECT_DOUBLE_EQ(c->steer_input, -0.5);
         EXPECT_DOUBLE_EQ(c->throttle_input, 1.0);
         EXPECT_TRUE(c->boost_input);
         // Hostile numbers are made harmless before they reach the car: a NaN steer becomes 0 and
         // a throttle of 1e9 is limited to 1.
         r.say(p, {{"t", "in"}, {"s", NAN}, {"th", 1e9}}, 1);
         r.world.run.step(1);
         EXPECT_DOUBLE_EQ(c->steer_input, 0.0);
         EXPECT_DOUBLE_EQ(c->throttle_input, 1.0);
     }},
    {"horn presses of round 1 are not played again in round 2",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         // Horn values are running totals, not presses. This first message sets the starting total
         // to 0, so that each later rise of one sounds one blast.
         r.say(p, LanMessages::input(0, 0, false, 0), 1);
         r.world.run.step(2);
         for (int h = 1; h <= 3; ++h) {
             r.say(p, LanMessages::input(0, 0, false, h), 1);
             r.world.run.step_seconds(0.8);  // past the horn's cool-down
         }
         EXPECT_EQ(r.link->to(p, "fx").size(), 3u);
         // The total of 3 survives into round 2 although the cars are new. Starting again from 0
         // there would read it as three fresh presses; only the step from 3 to 4 may sound.
         r.next_round();
         r.world.run.step(10);
         EXPECT_EQ(r.link->to(p, "fx").size(), 3u) << "no blast at the start of round 2";
         r.say(p, LanMessages::input(0, 0, false, 4), 1);
         r.world.run.step(2);
         EXPECT_EQ(r.link->to(p, "fx").size(), 4u);
     }},
    {"leave then disconnect during a match: one toast, one take-over, one room",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         EnetPeerId q = r.join("PIET", "van");
         r.start();
         // Taken after the start, so that the final check counts just the room message caused by
         // the departure.
         const size_t rooms = r.link->to(q, "room").size();
         // One departure reaches the host twice, as a message and as a lost connection. The second
         // must find the player already gone, or there would be two toasts and two drivers for one
         // car.
         r.say(p, LanMessages::leave());
         r.drop(p);
         EXPECT_EQ(r.hud_count(q, "show_toast"), 1);
         auto toasts = r.link->to(q, "hud");
         std::string toast;
         for (const Dictionary& m : toasts)
             if (m.get_string("m") == "show_toast") toast = m.get_array("a")[0].as_string();
         EXPECT_EQ(toast, "ANOUK IS WEG: DE COMPUTER RIJDT");
         EXPECT_EQ(r.link->to(q, "room").size(), rooms + 1);
         Car* c = r.car_of(1);
         ASSERT_NE(c, nullptr);
         EXPECT_FALSE(c->is_player);
         // Handing the car over also clears the network device, so it no longer counts as a car
         // waiting for a client's input.
         EXPECT_EQ(c->device, pf::DEVICE_ANY);
         int drivers = 0;
         // Counts the children by name instead of looking one up, because a lookup would not
         // notice a second driver.
         for (const auto& ch : c->children()) drivers += ch->name() == "NetAi" ? 1 : 0;
         EXPECT_EQ(drivers, 1);
     }},
    {"a player who left is taken over again in each later round, still named in pi",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         EnetPeerId q = r.join("PIET", "van");
         r.start();
         r.next_round();
         // The player drops in round 2, and the next call builds round 3 with new cars. The
         // computer driver must therefore be added again, as the one from round 2 went with the
         // old car.
         r.drop(p);
         r.next_round();
         Car* c = r.car_of(1);
         ASSERT_NE(c, nullptr);
         EXPECT_NE(c->find_child("NetAi", false), nullptr);
         EXPECT_FALSE(c->is_player);
         const Dictionary cfg = r.link->to(q, "round").back().get_dict("cfg");
         EXPECT_EQ(cfg.get_int("round"), 3);
         bool named = false;
         for (const eng::Variant& car : cfg.get_array("cars"))
             if (car.as_dict().get_string("id") == "taxi") named = car.as_dict().get_int("pi") == 1;
         // The taxi keeps player index 1 and not -1, so scores and names still point to the player
         // who left.
         EXPECT_TRUE(named);
     }},
    {"the end goes once; the room keeps only those still connected",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         EnetPeerId q = r.join("PIET", "van");
         r.start();
         r.drop(p);
         // Called twice on purpose: the end can be reported by more than one route, and the
         // clients must get a single end message.
         r.host().on_match_end();
         r.host().on_match_end();
         EXPECT_EQ(r.link->to(q, "end").size(), 1u);
         EXPECT_EQ(r.link->to(q, "end")[0].keys(),
                   (std::vector<std::string>{"t", "winner", "winner_team", "scores", "team_scores",
                                             "match_cars", "teams", "round"}));
         const Dictionary room = r.link->to(q, "room").back().get_dict("room");
         EXPECT_EQ(room.get_string("status"), "wait");
         const Array players = room.get_array("players");
         // The host and PIET remain. PIET moves to place 1 in the list but keeps pid 2, so a pid
         // must not be used as an index into the room's players.
         ASSERT_EQ(players.size(), 2u);
         EXPECT_EQ(players[1].as_dict().get_int("pid"), 2);
         EXPECT_EQ(players[1].as_dict().get_string("car"), "van");
         EXPECT_EQ(players[1].as_dict().get_int("team"), 1);
         EXPECT_TRUE(r.host().can_start());
     }},
    {"going to the victory screen ends the match through Game",
     [](HostMatchRig& r) {
         EnetPeerId p = r.join("ANOUK", "taxi");
         r.start();
         // Nothing calls on_match_end here: changing the screen has to bring it about. The end
         // message and the waiting room follow within one step, and the arena is gone a few steps
         // later.
         r.world.game->goto_screen("victory");
         r.world.run.step(1);
         EXPECT_EQ(r.link->to(p, "end").size(), 1u);
         EXPECT_EQ(r.host().room.get_string("status"), "wait");
         r.world.run.step(4);
         EXPECT_EQ(r.host().arena(), nullptr);
     }},
};

}  // namespace

TEST(NetHostMatch, Cases) {
    for (const MatchCase& c : MATCH_CASES) {
        SCOPED_TRACE(c.name);
        // A new rig per case, declared inside the loop so that its world and link are torn down
        // before the next case builds its own.
        HostMatchRig r;
        c.run(r);
    }
}
