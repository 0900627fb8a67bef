// The challenges menu: which challenge it opens on, which ones a total of stars opens, the details, the car
// picker, the way the keys and the stick move over it, and where START and cancel lead.
#include "game/progress/challenges_menu.h"

#include <gtest/gtest.h>

#include "challenge_screens_fixture.h"
#include "engine/ui/label.h"

namespace pf::test {
namespace {

constexpr int LEFT = 80, RIGHT = 79;  // arrow keys

// The record and the setup have to be filled in before this call, since the menu picks its first
// card and its locks from them. The first test checks the returned pointer for null; the others
// rely on it.
ChallengesMenu* open_menu(ChallengeScreens& w) {
    return w.open<ChallengesMenu>(ChallengesMenu::SCREEN);
}

TEST(ChallengesMenu, OpensOnTheStoredChallengeElseTheFirstOpenOneWithoutStars) {
    struct Case {
        const char* name;
        std::string stored;
        int total;
        int index;
    };
    // A stored id wins even when its card is locked: index 7 needs 5 stars and opens at a total of
    // 0. An id that is in no row counts as nothing stored, so with 3 stars, all on the first card,
    // the choice falls on index 1. With stars everywhere it falls back to 0.
    const Case cases[] = {
        {"stored", "taartwacht", 0, 7},
        {"nothing stored, nothing played", "", 0, 0},
        {"nothing stored, first three played", "", 9, 3},
        {"every open one has stars", "", 45, 0},
        {"stored id in no row", "bestaat_niet", 3, 1},
    };
    for (const Case& c : cases) {
        ChallengeScreens w;
        w.set_total(c.total);
        w.game->setup().challenge_id = c.stored;
        ChallengesMenu* m = open_menu(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->_index, c.index) << c.name;
        EXPECT_EQ(w.focus(), m->_cards[size_t(c.index)]) << c.name;
        // Opening also writes the choice back, so the setup names the card on screen even when it
        // held an empty or unknown id.
        EXPECT_EQ(w.game->setup().challenge_id, Challenges::LIST()[size_t(c.index)].get_string("id"))
            << c.name;
    }
}

TEST(ChallengesMenu, GroupsOpenAtZeroFiveAndFourteenStars) {
    struct Case {
        int total;
        int open;  // challenges 1..open are open
    };
    // The totals lie on both sides of each threshold: 4 and 5, then 13 and 14. One star too few
    // keeps the whole next group of five shut.
    for (Case c : {Case{0, 5}, Case{4, 5}, Case{5, 10}, Case{13, 10}, Case{14, 15}}) {
        ChallengeScreens w;
        w.set_total(c.total);
        ChallengesMenu* m = open_menu(w);
        for (int i = 0; i < Challenges::count(); ++i)
            EXPECT_EQ(m->is_open(i), i < c.open) << i << " at " << c.total;
        EXPECT_EQ(m->star_total()->text(), std::to_string(c.total) + " / 45");
    }
}

TEST(ChallengesMenu, DetailsOfTheSelectedChallenge) {
    ChallengeScreens w;
    // Stored before the menu opens, so that the star icons have a count to show.
    w.game->record().challenge_stars["zonder_turbo"] = 2;
    ChallengesMenu* m = open_menu(w);
    // Indexes count from 0 and titles from 1, so index 1 is shown as number 2.
    m->_select(1);
    EXPECT_EQ(m->detail_title()->text(), "2. ZONDER TURBO");
    EXPECT_EQ(m->meta()->text(), "BUREAU  ·  3 TEGENSTANDERS  ·  NORMAAL");
    EXPECT_EQ(m->goal_line()->text(), "DOEL: WIN DE RONDE  +  GEEN TURBO GEBRUIKEN");
    EXPECT_EQ(m->star_texts()[0]->text(), "Haal het doel");
    EXPECT_EQ(m->star_texts()[1]->text(), "Geen power-ups pakken");
    EXPECT_EQ(m->star_texts()[2]->text(), "Binnen 45 seconden");
    std::vector<bool> lit;
    for (auto* s : m->star_icons()) lit.push_back(s->get_meta("filled").truthy());
    // The icons show how many stars are stored, filled from the left. They do not tell which of
    // the conditions earned them.
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false}));
    // The one challenge here with a single opponent, which checks the singular form of the word.
    m->_select(4);
    EXPECT_EQ(m->meta()->text(), "BUREAU  ·  1 TEGENSTANDER  ·  MOEILIJK");
    // Selecting a card is enough to store its id; START does not have to be pressed.
    EXPECT_EQ(w.game->setup().challenge_id, "een_tegen_een");
}

TEST(ChallengesMenu, ALockedCardShakesRumblesAndKeepsTheFocus) {
    ChallengeScreens w;
    // With 3 stars the second group, which needs 5, is still shut, and index 6 belongs to it.
    w.set_total(3);
    ChallengesMenu* m = open_menu(w);
    m->_cards[6]->grab_focus();
    w.run.step(1);
    m->_press_card(6);
    w.run.step(3);
    EXPECT_NE(m->_cards[6]->rotation, 0.0f) << "it shakes";
    // Comparing the whole list checks the strength or length given and also that the press buzzed
    // exactly once.
    EXPECT_EQ(w.platform->buzzes, std::vector<int>{40});
    EXPECT_EQ(w.focus(), m->_cards[6]);
    EXPECT_FALSE(m->start_button()->visible);
    EXPECT_FALSE(m->car_row()->visible);
    EXPECT_TRUE(m->lock_text()->visible);
    EXPECT_EQ(m->lock_text()->text(),
              "VERGRENDELD: haal in totaal 5 sterren om deze uitdaging te spelen (je hebt er 3).");
    w.run.step_seconds(0.5);
    // An exact comparison: the shake has to end on zero itself, or the card would stay slightly
    // tilted.
    EXPECT_EQ(m->_cards[6]->rotation, 0.0f) << "and comes to rest";
    // Called directly, since the START button is hidden. The lock is therefore checked in _play
    // too and does not rest on the button being out of reach.
    m->_play();
    w.run.step(2);
    EXPECT_EQ(w.screen(), ChallengesMenu::SCREEN) << "a locked challenge never starts";
}

TEST(ChallengesMenu, AnOpenCardSendsTheFocusToStart) {
    ChallengeScreens w;
    ChallengesMenu* m = open_menu(w);
    // Pressing an open card does not start the match; it moves the focus on, so a second press on
    // START is needed.
    m->_press_card(2);
    w.run.step(2);
    EXPECT_EQ(w.focus(), m->start_button());
    EXPECT_TRUE(m->lock_text()->visible == false);
}

TEST(ChallengesMenu, TheCarPickerWrapsAndHoldsForTheWholeGame) {
    ChallengeScreens w;
    ChallengesMenu* m = open_menu(w);
    ASSERT_EQ(m->_car_ids.size(), 4u);
    EXPECT_EQ(m->car_label()->text(), "BLIKSEM");
    // One step back from position 0 lands on 3, the last of the four, and one step forward from
    // there returns to 0.
    m->_step_car(-1);
    EXPECT_EQ(m->car_label()->text(), "BAKSTEEN");
    // The setup follows each step at once, so the choice is kept even if the player leaves without
    // starting.
    EXPECT_EQ(w.game->setup().selected_car, 3);
    m->_step_car(1);
    EXPECT_EQ(m->car_label()->text(), "BLIKSEM");
    EXPECT_EQ(w.game->setup().selected_car, 0);
    // Moves off the first car before starting, so the id checked below cannot be a mere default.
    m->_step_car(1);
    m->_play();
    w.run.step(2);
    EXPECT_EQ(w.screen(), Arena::SCREEN);
    EXPECT_EQ(w.game->setup().player_car_id(), "pickup");
    EXPECT_EQ(w.game->setup().mode, "challenge");
}

TEST(ChallengesMenu, ALockedStoredCarStartsThePickerOnTheFirstUnlocked) {
    ChallengeScreens w;
    w.game->setup().selected_car = 4;  // BEER, not won yet
    ChallengesMenu* m = open_menu(w);
    EXPECT_EQ(m->_car_pos, 0);
    EXPECT_EQ(m->car_label()->text(), "BLIKSEM");
    // The picker shows another car but leaves the stored choice alone; opening the menu must not
    // overwrite it. In these tests the value changes when the picker is stepped.
    EXPECT_EQ(w.game->setup().selected_car, 4);
}

TEST(ChallengesMenu, AFixedCarHasNoArrowsAndStartPassesNone) {
    ChallengeScreens w;
    // The fixed-car challenges used here, indexes 10 and 11, sit in the last group, which opens at
    // 14 stars.
    w.set_total(14);
    w.game->setup().challenge_id = "zwaargewichten";
    ChallengesMenu* m = open_menu(w);
    EXPECT_EQ(m->car_label()->text(), "AUTO: BAKSTEEN");
    EXPECT_FALSE(m->left_arrow()->visible);
    EXPECT_FALSE(m->right_arrow()->visible);
    m->start_button()->grab_focus();
    w.run.step(1);
    // With a fixed car there is nothing to step, so the key falls back to moving the focus, where
    // it would otherwise change the car.
    w.key(LEFT);
    EXPECT_EQ(w.focus(), m->_cards[10]) << "left on START goes to the card";
    m->_select(11);
    EXPECT_EQ(m->car_label()->text(), "AUTO: SPRINKHAAN");
    m->_play();
    w.run.step(2);
    // The car comes from the challenge itself; nothing was chosen in the picker.
    EXPECT_EQ(w.game->setup().player_car_id(), "buggy");
}

TEST(ChallengesMenu, LeftAndRightOnStartStepTheCar) {
    ChallengeScreens w;
    ChallengesMenu* m = open_menu(w);
    m->start_button()->grab_focus();
    w.run.step(1);
    w.key(RIGHT);
    EXPECT_EQ(m->car_label()->text(), "BULLDOZER");
    EXPECT_EQ(w.focus(), m->start_button());
    // Two steps back from the second car: the first returns to BLIKSEM, the second wraps round to
    // BAKSTEEN.
    w.key(LEFT);
    w.key(LEFT);
    EXPECT_EQ(m->car_label()->text(), "BAKSTEEN");
    // A controller whose stick also navigates.
    eng::InputMap& map = eng::InputServer::of(w.run.tree).map();
    // Binds both directions of axis 0 to the navigation actions, so that a stick push arrives by
    // the same route as the arrow keys.
    map.action_add_event("ui_left", eng::ActionInput::joy_axis(0, -1));
    map.action_add_event("ui_right", eng::ActionInput::joy_axis(0, 1));
    w.stick_x(0.55f);
    EXPECT_EQ(m->car_label()->text(), "BAKSTEEN") << "a stick below 0.6 does not step";
    // 0.55 has to be ignored and 0.9 has to count as one step, which wraps from the last car to
    // the first.
    w.stick_x(0.9f);
    EXPECT_EQ(m->car_label()->text(), "BLIKSEM");
}

TEST(ChallengesMenu, CancelOnStartGoesBackToTheCardThenLeaves) {
    ChallengeScreens w;
    ChallengesMenu* m = open_menu(w);
    m->_press_card(3);
    w.run.step(2);
    ASSERT_EQ(w.focus(), m->start_button());
    // Read after the card press, so a click from that press is not counted. The two cancels then
    // have to add one click each.
    const int clicks = w.platform->clicks;
    // Cancel works in two stages: from START it goes back to the selected card, and from the card
    // it leaves the menu.
    w.cancel();
    w.run.step(1);
    EXPECT_EQ(w.focus(), m->_cards[3]);
    EXPECT_EQ(w.screen(), ChallengesMenu::SCREEN);
    w.cancel();
    w.run.step(2);
    EXPECT_EQ(w.screen(), ChallengesMenu::BACK_SCREEN);
    EXPECT_EQ(w.platform->clicks, clicks + 2);
    EXPECT_EQ(w.game->setup().challenge_id, "snelle_tijd") << "the last selection outlives the screen";
}

TEST(ChallengesMenu, FocusLinksOfBackAndTheLastRow) {
    ChallengeScreens w;
    ChallengesMenu* m = open_menu(w);
    m->_cards[12]->grab_focus();
    w.run.step(1);
    w.key(81 /* Down */);
    EXPECT_EQ(w.focus(), m->back_button());
    w.key(82 /* Up */);
    // Up from the back button leads to the first card of the last row, not to card 12 where the
    // focus came from.
    EXPECT_EQ(w.focus(), m->_cards[10]);
    EXPECT_FALSE(m->start_button()->visible) << "card 11 is locked";
    // Focus alone selects: card 0 is not pressed, yet START becomes reachable again after the
    // locked cards had hidden it.
    m->_cards[0]->grab_focus();
    w.run.step(1);
    m->back_button()->grab_focus();
    w.run.step(1);
    w.key(RIGHT);
    EXPECT_EQ(w.focus(), m->start_button());
}

TEST(ChallengesMenu, NextRewardLineAndChips) {
    struct Case {
        int total;
        std::string line;
        int reached;
    };
    // At 12 stars the next threshold is 18, which leaves 18 - 12 = 6 to go. At 36 the last reward
    // is reached, so the line changes there and stays the same up to 45.
    const Case cases[] = {
        {0, "VOLGENDE BELONING: GOUDLAK BIJ 5 STERREN (NOG 5)", 0},
        {12, "VOLGENDE BELONING: RAKETSPOILER BIJ 18 STERREN (NOG 6)", 2},
        {36, "ALLE GARAGE-BELONINGEN VRIJGESPEELD!", 5},
        {45, "ALLE GARAGE-BELONINGEN VRIJGESPEELD!", 5},
    };
    for (const Case& c : cases) {
        ChallengeScreens w;
        w.set_total(c.total);
        ChallengesMenu* m = open_menu(w);
        EXPECT_EQ(m->next_reward()->text(), c.line);
        // The chips cover the whole reward list at any of these totals, reached or not.
        ASSERT_EQ(m->reward_chips().size(), 5u);
        EXPECT_EQ(m->star_total()->text(), std::to_string(c.total) + " / 45");
    }
}

}  // namespace
}  // namespace pf::test
