// The challenge result screen: what a result shows, how the earned stars light, where the focus starts and
// where each way on leads.
#include <gtest/gtest.h>

#include "challenge_screens_fixture.h"
#include "engine/ui/label.h"
#include "game/progress/challenge_result_screen.h"
#include "game/progress/challenges_menu.h"

namespace pf::test {
namespace {

// Rows in the form the result uses for both its goal and its star conditions: a text and whether
// it was met.
eng::Array list(std::initializer_list<std::pair<const char*, bool>> rows) {
    eng::Array out;
    for (auto [text, ok] : rows) out.push_back(eng::Dictionary{{"text", text}, {"ok", ok}});
    return out;
}

// A complete result that the tests adapt field by field. The condition rows are fixed and don't
// follow the number of stars; they agree with it only for 2, where the goal and the first
// condition are met.
eng::Dictionary success(const std::string& id, int stars) {
    return eng::Dictionary{
        {"id", id},
        {"success", true},
        {"stars", stars},
        {"best", stars},
        {"goal", list({{"Win de ronde", true}})},
        {"star_conds", list({{"Binnen 40 seconden", true}, {"Duw 2 auto's plofrand", false}})},
        {"reason", ""},
        {"time", 12.34},
        {"rewards", eng::Array{}},
        {"new_group", false}};
}

// Reads the mark the screen leaves on a star once it is lit, so nothing has to be drawn to check
// it.
bool filled(const eng::ui::Control* star) {
    return star->get_meta("filled").truthy();
}

TEST(ChallengeResult, ASuccessLightsItsStarsOneByOneAndFocusesTheNext) {
    ChallengeScreens w;
    // The result has to be in the match before the screen opens, as the labels and buttons are
    // checked straight after opening.
    w.game->match().challenge_result = success("eerste_rit", 2);
    auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->head()->text(), "GEHAALD!");
    EXPECT_EQ(r->title()->text(), "EERSTE RIT");
    EXPECT_EQ(r->reason(), nullptr);
    // The time 12.34 is shown with one decimal. The total stays at 0 because nothing was put in
    // the record; the stars of the result itself are not added to it.
    EXPECT_EQ(r->info()->text(), "TIJD: 12.3 s   ·   BESTE: 2 / 3 STERREN   ·   TOTAAL: 0 STERREN");
    // The goal comes first, followed by the two star conditions, so index 1 is the first condition
    // with its "Bonusster: " prefix.
    ASSERT_EQ(r->check_texts().size(), 3u);
    EXPECT_EQ(r->check_texts()[1]->text(), "Bonusster: Binnen 40 seconden");
    EXPECT_EQ(r->check_oks(), (std::vector<bool>{true, true, false}));
    ASSERT_NE(r->next_button(), nullptr);
    EXPECT_EQ(w.focus(), r->next_button());

    struct Moment {
        double at;
        std::vector<bool> lit;
        int sounds;
    };
    // Opening the screen has already run two steps of 1/60 s. Starting from there makes each
    // moment count from the opening: the first stretch is 0.30 - 0.033 = 0.267 s.
    double now = 2.0 / 60.0;
    // The first star lights between 0.30 and 0.40 and the second between 0.65 and 0.75, each with
    // one sound. The moment at 2.00 shows that the unearned third star stays dark and silent.
    for (Moment m : {Moment{0.30, {false, false, false}, 0}, Moment{0.40, {true, false, false}, 1},
                     Moment{0.65, {true, false, false}, 1}, Moment{0.75, {true, true, false}, 2},
                     Moment{2.00, {true, true, false}, 2}}) {
        w.run.step_seconds(m.at - now);
        now = m.at;
        std::vector<bool> lit;
        for (auto* s : r->stars()) lit.push_back(filled(s));
        EXPECT_EQ(lit, m.lit) << m.at;
        EXPECT_EQ(w.count("powerup"), m.sounds) << m.at;
    }
    EXPECT_FLOAT_EQ(r->stars()[1]->scale.x, 1.0f) << "grown back to full size";
}

TEST(ChallengeResult, AFailureShowsItsReasonInCapitalsAndFocusesAgain) {
    ChallengeScreens w;
    eng::Dictionary res = success("snelle_tijd", 0);
    res.set("success", false);
    res.set("reason", "De tijd is om");
    res.set("star_conds", list({{"Binnen 18 seconden", false}, {"Duw 2 auto's plofrand", false}}));
    w.game->match().challenge_result = res;
    auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
    EXPECT_EQ(r->head()->text(), "MISLUKT!");
    ASSERT_NE(r->reason(), nullptr);
    EXPECT_EQ(r->reason()->text(), "DE TIJD IS OM");
    EXPECT_EQ(w.focus(), r->retry_button());
    // Well past the moments at which earned stars light, so the dark stars and the silence are not
    // just a matter of looking too early.
    w.run.step_seconds(2.0);
    for (auto* s : r->stars()) EXPECT_FALSE(filled(s));
    EXPECT_EQ(w.count("powerup"), 0);
}

TEST(ChallengeResult, TheNextChallengeOnlyWhenThereIsAnOpenOne) {
    // For een_tegen_een the next challenge opens at a total of 5, hence the pair 4 and 5. For
    // feestbeest even 45 stars give no next one, and an id that doesn't exist has none either.
    struct Case {
        const char* id;
        int total;
        bool next;
    };
    for (Case c : {Case{"feestbeest", 45, false}, Case{"een_tegen_een", 4, false},
                   Case{"een_tegen_een", 5, true}, Case{"bestaat_niet", 0, false}}) {
        // A new game for each case, so that neither the record nor the focus carries over. The
        // total is set before opening, because the button's presence depends on it.
        ChallengeScreens w;
        w.set_total(c.total);
        w.game->match().challenge_result = success(c.id, 1);
        auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
        EXPECT_EQ(r->next_button() != nullptr, c.next) << c.id << " at " << c.total;
        if (!c.next) {
            // Even after a success the focus goes to the retry button when there is no next
            // challenge, so a controller always has a button to press.
            EXPECT_EQ(w.focus(), r->retry_button()) << c.id;
        }
    }
}

TEST(ChallengeResult, RewardsAndNewChallengesAreAnnounced) {
    ChallengeScreens w;
    eng::Dictionary res = success("zonder_turbo", 2);
    res.set("rewards", eng::Array{"GOUDLAK"});
    res.set("new_group", true);
    w.game->match().challenge_result = res;
    auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
    // The reward and the new group give one notice each, with the reward first.
    ASSERT_EQ(r->notices().size(), 2u);
    EXPECT_EQ(r->notices()[0]->text(), "NIEUW IN DE GARAGE: GOUDLAK!");
    EXPECT_EQ(r->notices()[1]->text(), "NIEUWE UITDAGINGEN VRIJGESPEELD!");
}

TEST(ChallengeResult, AnEmptyOrUnknownResultReadsAsDefaults) {
    ChallengeScreens w;
    // With no challenge set and an unknown id in the result, the screen falls back on eerste_rit.
    // Fields that are missing read as a failure with no time and no stars.
    w.game->setup().challenge_id = "";
    w.game->match().challenge_result = eng::Dictionary{{"id", "bestaat_niet"}};
    auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
    EXPECT_EQ(r->title()->text(), "EERSTE RIT");
    EXPECT_EQ(r->head()->text(), "MISLUKT!");
    // A failure makes the reason label even when there is no reason to give; only a success leaves
    // it null.
    EXPECT_EQ(r->reason()->text(), "");
    EXPECT_TRUE(r->check_texts().empty());
    EXPECT_EQ(r->info()->text(), "TIJD: 0.0 s   ·   BESTE: 0 / 3 STERREN   ·   TOTAAL: 0 STERREN");
    r->retry();
    w.run.step(2);
    EXPECT_EQ(w.screen(), Arena::SCREEN);
    // Retry stores the id the screen fell back on. The unknown id from the result must not end up
    // in the setup, where the match would start with it.
    EXPECT_EQ(w.game->setup().challenge_id, "eerste_rit");
    EXPECT_EQ(w.game->setup().mode, "challenge");

    // Without any result the id is the challenge being played.
    ChallengeScreens v;
    v.game->setup().challenge_id = "overleven";
    v.set_total(5);
    auto* s = v.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
    EXPECT_EQ(s->title()->text(), "OVERLEVEN");
    EXPECT_EQ(s->shown_id(), "overleven");
}

TEST(ChallengeResult, WaysOn) {
    {
        ChallengeScreens w;
        w.game->match().challenge_result = success("eerste_rit", 2);
        w.game->setup().challenge_id = "eerste_rit";
        auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
        r->next_button()->pressed.emit();
        w.run.step(2);
        EXPECT_EQ(w.screen(), ChallengesMenu::SCREEN);
        // The button moves the setup on to the next challenge before the menu opens, and the menu
        // takes its starting index from there. Indexes count from 0, so 1 is the second challenge.
        EXPECT_EQ(w.game->setup().challenge_id, "zonder_turbo");
        EXPECT_EQ(w.current<ChallengesMenu>()->_index, 1) << "the menu opens on the next challenge";
    }
    {
        ChallengeScreens w;
        w.game->match().challenge_result = success("drie_in_een", 2);
        w.game->setup().challenge_id = "drie_in_een";
        w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
        // Only the difference counts, whatever clicks were played while the screen opened.
        const int clicks = w.platform->clicks;
        w.cancel();
        w.run.step(2);
        EXPECT_EQ(w.platform->clicks, clicks + 1);
        EXPECT_EQ(w.screen(), ChallengesMenu::SCREEN);
        EXPECT_EQ(w.current<ChallengesMenu>()->_index, 2) << "back on the challenge just played";
    }
    {
        ChallengeScreens w;
        // Set before the screen opens, to show that a retry keeps the car already chosen: index 1
        // has to come back as "pickup".
        w.game->setup().selected_car = 1;  // the car of the attempt
        w.game->match().challenge_result = success("drie_in_een", 2);
        auto* r = w.open<ChallengeResultScreen>(ChallengeResultScreen::SCREEN);
        r->retry_button()->pressed.emit();
        w.run.step(2);
        EXPECT_EQ(w.screen(), Arena::SCREEN);
        EXPECT_EQ(w.game->setup().player_car_id(), "pickup");
        EXPECT_EQ(w.game->setup().challenge_id, "drie_in_een");
    }
}

}  // namespace
}  // namespace pf::test
