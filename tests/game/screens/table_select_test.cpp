// The table choice: stepping and wrapping, touch drags, card clicks, the table size and its file, where
// start and back lead, and the row staying centred when the screen changes size.
#include "game/screens/table_select.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/sub_viewport.h"
#include "game/core/catalog.h"
#include "game/screens/table_card.h"
#include "screens_fixture.h"

namespace pf::test {
namespace {

// Drives the table choice with keys, buttons, mouse and touch, and checks the row of cards, the
// saved size and the screens it leads to. Tests set the starting state in the game first, then
// call open, and mostly call settle before they read positions, because the row slides to its
// target over several frames. Events go through feed, which runs a frame after each one. Choices
// end up in the game's setup and settings, and settings_text shows what has reached the disk.
struct TableTest : ::testing::Test {
    ScreensWorld w;
    TableSelect* open() {
        w.go(TableSelect::SCREEN);
        return w.current<TableSelect>();
    }
    // Runs 0.4 seconds of game time, enough for the row to reach its target.
    void settle() { w.run.step_seconds(0.4); }
    void feed(const eng::InputEvent& ev) {
        eng::InputServer::of(w.run.tree).parse_input_event(ev);
        w.run.step(1);
    }
    // The finger stays reported at the same point; what counts is dx, the movement since the last
    // event. Several calls in a row make up one drag until lift is called.
    void drag(float dx) {
        feed(eng::InputEvent::touch_drag(0, eng::Vec2(640.0f, 400.0f), eng::Vec2(dx, 0.0f)));
    }
    void lift() { feed(eng::InputEvent::touch(0, false, eng::Vec2(640.0f, 400.0f))); }
    // Reads the file itself and not the settings in memory, so a change that was never written is
    // noticed. A file that can't be opened gives an empty string.
    std::string settings_text() {
        std::ifstream in(w.platform->dir / Game::SETTINGS_FILE);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TableTest, OpensOnTheChosenTableAndSlidesInFromTheLeft) {
    w.game->setup().selected_table = 3;
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "TableSelect");
    EXPECT_EQ(t->index(), 3);
    EXPECT_EQ(t->cards().size(), TABLES.size());
    EXPECT_TRUE(t->sliding());
    EXPECT_GT(t->row_x(), t->row_target());
    settle();
    EXPECT_FLOAT_EQ(t->row_x(), t->row_target());
    EXPECT_EQ(t->name_plate()->text(), "PICKNICKTAFEL");
    EXPECT_TRUE(t->cards()[3]->selected());
    EXPECT_FLOAT_EQ(t->cards()[3]->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(t->cards()[2]->scale.x, TableSelect::OTHER_SCALE);
    // The pointer's tip is over the middle of the chosen card, bobbing about 95 above its top.
    const eng::Vec2 p = t->pointer()->position();
    // Cards are 520 wide with 56 between them, so the middle of card 3 lies 3 * 576 + 260 = 1988
    // to the right of the row's start. The pointer's tip is 55 to the right of its own position.
    EXPECT_NEAR(p.x + 55.0f, t->row_x() + 3 * (520.0f + 56.0f) + 260.0f, 0.5f);
    // The bobbing moves the pointer up and down around its resting height, so the tolerance is the
    // full swing plus half a pixel.
    EXPECT_NEAR(p.y, TableSelect::CARD_TOP - TableSelect::POINTER_ABOVE, TableSelect::POINTER_BOB + 0.5f);
    EXPECT_EQ(w.focus(), nullptr);
    // Nine furnished tables are drawn once each, never again every frame.
    for (TableCard* card : t->cards()) EXPECT_EQ(card->view()->view().update, eng::ViewportUpdate::Once);
}

TEST_F(TableTest, StepsWrapAroundTheCatalogue) {
    // Index 8 is the last of the nine tables, so one step to the right must land on 0.
    w.game->setup().selected_table = 8;
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    settle();
    EXPECT_EQ(t->name_plate()->text(), "DRAAITAFEL");
    const int clicks = w.platform->clicks;
    w.press("ui_right");
    EXPECT_EQ(t->index(), 0);
    EXPECT_EQ(t->name_plate()->text(), "KEUKENTAFEL");
    // One step gives one click sound, also when it wraps.
    EXPECT_EQ(w.platform->clicks, clicks + 1);
    EXPECT_TRUE(t->sliding());
    settle();
    EXPECT_FLOAT_EQ(t->row_x(), t->row_target());
    w.press("ui_left");
    EXPECT_EQ(t->index(), 8);
    t->button("NameNext")->pressed.emit();
    EXPECT_EQ(t->index(), 0);
    t->button("NamePrev")->pressed.emit();
    EXPECT_EQ(t->index(), 8);
}

TEST_F(TableTest, TouchDragStepsPast140AndLiftingForgets) {
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    settle();
    // A drag of 100 stays below the threshold of 140. The next 50 bring the sum to 150, which
    // steps once and sets the sum back to zero instead of keeping the surplus of 10.
    drag(-100.0f);
    EXPECT_EQ(t->index(), 0);
    drag(-50.0f);
    EXPECT_EQ(t->index(), 1);  // to the left: the next table
    EXPECT_FLOAT_EQ(t->drag_accumulated(), 0.0f);
    drag(100.0f);
    lift();
    EXPECT_FLOAT_EQ(t->drag_accumulated(), 0.0f);
    // Had the 100 from before the lift been kept, this drag would make 200 and step. It counts as
    // 100, and the 60 that follow bring it to 160.
    drag(100.0f);
    EXPECT_EQ(t->index(), 1);
    drag(60.0f);
    EXPECT_EQ(t->index(), 0);  // to the right: the previous table
}

TEST_F(TableTest, SizeWrapsAndIsSavedAtEveryChangeAlsoWhenGoingBack) {
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size_label()->text(), "TAFELGROOTTE: 1x");
    // Down lowers the size index, so from 0 it wraps to 2. Up raises it, and from 2 it wraps back
    // to 0.
    w.press("ui_down");
    EXPECT_EQ(w.game->settings().table_size_idx, 2);
    EXPECT_EQ(t->size_label()->text(), "TAFELGROOTTE: 1,5x");
    // The file is read while the screen is still open, so the change was written at once and not
    // on leaving.
    EXPECT_NE(settings_text().find("table_size=2"), std::string::npos) << settings_text();
    w.press("ui_up");
    EXPECT_EQ(w.game->settings().table_size_idx, 0);
    const int clicks = w.platform->clicks;
    t->button("SizeNext")->pressed.emit();
    EXPECT_EQ(t->size_label()->text(), "TAFELGROOTTE: 1,25x");
    EXPECT_EQ(w.platform->clicks, clicks + 1);  // one click, not the button's and the change's
    w.press("ui_cancel");
    w.run.step(2);
    EXPECT_EQ(w.screen(), "car_select");
    EXPECT_NE(settings_text().find("table_size=1"), std::string::npos) << settings_text();
}

TEST_F(TableTest, ClickOnTheChosenCardStartsAndOnAnotherSelects) {
    w.game->set_quick_game();
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    settle();
    const eng::ui::Rect2 next = t->cards()[1]->global_rect();
    // Pressing and releasing on a neighbouring card selects it and must not start the match as
    // well.
    feed(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, next.position + next.size / 2.0f));
    feed(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, false, next.position + next.size / 2.0f));
    EXPECT_EQ(t->index(), 1);
    EXPECT_EQ(w.screen(), TableSelect::SCREEN);
    settle();
    // The row has moved to centre the new card, so its rectangle must be read again. The old one
    // would point at another place.
    const eng::ui::Rect2 chosen = t->cards()[1]->global_rect();
    // With a real mouse the press alone starts the match; no release is sent.
    feed(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, chosen.position + chosen.size / 2.0f));
    w.run.step(2);
    EXPECT_EQ(w.screen(), Arena::SCREEN);
    EXPECT_EQ(w.game->setup().selected_table, 1);
}

// A finger on the chosen card starts the match when it lifts without dragging; a drag that began on the
// card only moves the row.
TEST_F(TableTest, AFingerOnTheChosenCardStartsOnlyWhenItDidNotDrag) {
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    settle();
    const eng::ui::Rect2 chosen = t->cards()[0]->global_rect();
    const eng::Vec2 at = chosen.position + chosen.size / 2.0f;
    auto finger = [&](bool down) {
        eng::InputEvent ev = eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, down, at);
        // The mark tells the card that this mouse event comes from a finger. That makes it wait
        // for the lift, where a plain mouse press would start at once.
        ev.mark(eng::MARK_EMULATED_FROM_TOUCH);
        feed(ev);
    };
    finger(true);
    EXPECT_EQ(w.screen(), TableSelect::SCREEN);
    // The drag passes 140, so it also steps to table 1. The lift after it must not count as a tap.
    drag(-150.0f);
    finger(false);
    w.run.step(2);
    EXPECT_EQ(w.screen(), TableSelect::SCREEN);
    EXPECT_EQ(t->index(), 1);
    settle();
    const eng::ui::Rect2 next = t->cards()[1]->global_rect();
    const eng::Vec2 tap = next.position + next.size / 2.0f;
    for (bool down : {true, false}) {
        eng::InputEvent ev = eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, down, tap);
        ev.mark(eng::MARK_EMULATED_FROM_TOUCH);
        feed(ev);
    }
    w.run.step(2);
    EXPECT_EQ(w.screen(), Arena::SCREEN);
    EXPECT_EQ(w.game->setup().selected_table, 1);
}

TEST_F(TableTest, BackLeadsToTheLobbyInMultiplayerAndElseToTheCarChoice) {
    for (const char* mode : {"quick", "multi"}) {
        // Each mode gets a fresh world, so the screen reached in the first round has no influence
        // on the second.
        ScreensWorld world;
        world.game->setup().mode = mode;
        world.go(TableSelect::SCREEN);
        auto* t = world.current<TableSelect>();
        ASSERT_NE(t, nullptr);
        world.click(*t->back_button());
        EXPECT_EQ(world.screen(), std::string(mode) == "multi" ? "lobby" : "car_select") << mode;
    }
}

TEST_F(TableTest, StartResetsTheMatchEvenOnTheSameTable) {
    w.game->set_quick_game();
    w.game->setup().selected_table = 2;
    // The match is filled first, so that match_cars has a first car to give a score. The lines
    // below then leave traces of a match under way: round 3, two wins and a winner.
    w.game->reset_match();
    w.game->match().round_number = 3;
    w.game->match().scores[w.game->match().match_cars[0]] = 2;
    w.game->match().match_winner = "rally";
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    w.click(*t->start_button());
    EXPECT_EQ(w.screen(), Arena::SCREEN);
    EXPECT_EQ(w.game->setup().selected_table, 2);
    EXPECT_EQ(w.game->match().round_number, 1);
    EXPECT_TRUE(w.game->match().match_winner.empty());
    for (const auto& [id, wins] : w.game->match().scores) EXPECT_EQ(wins, 0) << id;
}

TEST_F(TableTest, ResizeKeepsTheChosenCardCentred) {
    w.game->setup().selected_table = 5;
    TableSelect* t = open();
    ASSERT_NE(t, nullptr);
    settle();
    // The canvas becomes 1558 wide, which puts its middle, and so the middle of the card, at 779.
    w.run.tree.ext<eng::ui::UiRoot>().viewport_size = eng::Vec2(1558.0f, 720.0f);
    w.run.step(1);
    settle();
    const eng::ui::Rect2 card = t->cards()[5]->global_rect();
    EXPECT_NEAR(card.position.x + card.size.x / 2.0f, 779.0f, 0.5f);
}

TEST(TableChoiceAcrossRuns, TheSizeIsKeptAndTheTableIsNot) {
    // Declared outside the block because the folder's path must outlive the first world.
    std::filesystem::path dir;
    {
        ScreensWorld w;
        w.go(TableSelect::SCREEN);
        auto* t = w.current<TableSelect>();
        ASSERT_NE(t, nullptr);
        // One step up takes the size from index 0 to 1, and two steps to the right take the table
        // from 0 to 2.
        w.press("ui_up");
        w.press("ui_right");
        w.press("ui_right");
        w.click(*t->start_button());
        ASSERT_EQ(w.game->setup().selected_table, 2);
        // The next run reads the same folder.
        dir = w.platform->dir.parent_path() / "pf_screens_across_runs";
        // Leftovers of an earlier test run would otherwise mix with the files copied here.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(w.platform->dir, dir, std::filesystem::copy_options::recursive);
    }
    ScreensWorld w;
    // The second world already has a folder of its own, so files that exist there must be
    // overwritten.
    std::filesystem::copy(
        dir, w.platform->dir,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
    // This game was made before the files were copied in, so it has to load them again.
    w.game->load_settings();
    w.game->load_progress();
    w.go(TableSelect::SCREEN);
    auto* t = w.current<TableSelect>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->index(), 0);
    EXPECT_EQ(w.game->settings().table_size_idx, 1);
    EXPECT_EQ(t->size_label()->text(), "TAFELGROOTTE: 1,25x");
}

}  // namespace
}  // namespace pf::test

namespace pf::test {
namespace {

// Two rectangles are apart when a gap separates them along at least one axis. Touching edges count
// as apart: one that ends at x = 100 and one that starts there do not overlap.
bool apart(const eng::ui::Rect2& a, const eng::ui::Rect2& b) {
    return a.position.x + a.size.x <= b.position.x || b.position.x + b.size.x <= a.position.x ||
           a.position.y + a.size.y <= b.position.y || b.position.y + b.size.y <= a.position.y;
}

// The arrows and the name plate sit between the corner buttons: on the 1280 x 720 canvas, whichever table
// is named, no arrow is covered by "TERUG" or "START".
TEST_F(TableTest, TheNameRowStaysClearOfTheCornerButtons) {
    {
        for (int table = 0; table < int(TABLES.size()); ++table) {
            w.game->setup().selected_table = table;
            TableSelect* t = open();
            ASSERT_NE(t, nullptr);
            settle();
            // The plate's text differs per table, so further layout passes run before the
            // rectangles are compared.
            for (int i = 0; i < 4; ++i) w.run.tree.ext<eng::ui::UiRoot>().layout();
            for (const char* corner : {"Back", "Start"})
                for (const char* arrow : {"NamePrev", "NameNext", "SizePrev", "SizeNext"}) {
                    auto* a = dynamic_cast<eng::ui::Control*>(t->find_child(arrow));
                    auto* c = dynamic_cast<eng::ui::Control*>(t->find_child(corner));
                    // Stops the test on a missing node, since both pointers are dereferenced next.
                    ASSERT_TRUE(a && c) << arrow << " " << corner;
                    EXPECT_TRUE(apart(a->global_rect(), c->global_rect()))
                        << "table " << table << ": " << arrow << " under " << corner;
                }
        }
    }
}

}  // namespace
}  // namespace pf::test
