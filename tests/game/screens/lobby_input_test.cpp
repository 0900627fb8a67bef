// The lobby's input: controllers, the keyboard's key table, the stick latch and the device labels.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "lobby_fixture.h"

namespace pf::test {
namespace {

using B = Lobby::Button;

struct LabelPlatform : ScreensPlatform {
    std::map<int, std::string> names;
    // A device without an entry gets its number and an empty name.
    ControllerInfo controller_info(int device) const override {
        ControllerInfo info;
        info.device = device;
        auto it = names.find(device);
        if (it != names.end()) info.name = it->second;
        return info;
    }
};

struct LobbyInput : ::testing::Test {
    LobbyWorld w;
};

// Any button claims a slot, but START does so only in an empty lobby. Device 1 therefore stays out
// with START and gets slot 1 with LEFT.
TEST_F(LobbyInput, AControllerJoinsWithAnyButtonAndStartOnlyWhileNobodyJoined) {
    Lobby* l = w.open("multi");
    w.pad(0, B::L1);
    EXPECT_EQ(l->_slot_of_device(0), 0) << "a shoulder button joins";
    w.pad(1, B::START);
    EXPECT_EQ(l->_slot_of_device(1), -1) << "START of a new device tries to start once somebody joined";
    w.pad(1, B::LEFT);
    EXPECT_EQ(l->_slot_of_device(1), 1);
    EXPECT_EQ(w.screen(), Lobby::SCREEN);
}

// Escape means three things in turn: it joins, then takes back ready, then leaves the slot. Even
// with nobody left in the lobby it must not close the screen.
TEST_F(LobbyInput, TheKeyboardJoinsWithEscapeThenUnreadiesOrLeavesButNeverLeavesTheScreen) {
    Lobby* l = w.open("multi");
    w.key(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(l->_slot_of_device(DEVICE_KEYBOARD), 0);
    w.key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(l->slot(0).ready);
    w.key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(l->slot(0).ready);
    w.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(l->_slot_of_device(DEVICE_KEYBOARD), -1);
    w.run.step(3);
    EXPECT_EQ(w.screen(), Lobby::SCREEN);
}

// The same button does three jobs for a player: the first A joins, the second makes ready, and the
// third starts the game if everyone is ready.
TEST_F(LobbyInput, AReadyPlayersAStartsOnlyWhenAllAreReadyAndTheRestDoesNothing) {
    Lobby* l = w.open("multi");
    w.pad(0, B::A);
    w.pad(1, B::A);
    w.pad(0, B::A);
    ASSERT_TRUE(l->slot(0).ready);
    const std::string car = l->slot(0).car;
    const int paint = l->slot(0).paint;
    // For a player who is not ready these buttons change the car, the paint, the name or the mode;
    // the checks below cover each of the four.
    for (int b : {B::LEFT, B::RIGHT, B::UP, B::DOWN, B::X, B::Y, B::L1, B::R1}) w.pad(0, b);
    EXPECT_EQ(l->slot(0).car, car);
    EXPECT_EQ(l->slot(0).paint, paint);
    EXPECT_FALSE(l->slot(0).kb_open);
    EXPECT_EQ(w.game->setup().multi_mode, "ffa");
    w.pad(0, B::A);
    EXPECT_EQ(w.screen(), Lobby::SCREEN) << "P2 is not ready";
    w.pad(1, B::A);
    w.pad(0, B::A);
    w.run.step(2);
    EXPECT_EQ(w.screen(), "table_select");
}

TEST_F(LobbyInput, TheStickStepsOnceAPushAndAgainOnlyAfterComingBack) {
    Lobby* l = w.open("multi");
    // X joins without touching the car, so the starting position is read after the slot is taken.
    w.pad(0, B::X);
    ASSERT_EQ(l->_slot_of_device(0), 0);
    const std::vector<std::string> cars = {"rally", "pickup", "buggy", "van"};
    auto at = [&] { return int(std::find(cars.begin(), cars.end(), l->slot(0).car) - cars.begin()); };
    const int start = at();
    const float pushes[] = {0.7f, 0.5f, 0.9f, 0.2f, 0.7f, -0.8f};
    // 0.7 steps once; 0.5 and 0.9 belong to the same push; 0.2 releases it, so the next 0.7 steps
    // to 2. Going straight to -0.8 counts as a new push the other way, back to 1.
    const int expected[] = {1, 1, 1, 1, 2, 1};
    for (size_t i = 0; i < std::size(pushes); ++i) {
        w.stick(0, pushes[i]);
        // Adding 4 before the remainder keeps the result positive when the list wraps: from 3 to 0
        // gives (0 - 3 + 4) % 4 = 1.
        EXPECT_EQ((at() - start + 4) % 4, expected[i]) << "after " << pushes[i];
    }
    w.stick(7, 0.9f);
    EXPECT_EQ(l->_slot_of_device(7), -1) << "a stick never joins";
}

TEST_F(LobbyInput, DeviceLabels) {
    auto p = std::make_unique<LabelPlatform>();
    // The pointer is taken before the platform moves into the Game, which owns it from then on.
    LabelPlatform* platform = p.get();
    platform->names = {
        {0, "Sony DualSense Wireless"}, {1, "dualshock 4"}, {2, "Generic Pad"}, {3, "Xbox Series"}};
    eng::HeadlessRunner run;
    eng::ui::install_ui(run.tree);
    auto* game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
    // The phone label for device 104 depends on this service, which knows 100 to 107 as phones.
    run.tree.add_service(std::make_unique<FakeRemote>());
    run.step(1);
    game->setup().mode = "multi";
    auto* lobby = static_cast<Lobby*>(run.tree.root()->add_child(std::make_unique<Lobby>(*game, nullptr)));
    struct Case {
        int device;
        const char* label;
    };
    // The lower-case "dualshock 4" shows that case does not matter in the names. A name that
    // matches no known kind gives the device number plus one, so device 2 becomes CONTROLLER 3.
    for (Case c : {Case{0, "PS5-CONTROLLER"}, Case{1, "PS-CONTROLLER"}, Case{2, "CONTROLLER 3"},
                   Case{3, "XBOX-CONTROLLER"}, Case{104, "TELEFOON"}, Case{DEVICE_TOUCH, "TOUCHSCHERM"},
                   Case{DEVICE_KEYBOARD, "TOETSENBORD"}})
        EXPECT_EQ(lobby->_device_name(c.device), c.label) << c.device;
}

// There is one touch player at most, so the button disappears from all slots once touch has joined
// and returns when that slot is left.
TEST_F(LobbyInput, TheJoinButtonHidesWhileTouchHoldsASlot) {
    Lobby* l = w.open("multi");
    l->join(0);
    EXPECT_TRUE(l->slot(1).join_button->visible);
    EXPECT_FALSE(l->slot(2).join_button->visible) << "only on the first free slot";
    l->slot(1).join_button->pressed.emit();
    EXPECT_EQ(l->_slot_of_device(DEVICE_TOUCH), 1);
    for (int i = 2; i < 4; ++i) EXPECT_FALSE(l->slot(i).join_button->visible);
    l->leave(1);
    EXPECT_TRUE(l->slot(1).join_button->visible);
    EXPECT_TRUE(l->slot(0).leave_button->visible) << "every joined slot can sign off outside a mobile build";
    EXPECT_TRUE(l->slot(0).pad_hint->visible);
}

TEST_F(LobbyInput, TheSystemBackClosesKeyboardsFromP1UpThenLeaves) {
    Lobby* l = w.open("multi");
    for (int d = 0; d < 3; ++d) l->join(d);
    l->_open_kb(0);
    l->_open_kb(2);
    w.pad(0, B::RIGHT);
    w.pad(2, B::DOWN);
    // RIGHT moves the cursor by 1 and DOWN by 7, the width of a row. Each controller moves only
    // the keyboard of its own slot.
    EXPECT_EQ(l->slot(0).kb_cursor, 1);
    EXPECT_EQ(l->slot(2).kb_cursor, 7);
    // Press and release each get their own frame, so that every call counts as a new press.
    auto back = [&] {
        w.game->platform().action_press("ui_cancel");
        w.run.step(1);
        w.game->platform().action_release("ui_cancel");
        w.run.step(1);
    };
    back();
    EXPECT_FALSE(l->slot(0).kb_open);
    EXPECT_TRUE(l->slot(2).kb_open);
    back();
    EXPECT_FALSE(l->slot(2).kb_open);
    EXPECT_EQ(w.screen(), Lobby::SCREEN);
    // With both keyboards closed, the third back is the first one that reaches the screen itself.
    back();
    w.run.step(2);
    EXPECT_EQ(w.screen(), "mode_select");
}

TEST_F(LobbyInput, InAMobileBuildOnlyTheTouchPlayerSignsOffByButton) {
    w.game->setup().mode = "multi";
    // The last constructor argument selects the mobile build. The lobby is made by hand to pass
    // it, so the mode is set above instead of through open().
    auto* l =
        static_cast<Lobby*>(w.run.tree.root()->add_child(std::make_unique<Lobby>(*w.game, nullptr, true)));
    l->join(0);
    l->join(DEVICE_TOUCH);
    EXPECT_FALSE(l->slot(0).leave_button->visible);
    EXPECT_TRUE(l->slot(0).pad_hint->visible);
    EXPECT_TRUE(l->slot(1).leave_button->visible);
    EXPECT_FALSE(l->slot(1).pad_hint->visible) << "no controller hint for the touch player";
    l->slot(1).leave_button->pressed.emit();
    EXPECT_EQ(l->_slot_of_device(DEVICE_TOUCH), -1);
    // The lobby was added next to the normal screen flow, so the test removes it itself; the frame
    // after that carries out the queued deletion.
    l->queue_free();
    w.run.step(1);
}

}  // namespace
}  // namespace pf::test
