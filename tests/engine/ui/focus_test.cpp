/*
 * Moves keyboard, controller and mouse focus around a 3 x 3 grid of buttons and checks which one
 * ends up focused. The fixture builds the grid row by row, lays it out, and records each focus
 * change by control name. Tests give one button focus, change or remove others, send an input
 * event and compare names. Direction keys work from the laid-out positions, while Tab follows the
 * order in which the buttons were added.
 */
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

// A 3 x 3 grid of keys named by row and column ("K00".."K22"), 100 px apart.
class FocusGrid : public UiFixture {
  protected:
    // Indexed as [row][column]. The entries are plain pointers, so one dangles once its button is
    // removed from root.
    Button* keys[3][3] = {};
    std::vector<std::string> focus_log;

    void SetUp() override {
        UiFixture::SetUp();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                auto* b = root->add<Button>("", "K" + std::to_string(r) + std::to_string(c));
                // Each key is 80 x 60, which leaves gaps between them; "K12" covers 200..280 x
                // 100..160.
                b->offset = {c * 100.0f, r * 100.0f, c * 100.0f + 80, r * 100.0f + 60};
                keys[r][c] = b;
            }
        layout();
        // Connected after the grid is built, so the log holds only changes made by the test.
        // Losing focus altogether arrives as a null control and is logged as "none".
        ui.focus_changed.connect([this](Control* c) { focus_log.push_back(c ? c->name() : "none"); });
    }
    std::string focused() const { return ui.focus_owner() ? ui.focus_owner()->name() : "none"; }
};

struct MoveCase {
    const char* name;
    int row, col;
    int key;
    bool wrap;
    const char* expected;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusMove : public FocusGrid, public testing::WithParamInterface<MoveCase> {};

TEST_P(FocusMove, GoesToTheNearestControlInThatDirection) {
    const auto& c = GetParam();
    ui.focus_wrap = c.wrap;
    keys[c.row][c.col]->grab_focus();
    key(c.key);
    EXPECT_EQ(focused(), c.expected);
}

// Wrapping stays within the line of travel: down from K21 returns to K01, and right from K12
// returns to K10. Tab goes from the end of one row to the start of the next, K02 to K10, because
// that is the order in which the buttons were added.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusMove,
    testing::Values(MoveCase{"down", 0, 1, scancode::DOWN, true, "K11"},
                    MoveCase{"up", 2, 2, scancode::UP, true, "K12"},
                    MoveCase{"left", 1, 1, scancode::LEFT, true, "K10"},
                    MoveCase{"right", 1, 1, scancode::RIGHT, true, "K12"},
                    MoveCase{"down_wraps_to_top_of_column", 2, 1, scancode::DOWN, true, "K01"},
                    MoveCase{"right_wraps_to_start_of_row", 1, 2, scancode::RIGHT, true, "K10"},
                    MoveCase{"no_wrap_stays", 2, 1, scancode::DOWN, false, "K21"},
                    MoveCase{"tab_is_tree_order", 0, 2, scancode::TAB, true, "K10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusGrid, ControllerDpadMovesFocusToo) {
    keys[0][0]->grab_focus();
    ui.handle_event(InputEvent::joy_button(0, joy::DPAD_RIGHT, true));
    EXPECT_EQ(focused(), "K01");
}

// By position alone, down from K00 leads to K10, so reaching K22 shows that the explicit link
// wins. Once K22 is freed the link must be forgotten, or the second move would follow a dangling
// pointer; the search by position then finds K10.
TEST_F(FocusGrid, ExplicitNeighbourWinsAndIsDroppedWhenFreed) {
    keys[0][0]->set_focus_neighbor(SIDE_BOTTOM, keys[2][2]);
    keys[0][0]->grab_focus();
    key(scancode::DOWN);
    EXPECT_EQ(focused(), "K22");
    keys[0][0]->grab_focus();
    root->remove_child(keys[2][2]);
    key(scancode::DOWN);
    EXPECT_EQ(focused(), "K10");
}

// With K11 hidden and K21 disabled, column 1 is empty below K01. K10 and K12 are equally far to
// each side, and the left one wins the tie.
TEST_F(FocusGrid, SkipsHiddenDisabledAndUnfocusableControls) {
    keys[1][1]->hide();
    keys[2][1]->set_disabled(true);
    keys[0][1]->grab_focus();
    key(scancode::DOWN);
    EXPECT_EQ(focused(), "K10") << "nothing straight below can take it; the nearest below-left does";
    // Click mode takes focus from the mouse but not from direction keys, so the whole middle row
    // is now out. The search goes on to the bottom row, where K20 and K22 tie in the same way.
    keys[1][0]->focus_mode = FocusMode::Click;
    keys[1][2]->focus_mode = FocusMode::None;
    keys[0][1]->grab_focus();
    key(scancode::DOWN);
    EXPECT_EQ(focused(), "K20");
}

// The old owner hears of its loss before the new one hears of its gain. Hiding the owner clears
// focus without passing it to a neighbour, and the UI-wide log records that as "none".
TEST_F(FocusGrid, SignalsComeInOrderAndHidingTheOwnerReleasesFocus) {
    std::vector<std::string> log;
    keys[0][0]->focus_exited.connect([&] { log.push_back("K00 out"); });
    keys[0][1]->focus_entered.connect([&] { log.push_back("K01 in"); });
    keys[0][0]->grab_focus();
    keys[0][1]->grab_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"K00 out", "K01 in"}));
    EXPECT_TRUE(keys[0][1]->has_focus());
    EXPECT_FALSE(keys[0][0]->has_focus());
    keys[0][1]->hide();
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(focus_log, (std::vector<std::string>{"K00", "K01", "none"}));
}

TEST_F(FocusGrid, FreeingTheFocusedControlClearsFocus) {
    keys[1][1]->grab_focus();
    root->remove_child(keys[1][1]);
    EXPECT_EQ(ui.focus_owner(), nullptr);
    EXPECT_FALSE(key(scancode::DOWN)) << "nothing focused: the event is left for the game";
}

TEST_F(FocusGrid, HoverTakesFocusOnlyWhereTheControlAsksForIt) {
    keys[1][1]->focus_on_hover = true;
    move_to({50, 30});
    EXPECT_EQ(focused(), "none");
    move_to({150, 130});
    EXPECT_EQ(focused(), "K11");
    // The hover flag only asks for focus; focus mode None still refuses it, so K11 keeps focus
    // although the pointer is now on K12.
    keys[1][2]->focus_on_hover = true;
    keys[1][2]->focus_mode = FocusMode::None;  // a badge button: never focused, even under the mouse
    move_to({250, 130});
    EXPECT_EQ(focused(), "K11");
}

// With K00 hidden, both K01 and K10 are next to the corner. K01 is chosen because height is
// compared before the horizontal position.
TEST_F(FocusGrid, FirstFocusableIsTopMostThenLeftMost) {
    keys[0][0]->hide();
    EXPECT_EQ(ui.first_focusable(), keys[0][1]);
}

}  // namespace
}  // namespace eng::ui
