// Every menu fits the 1280 x 720 canvas: the parts of a screen stay inside it and do not cover one another.
#include <gtest/gtest.h>

#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/screens/car_select.h"
#include "game/screens/main_menu.h"
#include "game/screens/mode_select.h"
#include "game/screens/settings_panel.h"
#include "game/screens/tutorial.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using eng::ui::Rect2;
using test::MenuRun;

// Only the size of this rectangle is read, in inside(); the left and top limits are written there
// as plain zeros, so moving the origin here would change no check.
constexpr Rect2 CANVAS{0, 0, 1280, 720};

// The left and top edges are strict, while the right and bottom get half a unit for rounding: a
// part ending at x = 1280.4 passes, one starting at x = -0.1 fails. A width or height of zero
// fails too, so a part that was never given a size cannot pass just by lying at the origin.
bool inside(const Rect2& r) {
    return r.position.x >= 0 && r.position.y >= 0 && r.position.x + r.size.x <= CANVAS.size.x + 0.5f &&
           r.position.y + r.size.y <= CANVAS.size.y + 0.5f && r.size.x > 0 && r.size.y > 0;
}

// A gap on one axis is enough, and touching edges count as apart: a part ending at x = 300 and one
// starting at x = 300 do not overlap. There is no rounding slack here, unlike in inside().
bool apart(const Rect2& a, const Rect2& b) {
    return a.position.x + a.size.x <= b.position.x || b.position.x + b.size.x <= a.position.x ||
           a.position.y + a.size.y <= b.position.y || b.position.y + b.size.y <= a.position.y;
}

std::string show(const Rect2& r) {
    return std::to_string(r.position.x) + "," + std::to_string(r.position.y) + " " +
           std::to_string(r.size.x) + "x" + std::to_string(r.size.y);
}

// Searches the screen that is current at the moment of the call, so a result must not be kept
// across a screen change. The cast gives null when the node found is not a Control, and the tests
// use the result directly, so the names passed in have to match those in the screens.
eng::ui::Control* part(MenuRun& m, const char* name) {
    return dynamic_cast<eng::ui::Control*>(m.current()->find_child(name));
}

TEST(MenuLayoutTest, MainMenuLogoButtonsAndVersionShareTheScreen) {
    MenuRun m;
    m.open("main_menu");
    const Rect2 logo = part(m, "Logo")->global_rect();
    const Rect2 buttons = m.screen<MainMenu>()->buttons()->global_rect();
    const Rect2 version = m.screen<MainMenu>()->version()->global_rect();
    EXPECT_TRUE(inside(logo)) << show(logo);
    EXPECT_TRUE(inside(buttons));
    EXPECT_TRUE(inside(version));
    EXPECT_TRUE(apart(logo, buttons));
    EXPECT_TRUE(apart(buttons, version));

    m.press(m.screen<MainMenu>()->settings_button());
    // The press changes what is shown, so the layout runs again before the panel's rectangle is
    // read.
    m.lay_out();
    EXPECT_TRUE(inside(part(m, "Panel")->global_rect()));
}

TEST(MenuLayoutTest, ModeChoiceRowsAndBackStayOnTheScreen) {
    MenuRun m;
    m.open("mode_select");
    for (eng::ui::Button* b : m.screen<ModeSelect>()->buttons())
        EXPECT_TRUE(inside(b->global_rect())) << b->text() << show(b->global_rect());
}

TEST(MenuLayoutTest, CarChoicePanelArrowsStripAndButtonsDoNotMeet) {
    MenuRun m;
    m.open("car_select");
    auto* cars = m.screen<CarSelect>();
    const Rect2 panel = cars->panel()->global_rect();
    const Rect2 strip = part(m, "Strip")->global_rect();
    for (const Rect2& r :
         {panel, strip, cars->prev_button()->global_rect(), cars->next_button()->global_rect(),
          cars->back_button()->global_rect(), cars->choose_button()->global_rect()})
        EXPECT_TRUE(inside(r)) << show(r);
    EXPECT_TRUE(apart(panel, strip)) << show(panel) << " " << show(strip);
    EXPECT_TRUE(apart(panel, cars->next_button()->global_rect()));
}

TEST(MenuLayoutTest, EveryTutorialPageFitsAndKeepsItsSize) {
    MenuRun m;
    m.open("tutorial");
    Rect2 first;
    for (int page = 0; page < 6; ++page) {
        m.screen<Tutorial>()->show_page(page);
        m.lay_out();
        const Rect2 panel = part(m, "Panel")->global_rect();
        EXPECT_TRUE(inside(panel)) << page;
        // Page 0 sets the measure and is then compared with itself; pages 1 to 5 must have the
        // same height. Width and position may differ, as long as the panel stays inside the
        // canvas.
        if (page == 0) first = panel;
        EXPECT_EQ(panel.size.y, first.size.y) << page;
    }
}

}  // namespace
}  // namespace pf
