// What the lobby shows of its slots: the hint line, the ready look, the turning previews, the mode picker
// and the phones' buzzes.
#include <gtest/gtest.h>

#include "engine/render/sub_viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lobby_fixture.h"

namespace pf::test {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own world, without joined
// players or recorded buzzes. The tests open the lobby through it, drive slots directly or by
// emitting a button's signal, and read the result from the slot's widgets.
struct LobbyDisplay : ::testing::Test {
    LobbyWorld w;
};

TEST_F(LobbyDisplay, TheHintLineFollowsTheSlots) {
    Lobby* l = w.open("multi");
    EXPECT_EQ(l->hint_text(),
              "Druk op een knop van je controller om mee te doen (minimaal 2 spelers)\n"
              "Werken de knoppen niet? Instellingen > Controller test");
    l->join(0);
    l->join(1);
    // rfind with position 0 can match only at the start, so this checks the first words and leaves
    // the rest of the line free.
    EXPECT_EQ(l->hint_text().rfind("Kies auto (links/rechts)", 0), 0u);
    l->set_ready(0, true);
    l->set_ready(1, true);
    EXPECT_EQ(l->hint_text(), "Iedereen klaar! Druk op START - lege plekken worden computerauto's");
    l->mode_step(1);  // teams
    l->mode_step(1);  // duel: two of two cars
    // A duel has room for two cars and both slots are taken, so no empty places remain and the
    // part about computer cars must go.
    EXPECT_EQ(w.game->setup().multi_mode, "duel");
    EXPECT_EQ(l->hint_text(), "Iedereen klaar! Druk op START");
}

// Ready locks the choices, but the ready button has to stay usable as the way back. The last two
// lines press it to undo ready.
TEST_F(LobbyDisplay, AReadySlotIsLockedButItsReadyButtonAndItsPreviewTurnsSlower) {
    Lobby* l = w.open("multi", "teams");
    l->join(0);
    l->join(1);
    l->set_ready(0, true);
    const LobbySlot& s = l->slot(0);
    for (eng::ui::Button* b :
         {s.name_button, s.car_prev, s.car_next, s.paint_prev, s.paint_next, s.team_button})
        EXPECT_TRUE(b->is_disabled()) << b->name();
    EXPECT_FALSE(s.ready_button->is_disabled());
    EXPECT_EQ(s.ready_button->text(), "KLAAR!");
    EXPECT_EQ(l->slot(1).ready_button->text(), "KLAAR");
    const double a0 = l->preview_angle(0), a1 = l->preview_angle(1);
    // Over exactly one second the change in angle equals the turning speed, so both differences
    // can be compared with the speed constants directly.
    w.run.step_seconds(1.0);
    EXPECT_NEAR(l->preview_angle(0) - a0, Lobby::READY_TURN_SPEED, 0.05);
    EXPECT_NEAR(l->preview_angle(1) - a1, Lobby::TURN_SPEED, 0.05);
    l->slot(0).ready_button->pressed.emit();
    EXPECT_FALSE(l->slot(0).ready);
}

TEST_F(LobbyDisplay, TheModePickerShowsInMultiOnlyAndNamesTheTeamKeyInTeamModes) {
    Lobby* tour = w.open("tournament");
    EXPECT_EQ(tour->mode_picker(), nullptr);
    tour->_back();
    w.run.step(2);
    Lobby* l = w.open("multi", "ffa");
    ASSERT_NE(l->mode_picker(), nullptr);
    EXPECT_EQ(l->mode_button()->text(), "IEDER VOOR ZICH");
    // One press for each mode, starting at "ffa", so the picker must end where it began.
    for (int i = 0; i < int(MULTI_MODES.size()); ++i) {
        const bool teams = w.game->setup().multi_mode == "teams" || w.game->setup().multi_mode == "soccer";
        // Comparing the two booleans checks both directions: the key is named in "teams" and
        // "soccer" and absent in all other modes.
        EXPECT_EQ(l->mode_desc()->text().find("vierkant: team wisselen") != std::string::npos, teams)
            << w.game->setup().multi_mode;
        l->mode_button()->pressed.emit();
    }
    EXPECT_EQ(w.game->setup().multi_mode, "ffa") << "round the eight modes";
    w.game->setup().multi_mode = "ffa";
    w.game->load_progress();
    EXPECT_EQ(w.game->setup().multi_mode, "ffa");
}

// Slots 1 and 3 are blue, so the phone in slot 2 cannot switch to that team. It stays on team 0,
// gets a shorter buzz of 20 ms instead of the 30 for joining, and the hint line gives the reason.
TEST_F(LobbyDisplay, APhoneIsBuzzedWhenItJoinsAndWhenItsTeamIsFull) {
    Lobby* l = w.open("multi", "teams");
    l->join(0);
    l->join(1);
    l->join(102);
    l->join(3);
    ASSERT_EQ(l->_slot_of_device(102), 2);
    // That the first buzz recorded is the phone's also shows that the two controllers that joined
    // before it caused none.
    EXPECT_EQ(w.remote->buzzes.front(), std::make_pair(102, 30));
    EXPECT_EQ(l->slot(2).device_label->text(), "TELEFOON");
    l->team_toggle(2);
    EXPECT_EQ(l->slot(2).team, 0) << "blue already has two";
    EXPECT_EQ(w.remote->buzzes.back(), std::make_pair(102, 20));
    EXPECT_EQ(l->hint_text(), "TEAM BLAUW IS AL VOL (MAX 2)");
}

TEST_F(LobbyDisplay, OnlyTheShownPreviewsAreDrawn) {
    Lobby* l = w.open("multi");
    l->join(0);
    l->join(1);
    l->_open_kb(1);
    // Reads the slot anew on each call, so the same lambda serves before and after the name
    // keyboard closes.
    auto mode = [&](int i) { return l->slot(i).view->view().update; };
    EXPECT_EQ(mode(0), eng::ViewportUpdate::Always);
    EXPECT_EQ(mode(1), eng::ViewportUpdate::Disabled) << "behind its name keyboard";
    EXPECT_EQ(mode(2), eng::ViewportUpdate::Disabled) << "a free slot";
    l->_close_kb(1, false);
    EXPECT_EQ(mode(1), eng::ViewportUpdate::Always);
    const eng::Node3D* model = l->slot(0).model;
    l->_refresh();
    // The address stands for the identity of the model: a refresh must keep the node, while a
    // change of paint must replace it.
    EXPECT_EQ(l->slot(0).model, model) << "a plain refresh builds no new model";
    l->paint_step(0, 1);
    EXPECT_NE(l->slot(0).model, model);
}

}  // namespace
}  // namespace pf::test
