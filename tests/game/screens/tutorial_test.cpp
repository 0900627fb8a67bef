// The tutorial's pages and keys, how it finishes and where it goes, and the push of its first picture.
#include "game/screens/tutorial.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/ui/label.h"
#include "game/screens/tutorial_pages.h"
#include "game/screens/tutorial_picture.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using test::MenuRun;

// Opens the tutorial in a menu run and counts the key presses it passes on. The screen to return
// to is written into the progress before the tutorial opens, so each test can choose where
// finishing leads. Keys and buttons then drive the pages, and the tests read the page, the texts
// and the current screen. The last test needs none of this and calls the picture's motion function
// directly.
struct TutorialRun : MenuRun {
    int unhandled = 0;
    TutorialRun(const char* from = "mode_select") {
        progress->tutorial_return = from;
        open("tutorial");
        // Sees what the tutorial leaves unhandled.
        eng::InputServer::of(run.tree).add_handler(
            current(), eng::InputStage::Late,
            [this](const eng::InputEvent& ev) {
                // Releases are not counted, so one key stroke adds at most one. Returning false
                // leaves the event to other handlers.
                if (ev.is_key() && ev.pressed) ++unhandled;
                return false;
            },
            -100);
    }
    Tutorial* tut() { return screen<Tutorial>(); }
};

TEST(TutorialTest, PagesStepForwardAndBack) {
    TutorialRun r;
    ASSERT_NE(r.tut(), nullptr);
    EXPECT_EQ(r.tut()->page(), 0);
    EXPECT_EQ(r.tut()->title()->text(), "DUW ZE PLOFRAND!");
    EXPECT_EQ(r.tut()->picture()->picture(), "goal");

    r.key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(r.tut()->page(), 0);
    EXPECT_EQ(r.unhandled, 1) << "left on the first page is left to others";
    EXPECT_EQ(r.fake->clicks, 0);

    // The right arrow, Return and the next button each go one page on, which takes the page from 0
    // to 3.
    r.key(SDL_SCANCODE_RIGHT);
    r.key(SDL_SCANCODE_RETURN);
    r.press(r.tut()->next_button());
    EXPECT_EQ(r.tut()->page(), 3);
    EXPECT_EQ(r.tut()->picture()->picture(), "power");
    r.key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(r.tut()->page(), 2);
    // Still the one press from the first page, so the keys that turned a page were consumed.
    EXPECT_EQ(r.unhandled, 1);
    EXPECT_EQ(r.tut()->next_button()->text(), "      VOLGENDE");
    r.tut()->show_page(5);
    EXPECT_EQ(r.tut()->title()->text(), "SPELMODI");
    EXPECT_EQ(r.tut()->next_button()->text(), "      SPELEN!");
}

TEST(TutorialTest, EveryWayOfFinishingMarksItSeenAndGoesBack) {
    struct Case {
        const char* name;
        const char* from;
        int page;
        int key;  // 0: the skip button
        const char* lands;
    };
    const Case cases[] = {
        {"accept on the last page", "mode_select", 5, SDL_SCANCODE_RETURN, "ModeSelect"},
        {"right on the last page", "mode_select", 5, SDL_SCANCODE_RIGHT, "ModeSelect"},
        {"back on a middle page", "main_menu", 2, SDL_SCANCODE_ESCAPE, "MainMenu"},
        {"skip on the first page", "main_menu", 0, 0, "MainMenu"},
    };
    for (const Case& c : cases) {
        TutorialRun r(c.from);
        r.tut()->show_page(c.page);
        // No key is given for the case that uses the skip button.
        if (c.key)
            r.key(c.key);
        else
            r.press(r.tut()->skip_button());
        EXPECT_EQ(r.current_name(), c.lands) << c.name;
        EXPECT_TRUE(r.progress->tutorial_seen()) << c.name;
        // Finishing also sets the return screen back to "mode_select", even when the tutorial was
        // opened from the main menu. The next visit then doesn't inherit an old origin.
        EXPECT_EQ(r.progress->tutorial_return, "mode_select") << c.name;
    }
}

TEST(TutorialTest, TheSeenFlagIsSaved) {
    TutorialRun r;
    r.press(r.tut()->skip_button());
    // A second Progress loads from storage, so a flag that was set in memory alone would not be
    // found.
    Progress again(progress_deps(*r.game));
    again.load_data();
    EXPECT_TRUE(again.tutorial_seen());
}

TEST(TutorialTest, EveryPageHasItsOwnPicture) {
    std::set<std::string> pictures;
    for (const TutorialPage& p : TUTORIAL_STEPS) pictures.insert(p.picture);
    EXPECT_EQ(pictures, (std::set<std::string>{"goal", "touch", "pad", "power", "hazard", "modes"}));
}

TEST(TutorialPictureTest, TheBlueCarStandsLevelAndFullSizeForTheFirst45PercentOfEachPush) {
    // A push lasts 2.4 seconds, so these are the starts of the first, second and eleventh push.
    for (double cycle : {0.0, 2.4, 24.0}) {
        // The car starts to tip at 45 percent, or 1.08 seconds. The share of 0.44 checks 1.056
        // seconds, just before that.
        for (double share : {0.0, 0.2, 0.44}) {
            const PushedCar car = goal_blue_car(cycle + share * 2.4);
            EXPECT_FLOAT_EQ(car.turn, 0.0f) << cycle << " " << share;
            EXPECT_FLOAT_EQ(car.scale, 1.0f);
            EXPECT_FLOAT_EQ(car.offset.y, 0.0f);
        }
        const PushedCar tipping = goal_blue_car(cycle + 0.7 * 2.4);
        EXPECT_GT(tipping.turn, 0.0f);
        EXPECT_LT(tipping.scale, 1.0f);
        EXPECT_GT(tipping.offset.y, 0.0f);
    }
    // At exactly 2.4 the next push begins with the car level again, so the end position is read
    // just before it.
    const PushedCar end = goal_blue_car(2.4 - 1e-9);
    EXPECT_NEAR(end.turn, 1.4f, 1e-4);
    EXPECT_NEAR(end.scale, 0.7f, 1e-4);
    EXPECT_NEAR(end.offset.x, 200.0f, 1e-3);
    EXPECT_NEAR(end.offset.y, 120.0f, 1e-3);
}

}  // namespace
}  // namespace pf
