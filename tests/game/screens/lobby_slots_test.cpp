// The lobby's slot rules: joining, leaving, cars, paints, teams, modes and the start, by mode.
#include <gtest/gtest.h>

#include "lobby_fixture.h"

namespace pf::test {
namespace {

using B = Lobby::Button;

// Opens no lobby itself, since several tests must fill the game's setup before the screen reads
// it.
struct LobbySlots : ::testing::Test {
    LobbyWorld w;
    // Gives one text per slot, "-" for an empty one, so a whole line-up compares in one line and a
    // gap shows. The device is only read after joined() says there is one.
    std::vector<std::string> devices_of(const Lobby& l) {
        std::vector<std::string> out;
        for (int i = 0; i < Lobby::SLOTS; ++i)
            out.push_back(l.slot(i).joined() ? std::to_string(*l.slot(i).device) : "-");
        return out;
    }
};

TEST_F(LobbySlots, ARestoredLineUpOfThreeIsNotReadyAndAFourthJoinsP4) {
    // The entries read slot, device, car, team, paint and name, with -1 as the paint for the car's
    // own colour. They must be in place before the lobby opens.
    w.game->setup().players = {
        {0, 0, "rally", 0, 3, ""}, {1, 1, "monster", 1, -1, ""}, {2, DEVICE_KEYBOARD, "buggy", 0, 5, ""}};
    Lobby* l = w.open("multi");
    ASSERT_NE(l, nullptr);
    // The "-2" is DEVICE_KEYBOARD written as a number.
    EXPECT_EQ(devices_of(*l), (std::vector<std::string>{"0", "1", "-2", "-"}));
    EXPECT_EQ(l->slot(1).car, "monster");
    EXPECT_EQ(l->slot(0).paint, 3);
    EXPECT_EQ(l->slot(1).team, 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(l->slot(i).ready);
    // join returns the index of the slot taken, so 3 stands for P4.
    EXPECT_EQ(l->join(2), 3);
}

TEST_F(LobbySlots, ARestoredLineUpOpensOnlySlotsALocalDeviceCanDrive) {
    // Traced through: the LAN entry goes, device 3 with the monster stays, and its second entry
    // goes. The any-device and puppet entries go too, and device 4 is dropped because it asks for
    // the monster again. The one left moves from slot 1 to slot 0.
    w.game->setup().players = {{0, DEVICE_NET, "rally", 0, -1, ""},
                               {1, 3, "monster", 1, 44, ""},
                               {2, 3, "buggy", 0, -1, ""},
                               {3, DEVICE_ANY, "tank", 1, -1, ""},
                               {3, DEVICE_PUPPET, "tank", 1, -1, ""},
                               {2, 4, "monster", 0, -7, ""}};
    Lobby* l = w.open("multi");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(devices_of(*l), (std::vector<std::string>{"3", "-", "-", "-"}))
        << "LAN, puppet and any-device entries, a second entry of a device and of a car are dropped, without "
           "gaps";
    EXPECT_EQ(l->slot(0).paint, 10) << "a paint past the catalogue is clamped";
}

// The mode and multi fields are passed to open as they are; one_starts tells whether a single
// ready player is enough to start.
struct ModeCase {
    const char* name;
    const char* mode;
    const char* multi;
    bool one_starts;
};

TEST_F(LobbySlots, OneReadyPlayerStartsOnlyInTheModesThatAllowIt) {
    const ModeCase cases[] = {{"ffa", "multi", "ffa", false},           {"bomb", "multi", "bomb", true},
                              {"race", "multi", "race", true},          {"soccer", "multi", "soccer", true},
                              {"duel", "multi", "duel", true},          {"soccer1", "multi", "soccer1", true},
                              {"tournament", "tournament", "ffa", true}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lobby* l = w.open(c.mode, c.multi);
        ASSERT_NE(l, nullptr);
        // join gives back the slot index that set_ready needs. Nobody else joins, so the only
        // thing that differs between the cases is the mode.
        l->set_ready(l->join(0), true);
        EXPECT_EQ(l->_all_ready(), c.one_starts);
        EXPECT_EQ(l->start_button()->is_disabled(), !c.one_starts);
        if (!c.one_starts) {
            EXPECT_NE(l->hint_text().find("(minimaal 2 spelers)"), std::string::npos) << l->hint_text();
            EXPECT_FLOAT_EQ(l->start_button()->modulate.a, Lobby::START_DISABLED_ALPHA);
        }
        // All cases share one world, so the lobby is left and the change of screen given two
        // frames before the next case opens its own.
        l->_back();
        w.run.step(2);
    }
}

TEST_F(LobbySlots, ADuelRefusesAThirdDevice) {
    Lobby* l = w.open("multi", "duel");
    l->join(0);
    l->join(1);
    // A refused device gets -1 in place of a slot index, and the reason flashes on the hint line.
    EXPECT_EQ(l->join(2), -1);
    EXPECT_EQ(l->hint_text(), "1 TEGEN 1: maximaal 2 spelers");
    EXPECT_EQ(l->_slot_of_device(2), -1);
    // Long enough for the flashed text to run out.
    w.run.step_seconds(3.6);
    EXPECT_NE(l->hint_text(), "1 TEGEN 1: maximaal 2 spelers") << "the standing text comes back";
}

TEST_F(LobbySlots, ToSoccer1WithThreeJoinedWaitsForAllAndWritesP1AndP2) {
    Lobby* l = w.open("multi", "soccer");  // soccer1 comes next
    for (int d = 0; d < 3; ++d) l->join(d);
    // The change of mode throws nobody out: the third player stays joined, though only P1 and P2
    // will play.
    l->mode_step(1);
    EXPECT_EQ(w.game->setup().multi_mode, "soccer1");
    EXPECT_EQ(l->hint_text(), "1 TEGEN 1: alleen P1 en P2 spelen mee");
    l->set_ready(0, true);
    l->set_ready(1, true);
    // P3 will not play but still has to be ready before the start goes through.
    EXPECT_FALSE(l->_all_ready());
    l->set_ready(2, true);
    l->_try_start();
    // The players are written during _try_start itself, while the next screen only appears after
    // the frames stepped below. The count is asserted first because the lines after it index into
    // the list.
    ASSERT_EQ(w.game->setup().players.size(), 2u);
    EXPECT_EQ(w.game->setup().players[0].device, 0);
    EXPECT_EQ(w.game->setup().players[1].device, 1);
    w.run.step(2);
    EXPECT_EQ(w.screen(), "table_select");
    // The setup keeps the chosen car as an index and each player's car as a name, so car_index has
    // to translate before they compare.
    EXPECT_EQ(w.game->setup().selected_car, w.game->car_index(w.game->setup().players[0].car));
}

TEST_F(LobbySlots, P2LeavingMovesP3AndP4UpWhole) {
    Lobby* l = w.open("multi", "teams");
    for (int d = 0; d < 4; ++d) l->join(d);
    // P3 gets another paint and P4 is made ready, so that a move which forgets either of them
    // shows.
    l->paint_step(2, 1);
    l->set_ready(3, true);
    // These are copies and not references, because leave shifts the slots: afterwards slot(2)
    // holds what was P4.
    const LobbySlot p3 = l->slot(2), p4 = l->slot(3);
    l->leave(1);
    EXPECT_EQ(devices_of(*l), (std::vector<std::string>{"0", "2", "3", "-"}));
    EXPECT_EQ(l->slot(1).car, p3.car);
    EXPECT_EQ(l->slot(1).paint, p3.paint);
    EXPECT_EQ(l->slot(1).team, p3.team);
    EXPECT_EQ(l->slot(2).car, p4.car);
    EXPECT_TRUE(l->slot(2).ready);
    EXPECT_EQ(l->slot(3).car, "");
}

TEST_F(LobbySlots, PaintsWrapThroughTheCarsOwnColourAndAreStored) {
    Lobby* l = w.open("multi");
    l->join(0);
    // Paints run from -1, the car's own colour, to 10. One step back from -1 gives 10, one forward
    // returns to -1, and the next gives 0.
    l->paint_step(0, -1);
    EXPECT_EQ(l->slot(0).paint, 10);
    EXPECT_EQ(l->slot(0).paint_name->text(), "ZWART");
    l->paint_step(0, 1);
    EXPECT_EQ(l->slot(0).paint, -1);
    EXPECT_EQ(l->slot(0).paint_name->text(), "STANDAARD");
    l->paint_step(0, 1);
    EXPECT_EQ(w.game->record().slot_paints[0], 0);
    // The record is overwritten in memory first, so the 0 below must come from the file.
    w.game->record().slot_paints = {-1, -1, -1, -1};
    w.game->load_progress();
    EXPECT_EQ(w.game->record().slot_paints[0], 0) << "saved at once";
    l->leave(0);
    // Another device than before, to show that the paint belongs to the slot and not to who sat in
    // it.
    l->join(5);
    EXPECT_EQ(l->slot(0).paint, 0) << "the next device in that slot starts with it";
}

TEST_F(LobbySlots, ACarStepSkipsHeldCarsAndStillClicksWhenStuck) {
    Lobby* l = w.open("multi");
    for (int d = 0; d < 4; ++d) l->join(d);
    std::set<std::string> cars;
    for (int i = 0; i < 4; ++i) cars.insert(l->slot(i).car);
    // A set drops duplicates, so a size of four means no two slots hold the same car.
    EXPECT_EQ(cars.size(), 4u);
    const std::string before = l->slot(1).car;
    const int clicks = w.platform->clicks;
    l->step(1, 1);
    EXPECT_EQ(l->slot(1).car, before) << "only the four free cars are unlocked, all held";
    EXPECT_EQ(w.platform->clicks, clicks + 1);
    // The last slot leaves, so a car comes free without anybody moving up and slot 1 is still the
    // same player.
    l->leave(3);
    l->step(1, 1);
    EXPECT_NE(l->slot(1).car, before);
    for (int i : {0, 2}) EXPECT_NE(l->slot(1).car, l->slot(i).car);
}

TEST_F(LobbySlots, TeamsAlternateAndAThirdInATeamIsRefused) {
    Lobby* l = w.open("multi", "teams");
    for (int d = 0; d < 4; ++d) l->join(d);
    EXPECT_EQ((std::vector<int>{l->slot(0).team, l->slot(1).team, l->slot(2).team, l->slot(3).team}),
              (std::vector<int>{0, 1, 0, 1}));
    // P2 would be the third in team 0, next to P1 and P3, so the toggle leaves it in team 1 and
    // the hint says why.
    l->team_toggle(1);
    EXPECT_EQ(l->slot(1).team, 1);
    EXPECT_EQ(l->hint_text(), "TEAM ROOD IS AL VOL (MAX 2)");
}

TEST_F(LobbySlots, FourRedsAfterAModeChangeLeaveP1AndP2Blue) {
    w.game->setup().players = {{0, 0, "rally", 0, -1, ""},
                               {1, 1, "pickup", 0, -1, ""},
                               {2, 2, "buggy", 0, -1, ""},
                               {3, 3, "van", 0, -1, ""}};
    Lobby* l = w.open("multi", "ffa");
    l->mode_step(1);
    EXPECT_EQ(w.game->setup().multi_mode, "teams");
    // At most two fit in a team. All four came in as team 0, so P1 and P2 move to team 1 while P3
    // and P4 stay.
    EXPECT_EQ((std::vector<int>{l->slot(0).team, l->slot(1).team, l->slot(2).team, l->slot(3).team}),
              (std::vector<int>{1, 1, 0, 0}));
    EXPECT_NE(l->mode_desc()->text().find("vierkant: team wisselen"), std::string::npos);
}

TEST_F(LobbySlots, TheStartWritesP1UnnamedAndAPhonesName) {
    // The phone's name is put in raw, in small letters, and must come out in capitals with its
    // quotes intact when the start writes the players.
    w.remote->names[101] = "oma \"zus\"";
    Lobby* l = w.open("tournament");
    l->join(0);
    l->join(101);
    l->set_ready(0, true);
    l->set_ready(1, true);
    l->_try_start();
    ASSERT_EQ(w.game->setup().players.size(), 2u);
    // A P1 without a name is written as empty, not as the SPELER that the record falls back to.
    EXPECT_EQ(w.game->setup().players[0].name, "");
    EXPECT_EQ(w.game->setup().players[1].name, "OMA \"ZUS\"");
    w.run.step(2);
    EXPECT_EQ(w.screen(), "arena") << "a tournament goes straight into the match";
}

TEST_F(LobbySlots, TheWayBackEmptiesThePlayers) {
    w.game->setup().players = {{0, 0, "rally", 0, -1, ""}};
    Lobby* l = w.open("multi");
    l->_back();
    w.run.step(2);
    EXPECT_TRUE(w.game->setup().players.empty());
    EXPECT_EQ(w.screen(), "mode_select");
}

TEST_F(LobbySlots, P1WishesForTheChosenCarAndALaterP1KeepsItsOwn) {
    w.game->setup().selected_car = w.game->car_index("van");
    Lobby* l = w.open("multi");
    l->join(4);
    l->join(5);
    EXPECT_EQ(l->slot(0).car, "van");
    EXPECT_EQ(l->slot(1).car, "rally") << "the others take the first free car";
    l->leave(0);
    // The player who moves up brings the rally along. The wish for the chosen car counts on
    // joining, not on becoming P1.
    EXPECT_EQ(l->slot(0).car, "rally");
    w.game->setup().selected_car = w.game->car_index("monster");
    l->join(6);
    EXPECT_NE(l->slot(1).car, "monster") << "a locked car is no wish";
}

TEST_F(LobbySlots, AChangedPadLayoutFlashesOnTheHintLine) {
    Lobby* l = w.open("multi");
    w.game->pads().pad_layout_changed.emit("PS-KNOPPEN");
    EXPECT_EQ(l->hint_text(), "PS-KNOPPEN");
    EXPECT_TRUE(l->flashing());
    // The flash has to end by itself, with no further input.
    w.run.step_seconds(3.6);
    EXPECT_FALSE(l->flashing());
}

}  // namespace
}  // namespace pf::test
