// The controller test with controllers and keys through the engine's input seam: cards, raw numbers,
// the log, the wizard's captures and what it stores, the reset, and that no back press ever leaves.
#include "game/screens/controller_test.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/core/pad_catcher.h"
#include "menu_fixture.h"

namespace pf {
namespace {

// SDL gives a letter key the code of its lower-case character, so this is 107, the number the log
// shows for K.
constexpr int KEY_K = 'k';
constexpr int KEY_J = 'j';

// Runs the controller test with simulated controllers. They are put in the list before the screen
// opens, so their cards are there from the start; plug and unplug cover later changes.
struct PadRun : test::MenuRun {
    explicit PadRun(int pads_before = 1) {
        for (int d = 0; d < pads_before; ++d) fake->pads.push_back(pad(d));
        // A local copy of the pointer lets the factory capture the game itself instead of this
        // fixture.
        Game* g = game;
        run.tree.register_screen(ControllerTest::SCREEN,
                                 [g] { return std::make_unique<ControllerTest>(*g); });
        open(ControllerTest::SCREEN);
    }
    static ControllerInfo pad(int d) { return {d, "GUID" + std::to_string(d), "Pad " + std::to_string(d)}; }
    ControllerTest* test() { return screen<ControllerTest>(); }
    eng::InputServer& input() { return eng::InputServer::of(run.tree); }
    // The list is changed before the connection event goes out, so a screen that reacts to the
    // event by reading the list already finds the controller. unplug keeps the same order.
    void plug(int d) {
        fake->pads.push_back(pad(d));
        input().parse_input_event(eng::InputEvent::joy_connection(d, true));
        run.step(1);
    }
    void unplug(int d) {
        std::erase_if(fake->pads, [d](const ControllerInfo& p) { return p.device == d; });
        input().parse_input_event(eng::InputEvent::joy_connection(d, false));
        run.step(1);
    }
    // Press and release go in before a single step, so one call is one complete tap and adds at
    // most one press to the log.
    void button(int d, int raw) {
        input().parse_input_event(eng::InputEvent::joy_button(d, raw, true));
        input().parse_input_event(eng::InputEvent::joy_button(d, raw, false));
        run.step(1);
    }
    // Takes the key code first because that is what the wizard stores and the log prints; the
    // scancode matters where a test sends another key or the back request.
    void typed(int keycode, int scancode = SDL_SCANCODE_K) {
        input().parse_input_event(eng::InputEvent::key(scancode, true, keycode));
        input().parse_input_event(eng::InputEvent::key(scancode, false, keycode));
        run.step(1);
    }
    void click(eng::ui::Button* b) { press(b); }
    // Looks in the action map, to tell whether a stored key really works in the menus and isn't
    // just written down.
    bool ui_action_has_key(const char* action, int code) {
        return fake->map.action_has_event(action, eng::ActionInput::keycode(code));
    }
};

TEST(ControllerTestTest, ACardShowsTheControllerAndItsRawButtons) {
    PadRun r;
    ASSERT_EQ(r.test()->cards().size(), 1u);
    // Held by reference, so the later checks see the same card updated in place.
    const ControllerTest::Card& card = r.test()->cards().at(0);
    EXPECT_EQ(card.title->text(), "CONTROLLER 1: Pad 0");
    EXPECT_EQ(card.info->text(), "device 0   guid GUID0   indeling: STANDAARD");
    EXPECT_EQ(card.last->text(), "LAATSTE KNOP: -");
    EXPECT_FALSE(r.fake->installed.empty());  // in raw capture
    r.button(0, 21);
    // A raw number without a known name is still shown, with a question mark.
    EXPECT_EQ(card.last->text(), "LAATSTE KNOP: 21 (?)");
    EXPECT_EQ(r.test()->log().front(), "C1  knop 21 (?)");
    r.button(0, 14);
    EXPECT_EQ(r.test()->log().front(), "C1  knop 14 (D-PAD →)");
    r.input().parse_input_event(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, 0.5f));
    r.input().parse_input_event(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_TRIGGER_RIGHT, 1.0f));
    r.run.step(2);
    EXPECT_EQ(card.axes->text(), "STICK L 0.5/0.0  R 0.0/0.0  L2 0.0  R2 1.0");
    EXPECT_EQ(r.test()->log().size(), 2u);  // axes are not logged
}

TEST(ControllerTestTest, TheLogKeepsTheTwelveNewestLines) {
    PadRun r;
    EXPECT_EQ(r.test()->log_label()->text(), "-");
    // Thirteen presses, raw 0 to 12, for twelve places: the newest stands in front, and the line
    // for button 0 has dropped off the end.
    for (int i = 0; i < 13; ++i) r.button(0, i);
    ASSERT_EQ(r.test()->log().size(), 12u);
    EXPECT_EQ(r.test()->log().front(), "C1  knop 12 (D-PAD ↓)");
    EXPECT_EQ(r.test()->log().back(), "C1  knop 1 (B)");
}

TEST(ControllerTestTest, CardsFollowControllersAndTheNoticeShowsWithoutOne) {
    PadRun r(0);
    EXPECT_TRUE(r.test()->notice_line()->visible);
    EXPECT_EQ(r.test()->notice_line()->text(), ControllerTest::NO_PAD);
    // Without a controller the wizard doesn't open; the notice changes to say what is needed
    // first.
    r.click(r.test()->wizard_button());
    EXPECT_EQ(r.test()->notice_line()->text(), ControllerTest::CONNECT_FIRST);
    EXPECT_FALSE(r.test()->wizard()->visible);
    // Device 1 is the sole controller here, which shows that cards are keyed by device number and
    // not by position.
    r.plug(1);
    EXPECT_EQ(r.test()->cards().size(), 1u);
    EXPECT_FALSE(r.test()->notice_line()->visible);
    r.unplug(1);
    EXPECT_TRUE(r.test()->cards().empty());
    EXPECT_TRUE(r.test()->notice_line()->visible);
    r.plug(1);  // back again: a new card, in raw capture again
    EXPECT_EQ(r.test()->cards().count(1), 1u);
}

// The first press ties the wizard to its controller. step() counts from 0 while the text counts
// from 1, and it is -1 once the wizard has ended.
TEST(ControllerTestTest, TheWizardIgnoresARepeatedButtonAndASecondController) {
    PadRun r(2);
    r.click(r.test()->wizard_button());
    EXPECT_EQ(r.test()->wizard_title()->text(), "DRUK OP KRUISJE (VERDER)");
    EXPECT_EQ(r.test()->wizard_text()->text(),
              "Stap 1 van 4 - druk op de controller die je wilt instellen.\n(vierkant en driehoek mag je "
              "overslaan)");
    r.button(0, 1);
    EXPECT_EQ(r.test()->step(), 1);
    EXPECT_EQ(r.test()->wizard_text()->text(),
              "Stap 2 van 4 - druk op dezelfde controller.\n(vierkant en driehoek mag je overslaan)");
    // Raw 1 is already taken for "a", and the next press comes from the other controller, so
    // neither moves the wizard on.
    r.button(0, 1);
    r.button(1, 2);
    EXPECT_EQ(r.test()->step(), 1);
    r.button(0, 17);
    r.click(r.test()->skip_button());
    r.button(0, 2);
    EXPECT_EQ(r.test()->step(), -1);
    // Raw 17 answered the second step, the third was skipped and raw 2 answered the fourth. The
    // skipped button is left out of the table instead of getting a placeholder value.
    EXPECT_EQ(r.game->pads().pad_maps.get_dict("GUID0"),
              (eng::Dictionary{{"name", "Pad 0"}, {"raw", eng::Dictionary{{"a", 1}, {"b", 17}, {"y", 2}}}}));
    EXPECT_EQ(r.test()->log().front(), "OPGESLAGEN: A=1, B=17, Y=2");
    EXPECT_EQ(r.test()->cards().at(0).info->text(), "device 0   guid GUID0   indeling: AANGEPAST");
    EXPECT_EQ(r.test()->notice_line()->text(), ControllerTest::SAVED);
    EXPECT_TRUE(r.test()->notice_line()->visible);
    // Just over four seconds, enough for the saved notice to disappear by itself.
    r.run.step_seconds(4.1);
    EXPECT_FALSE(r.test()->notice_line()->visible);
}

// K and J answer confirm and back; at the third step a key does nothing, and M leaves the step at
// 2. Keys go to pad_keys, apart from the controller tables, so pad_maps stays empty.
TEST(ControllerTestTest, KeysAnswerOnlyTheFirstTwoSteps) {
    PadRun r;
    r.click(r.test()->wizard_button());
    r.typed(KEY_K);
    r.typed(KEY_J, SDL_SCANCODE_J);
    EXPECT_EQ(r.test()->step(), 2);
    r.typed('m', SDL_SCANCODE_M);
    EXPECT_EQ(r.test()->step(), 2);
    r.click(r.test()->skip_button());
    r.click(r.test()->skip_button());
    EXPECT_EQ(r.game->pads().pad_keys, (eng::Dictionary{{"a", KEY_K}, {"b", KEY_J}}));
    // The new keys work in the menus as soon as the wizard ends, without reopening the screen.
    EXPECT_TRUE(r.ui_action_has_key("ui_accept", KEY_K));
    EXPECT_TRUE(r.ui_action_has_key("ui_cancel", KEY_J));
    EXPECT_TRUE(r.game->pads().pad_maps.empty());
}

// The gesture arrives as a key with its own code and scancode. During the second step it has to be
// captured as the answer for "b" instead of being treated as a wish to leave.
TEST(ControllerTestTest, TheBackGestureAtTheSecondStepIsTheBackKey) {
    PadRun r;
    r.click(r.test()->wizard_button());
    r.click(r.test()->skip_button());
    r.typed(SDLK_AC_BACK, BACK_REQUEST_SCANCODE);
    EXPECT_EQ(r.test()->log().front(), "TERUG-gebaar (Android)");
    EXPECT_EQ(r.test()->step(), 2);
    r.click(r.test()->skip_button());
    r.click(r.test()->skip_button());
    EXPECT_EQ(r.game->pads().pad_keys, (eng::Dictionary{{"b", SDLK_AC_BACK}}));
}

TEST(ControllerTestTest, AllSkippedStoresNothingButSaysSavedAndCancelSaysNothing) {
    PadRun r;
    r.click(r.test()->wizard_button());
    for (int i = 0; i < 4; ++i) r.click(r.test()->skip_button());
    EXPECT_TRUE(r.game->pads().pad_maps.empty());
    EXPECT_TRUE(r.game->pads().pad_keys.empty());
    EXPECT_EQ(r.test()->notice_line()->text(), ControllerTest::SAVED);
    // A second, separate run: here a button has been captured already, and cancelling must drop it
    // without a table or a notice.
    PadRun c;
    c.click(c.test()->wizard_button());
    c.button(0, 3);
    c.click(c.test()->cancel_button());
    EXPECT_FALSE(c.test()->wizard()->visible);
    EXPECT_TRUE(c.game->pads().pad_maps.empty());
    EXPECT_FALSE(c.test()->notice_line()->visible);
}

// Escape, the back gesture and B must all be testable here, so none of them may close the screen;
// the on-screen back button does.
TEST(ControllerTestTest, NeitherBackNorEscapeLeavesOnlyTerugDoes) {
    PadRun r;
    r.key(SDL_SCANCODE_ESCAPE);
    r.typed(SDLK_AC_BACK, BACK_REQUEST_SCANCODE);
    r.button(0, 1);  // B on a controller
    r.run.step(3);
    EXPECT_EQ(r.current_name(), ControllerTest::NODE_NAME);
    EXPECT_TRUE(r.game->pad_capture_active());
    // Counted before leaving, because ending raw capture installs mappings again and makes this
    // list grow.
    const size_t lines = r.fake->installed.size();
    r.click(r.test()->back_button());
    EXPECT_EQ(r.current_name(), "MainMenu");
    EXPECT_GT(r.fake->installed.size(), lines);  // raw capture ended
}

// The stored table swaps buttons 0 and 1, but the card and the log must show what the hardware
// sends: raw 1 stays 1 (B). The stored confirm key is likewise logged as K.
TEST(ControllerTestTest, AStoredTableAndAStoredKeyArriveRaw) {
    // Starts without a controller, so the table is stored and applied before the controller
    // connects.
    PadRun r(0);
    r.game->pads().pad_maps.set("GUID0",
                         eng::Dictionary{{"name", "Pad 0"}, {"raw", eng::Dictionary{{"a", 1}, {"b", 0}}}});
    r.game->pads().pad_keys.set("a", KEY_K);
    r.game->apply_pad_maps();
    r.plug(0);
    EXPECT_EQ(r.test()->cards().at(0).info->text(), "device 0   guid GUID0   indeling: AANGEPAST");
    r.button(0, 1);
    EXPECT_EQ(r.test()->log().front(), "C1  knop 1 (B)");
    r.typed(KEY_K);
    EXPECT_EQ(r.test()->log().front(), "toets K (107)");
    EXPECT_EQ(r.test()->log().size(), 2u);
}

// ---------------- the faults mended ----------------

TEST(ControllerTestFaultTest, AKeyTakenForConfirmIsNoBackKey) {
    // One key can't mean both confirm and back. The second K is ignored and the wizard waits at
    // the second step.
    PadRun r;
    r.click(r.test()->wizard_button());
    r.typed(KEY_K);
    r.typed(KEY_K);
    EXPECT_EQ(r.test()->step(), 1);
}

// K was the back key and is now given as confirm. Although the back step is skipped, its old entry
// must go, or one key would fire both actions.
TEST(ControllerTestFaultTest, ANewConfirmKeyEqualToTheStoredBackKeyTakesItOver) {
    PadRun r;
    r.game->pads().pad_keys.set("b", KEY_K);
    r.game->apply_pad_maps();
    ASSERT_TRUE(r.ui_action_has_key("ui_cancel", KEY_K));
    r.click(r.test()->wizard_button());
    r.typed(KEY_K);
    for (int i = 0; i < 3; ++i) r.click(r.test()->skip_button());
    EXPECT_EQ(r.game->pads().pad_keys, (eng::Dictionary{{"a", KEY_K}}));
    EXPECT_TRUE(r.ui_action_has_key("ui_accept", KEY_K));
    EXPECT_FALSE(r.ui_action_has_key("ui_cancel", KEY_K));
}

// The captured button belongs to a controller that has gone by the time the wizard ends, so it
// must not be stored under any guid.
TEST(ControllerTestFaultTest, AControllerUnpluggedMidWizardStoresNothing) {
    PadRun r;
    r.click(r.test()->wizard_button());
    r.button(0, 1);
    r.unplug(0);
    for (int i = 0; i < 3; ++i) r.click(r.test()->skip_button());
    EXPECT_TRUE(r.game->pads().pad_maps.empty());
    EXPECT_FALSE(r.game->pads().pad_maps.has(""));
}

TEST(ControllerTestFaultTest, ResetStopsTheRemovedKeysButKeepsTheDefaults) {
    PadRun r;
    // Counted before the stored key is added. After the reset the count must be back at this
    // number, which shows that the added key went and the defaults stayed.
    const size_t accept_before = r.fake->map.action_get_events("ui_accept").size();
    r.game->pads().pad_keys.set("a", KEY_K);
    r.game->pads().pad_maps.set("GUID0", eng::Dictionary{{"name", "Pad 0"}, {"raw", eng::Dictionary{{"a", 1}}}});
    r.game->pads().pad_maps.set("GUID9", eng::Dictionary{{"name", "Away"}, {"raw", eng::Dictionary{{"a", 1}}}});
    // Puts the stored key in the action map first; otherwise its absence after the reset would
    // prove nothing.
    r.game->apply_pad_maps();
    ASSERT_TRUE(r.ui_action_has_key("ui_accept", KEY_K));
    r.click(r.test()->reset_button());
    EXPECT_TRUE(r.game->pads().pad_keys.empty());
    EXPECT_FALSE(r.ui_action_has_key("ui_accept", KEY_K));
    EXPECT_EQ(r.fake->map.action_get_events("ui_accept").size(), accept_before);
    EXPECT_FALSE(r.game->pads().pad_maps.has("GUID0"));
    EXPECT_TRUE(r.game->pads().pad_maps.has("GUID9"));  // not connected: stays
    EXPECT_EQ(r.test()->log().front(), "Standaard indeling hersteld");
    EXPECT_EQ(r.test()->cards().at(0).info->text(), "device 0   guid GUID0   indeling: STANDAARD");
}

}  // namespace
}  // namespace pf
