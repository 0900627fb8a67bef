// The car choice: which car it opens on, stepping and wrapping, choosing a free or a locked car by each
// way, the unlock progress line, touch drags, and the thumbnail size at every screen width.
#include "game/screens/car_select.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ui/label.h"
#include "game/screens/car_thumbs.h"
#include "menu_fixture.h"

namespace pf {
namespace {

using test::MenuRun;

// This and TRACTOR are positions in CARS, so reordering that table means changing them too.
constexpr int MONSTER = 4;  // locked until three wins
constexpr int TRACTOR = 7;  // locked until three different tables are won

// Opens the car choice on a given car. The selection has to be in the setup before open, because
// the screen takes its starting car from there.
struct CarRun : MenuRun {
    explicit CarRun(int selected = 0) {
        game->setup().selected_car = selected;
        open("car_select");
    }
    CarSelect* cars() { return screen<CarSelect>(); }
    // Gives the index of the framed thumbnail, or -2 when none or several are framed. Comparing it
    // with a car index therefore also proves that exactly one frame is shown.
    int framed() {
        int found = -1, count = 0;
        for (CarThumb* t : cars()->thumbs())
            if (t->framed()) {
                found = t->index();
                ++count;
            }
        return count == 1 ? found : -2;
    }
};

// A locked car and an index outside the list, negative included, all fall back to car 0. The
// index, the frame and the name are checked together because they must agree from the first
// moment.
TEST(CarSelectTest, OpensOnTheChosenCarUnlessItIsLocked) {
    struct Case {
        const char* name;
        int selected;
        int shown;
    };
    const Case cases[] = {
        {"a free car", 2, 2}, {"a locked car", MONSTER, 0}, {"out of the list", 42, 0}, {"negative", -1, 0}};
    for (const Case& c : cases) {
        CarRun r(c.selected);
        ASSERT_NE(r.cars(), nullptr) << c.name;
        EXPECT_EQ(r.cars()->index(), c.shown) << c.name;
        EXPECT_EQ(r.framed(), c.shown) << c.name;
        EXPECT_EQ(r.cars()->name_label()->text(), std::string(CARS[size_t(c.shown)].name)) << c.name;
    }
}

// With ten cars the path is 0, 9, 0, 9, 0, 1: buttons and keys both wrap at either end.
TEST(CarSelectTest, StepsWrapAndTheFrameFollows) {
    CarRun r;
    r.press(r.cars()->prev_button());
    EXPECT_EQ(r.cars()->index(), 9);
    EXPECT_EQ(r.framed(), 9);
    r.press(r.cars()->next_button());
    EXPECT_EQ(r.cars()->index(), 0);
    r.key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(r.cars()->index(), 9);
    r.key(SDL_SCANCODE_RIGHT);
    r.key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(r.cars()->index(), 1);
    EXPECT_EQ(r.framed(), 1);
    EXPECT_EQ(r.fake->clicks, 5) << "each arrow press and key clicks once";
    EXPECT_EQ(r.cars()->type_label()->text(), "PICK-UP");
}

// Button, accept key and thumbnail must end in the same refusal: a shake, one short vibration, the
// same screen and an unchanged selection.
TEST(CarSelectTest, ALockedCarShakesVibratesAndStaysByEveryWayOfChoosing) {
    enum Way { Button, Accept, Thumb };
    for (Way way : {Button, Accept, Thumb}) {
        // A fresh run for each way, so the list of vibrations holds just the one from this
        // refusal.
        CarRun r;
        r.cars()->show_car(MONSTER);
        ASSERT_TRUE(r.cars()->shown_locked());
        // A locked car can be looked at; its choose button is dimmed, and the lock row shows
        // instead of the special label.
        EXPECT_FLOAT_EQ(r.cars()->choose_button()->modulate.a, CarSelect::LOCKED_ALPHA);
        EXPECT_FALSE(r.cars()->special_label()->visible);
        EXPECT_TRUE(r.cars()->lock_row()->visible);
        if (way == Button) r.press(r.cars()->choose_button());
        if (way == Accept) r.key(SDL_SCANCODE_RETURN);
        if (way == Thumb) {
            // The locked car is already on show, so this click counts as the choosing one and not
            // as a first look.
            r.cars()->thumb_clicked(MONSTER);
            r.run.step(1);
        }
        EXPECT_TRUE(r.cars()->shaking()) << way;
        EXPECT_EQ(r.fake->handheld, std::vector<int>{CarSelect::LOCKED_BUZZ_MS}) << way;
        EXPECT_EQ(r.current_name(), "CarSelect") << way;
        EXPECT_EQ(r.game->setup().selected_car, 0) << way;
        r.run.step_seconds(0.5);
        EXPECT_FALSE(r.cars()->shaking()) << way;
    }
}

// A second refusal while the panel is off its place must not take that displaced offset for the
// resting one, or the panel would end up shifted after the shake.
TEST(CarSelectTest, ARefusalDuringTheShakeEndsWithThePanelInItsPlace) {
    CarRun r;
    r.cars()->show_car(MONSTER);
    const float left = r.cars()->panel()->offset[eng::ui::SIDE_LEFT];
    r.cars()->choose();
    r.run.step(4);
    EXPECT_NE(r.cars()->panel()->offset[eng::ui::SIDE_LEFT], left) << "mid-swing";
    r.cars()->choose();
    r.run.step_seconds(0.5);
    EXPECT_FALSE(r.cars()->shaking());
    EXPECT_FLOAT_EQ(r.cars()->panel()->offset[eng::ui::SIDE_LEFT], left);
    // The second refusal vibrates again although the first shake was still running.
    EXPECT_EQ(r.fake->handheld.size(), 2u);
}

// A click on a car that isn't shown brings it up and stays on the screen; a click on the shown car
// works like the choose button. The full alpha in between confirms that car 3 is free.
TEST(CarSelectTest, FirstThumbnailClickShowsTheSecondChooses) {
    CarRun r;
    r.cars()->thumb_clicked(3);
    r.run.step(1);
    EXPECT_EQ(r.cars()->index(), 3);
    EXPECT_EQ(r.current_name(), "CarSelect");
    EXPECT_FLOAT_EQ(r.cars()->choose_button()->modulate.a, 1.0f);
    r.cars()->thumb_clicked(3);
    r.run.step(2);
    EXPECT_EQ(r.current_name(), "table_select");
    EXPECT_EQ(r.game->setup().selected_car, 3);
}

// Sends the press and release through the input server instead of calling thumb_clicked, which
// shows that no other control over the strip takes the click.
TEST(CarSelectTest, AMouseClickOnAThumbnailReachesIt) {
    CarRun r;
    CarThumb* thumb = r.cars()->thumbs()[2];
    const eng::ui::Rect2 at = thumb->global_rect();
    const eng::Vec2 mid = at.position + at.size * 0.5f;
    auto& input = eng::InputServer::of(r.run.tree);
    input.parse_input_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, mid));
    r.run.step(1);
    input.parse_input_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, false, mid));
    r.run.step(1);
    EXPECT_EQ(r.cars()->index(), 2) << at.position.x << "," << at.position.y << " " << at.size.x;
    EXPECT_EQ(r.current_name(), "CarSelect");
}

// Each goal has its own count. In the second row four table entries, one of them a duplicate,
// leave the wins at 2/3; in the third, nine wins leave the two tables at 2/3.
TEST(CarSelectTest, UnlockProgressLine) {
    struct Case {
        const char* name;
        int car;
        int64_t wins;
        std::vector<std::string> tables_won;
        const char* line;
    };
    const Case cases[] = {
        {"one win", MONSTER, 1, {}, "Win 3 wedstrijden (1/3)"},
        {"never above the goal",
         MONSTER,
         2,
         {"kitchen", "kitchen", "desk", "pool"},
         "Win 3 wedstrijden (2/3)"},
        {"tables counted, not wins", TRACTOR, 9, {"kitchen", "desk"}, "Win op 3 verschillende tafels (2/3)"},
    };
    for (const Case& c : cases) {
        CarRun r;
        // The record is filled before show_car, since the label is read straight after it with no
        // step in between.
        r.game->record().stats["wins"] = c.wins;
        r.game->record().tables_won = c.tables_won;
        r.cars()->show_car(c.car);
        ASSERT_TRUE(r.cars()->shown_locked()) << c.name;
        EXPECT_EQ(r.cars()->lock_label()->text(), std::string("VERGRENDELD\n") + c.line) << c.name;
    }
    // The count shown is held between 0 and the goal, so 5 of 3 reads 3/3 and -2 reads 0/3.
    EXPECT_EQ(CarSelect::lock_text("X", {5, 3}), "X (3/3)");
    EXPECT_EQ(CarSelect::lock_text("X", {-2, 3}), "X (0/3)");
}

TEST(CarSelectTest, ADragTurnsTheCarButNeverClicksOrSteps) {
    CarRun r;
    const double before = r.cars()->pivot_turn();
    // The event carries a position and a movement of 50 to the right; it is the movement that
    // turns the car.
    eng::InputServer::of(r.run.tree).parse_input_event(eng::InputEvent::touch_drag(0, {300, 420}, {50, 0}));
    r.run.step(1);
    EXPECT_EQ(r.cars()->index(), 0);
    EXPECT_EQ(r.fake->clicks, 0);
    EXPECT_GT(r.cars()->pivot_turn() - before, 0.15) << "the flick adds to the turn";
    r.run.step(60);
    // Compares the size of the spin, since its sign depends on the direction of the drag.
    EXPECT_LT(std::abs(r.cars()->drag_spin()), 0.001) << "and fades";
}

// The choice lives in the setup and goes on to the next screen, but neither save may write it.
// Both are called first, then each file in the save directory is searched for the word.
TEST(CarSelectTest, TheChosenCarIsNotStored) {
    CarRun r;
    r.cars()->show_car(2);
    r.key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(r.game->setup().selected_car, 2);
    EXPECT_EQ(r.current_name(), "table_select");
    r.game->save_progress();
    r.game->save_settings();
    for (const auto& f : std::filesystem::directory_iterator(r.fake->dir)) {
        std::ifstream in(f.path());
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str().find("selected"), std::string::npos) << f.path();
    }
}

TEST(CarSelectTest, BackLeadsToTheModeChoice) {
    CarRun r;
    r.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(r.current_name(), "ModeSelect");
}

// Widths are held between THUMB_MIN_WIDTH and 172. A count of 0 must not lead to a division by
// zero and gives the upper limit.
TEST(CarThumbTest, SizeStaysLegibleAndNeverEmpty) {
    struct Case {
        const char* name;
        float width;
        int count;
        float expect_w;
    };
    const Case cases[] = {
        {"the 1280 canvas", 1280, 10, 106},
        {"a phone's wide canvas", 1558, 10, 134},
        {"a very wide screen", 4000, 10, 172},
        {"narrower than the strip", 500, 10, THUMB_MIN_WIDTH},
        {"no cars", 1280, 0, 172},
    };
    for (const Case& c : cases) {
        const eng::Vec2 s = thumb_size(c.width, c.count);
        EXPECT_FLOAT_EQ(s.x, c.expect_w) << c.name;
        EXPECT_GT(s.y, 0.0f) << c.name;
        // The height follows the width at 140 to 172; the tolerance leaves room for rounding.
        EXPECT_NEAR(s.y / s.x, 140.0f / 172.0f, 0.01f) << c.name;
    }
}

TEST(CarThumbTest, TheStripNeverCoversTheButtons) {
    CarRun r;
    const eng::ui::Rect2 back = r.cars()->back_button()->global_rect();
    const eng::ui::Rect2 pick = r.cars()->choose_button()->global_rect();
    for (CarThumb* t : r.cars()->thumbs()) {
        const eng::ui::Rect2 g = t->global_rect();
        // Y grows downwards, so the smaller y belongs to the higher button, and each thumbnail's
        // lower edge must stay above it.
        EXPECT_LE(g.position.y + g.size.y, std::min(back.position.y, pick.position.y)) << t->index();
        EXPECT_GE(g.size.x, THUMB_MIN_WIDTH);
        EXPECT_GE(g.position.x, 0.0f);
        EXPECT_LE(g.position.x + g.size.x, 1280.0f);
    }
}

}  // namespace
}  // namespace pf
