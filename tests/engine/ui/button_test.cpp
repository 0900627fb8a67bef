/*
 * Sends pointer and key events through the UI fixture and checks what buttons report and how they
 * draw. The first fixture places one button and logs its signals by name, so tests can compare
 * order as well as count. The later tests build their own controls to check which one receives an
 * event when controls overlap, nest, are transformed or are paused. Controls are placed first,
 * then layout() runs, and only then are events sent, since hits are found from the laid-out
 * rectangles.
 */
#include "engine/ui/button.h"

#include "engine/ui/color_rect.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

// Holds one button covering 100..300 x 100..150, so (150, 120) is inside it and (10, 10) or (500,
// 500) outside. Every signal but toggled adds a word to the log.
class ButtonPointer : public UiFixture {
  protected:
    Button* button = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        // Has to come first, because root is used on the next line.
        UiFixture::SetUp();
        button = root->add<Button>("GO");
        button->offset = {100, 100, 300, 150};
        button->pressed.connect([this] { log.push_back("pressed"); });
        button->button_down.connect([this] { log.push_back("down"); });
        button->button_up.connect([this] { log.push_back("up"); });
        button->mouse_entered.connect([this] { log.push_back("enter"); });
        button->mouse_exited.connect([this] { log.push_back("exit"); });
        button->focus_entered.connect([this] { log.push_back("focus_in"); });
        button->focus_exited.connect([this] { log.push_back("focus_out"); });
        layout();
    }
};

// The log fixes the full order for a mouse click: focus arrives before down, and pressed comes
// after up, on the release. There is no "focus_out" at the end because moving the pointer away
// does not touch focus.
TEST_F(ButtonPointer, ClickGoesThroughHoverDownFocusUpPressed) {
    move_to({150, 120});
    EXPECT_EQ(button->draw_state(), Button::DrawState::Hover);
    EXPECT_TRUE(press({150, 120}));
    EXPECT_TRUE(button->is_held());
    EXPECT_EQ(button->draw_state(), Button::DrawState::HoverPressed);
    EXPECT_TRUE(release({150, 120}));
    EXPECT_EQ(button->draw_state(), Button::DrawState::Hover);
    move_to({10, 10});
    EXPECT_EQ(button->draw_state(), Button::DrawState::Normal);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "focus_in", "down", "up", "pressed", "exit"}));
    EXPECT_TRUE(button->has_focus()) << "clicking gives focus and leaving keeps it";
}

// A held button keeps receiving the pointer until the release, even far outside its rectangle. It
// then reports up, but pressed needs the release to land on the button.
TEST_F(ButtonPointer, ReleaseOutsideDoesNotPress) {
    move_to({150, 120});
    press({150, 120});
    move_to({500, 500});
    EXPECT_EQ(button->draw_state(), Button::DrawState::Normal) << "held but pointer away";
    EXPECT_TRUE(release({500, 500})) << "the release goes to the control that took the press";
    EXPECT_EQ(std::count(log.begin(), log.end(), "pressed"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "up"), 1);
}

// Disabled wins over hover in the draw state, although the pointer is still on the button after
// the click.
TEST_F(ButtonPointer, DisabledButtonSwallowsClicksButNeverPresses) {
    button->set_disabled(true);
    click({150, 120});
    EXPECT_EQ(button->draw_state(), Button::DrawState::Disabled);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pressed"), 0);
    EXPECT_FALSE(button->has_focus());
}

TEST_F(ButtonPointer, ToggleFlipsOnEachPressAndEmitsToggled) {
    button->toggle_mode = true;
    std::vector<bool> states;
    button->toggled.connect([&](bool on) { states.push_back(on); });
    click({150, 120});
    EXPECT_TRUE(button->is_pressed());
    // Moves the pointer off first, so that the state drawn is the latched one and not a hover
    // variant.
    move_to({10, 10});
    EXPECT_EQ(button->draw_state(), Button::DrawState::Pressed);
    click({150, 120});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(ButtonPointer, AcceptPressesTheFocusedButtonOnce) {
    button->grab_focus();
    // Drops the "focus_in" that grab_focus just logged.
    log.clear();
    EXPECT_TRUE(ui.handle_event(InputEvent::key(scancode::RETURN, true)));
    EXPECT_TRUE(ui.handle_event(InputEvent::key(scancode::RETURN, true, 0, true)));  // key repeat
    // From the keyboard the whole cycle runs on key down, with no release event sent, and pressed
    // comes before up, the reverse of the mouse order. The repeated event is consumed but adds
    // nothing to the log.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "pressed", "up"}));
}

TEST_F(ButtonPointer, AHandlerThatFreesTheButtonIsSafe) {
    // Destroys the button while it is still emitting its own signal. The member pointer dangles
    // afterwards, so the checks below only ask the root and the UI. Focus must be cleared too,
    // since the click had given it to the button.
    button->pressed.connect([this] { root->remove_child(button); });
    click({150, 120});
    EXPECT_EQ(root->child_count(), 0);
    EXPECT_EQ(ui.focus_owner(), nullptr);
    EXPECT_FALSE(move_to({150, 120}));
}

struct FilterCase {
    const char* name;
    MouseFilter cover_filter;
    bool button_gets_click;
    bool consumed;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

// UiFixture already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MouseFilterRule : public UiFixture, public testing::WithParamInterface<FilterCase> {};

TEST_P(MouseFilterRule, CoverOverAButton) {
    auto* button = root->add<Button>("B");
    button->offset = {0, 0, 100, 100};
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    auto* cover = root->add<ColorRect>();  // drawn after, so on top
    cover->offset = {0, 0, 100, 100};
    cover->mouse_filter = GetParam().cover_filter;
    layout();
    move_to({50, 50});
    // Only the result of the press is kept, as it tells whether a control took the event. The
    // release completes the click for the press count.
    bool used = press({50, 50});
    release({50, 50});
    EXPECT_EQ(presses, GetParam().button_gets_click ? 1 : 0);
    EXPECT_EQ(used, GetParam().consumed);
}

// Ignore removes the cover from hit testing, so the button below is hit and consumes the press.
// With Pass the cover is still the control that is hit; the event then climbs its ancestors, none
// of which takes it, so it is reported as unused.
INSTANTIATE_TEST_SUITE_P(Cases, MouseFilterRule,
                         testing::Values(FilterCase{"stop_blocks", MouseFilter::Stop, false, true},
                                         FilterCase{"ignore_lets_through", MouseFilter::Ignore, true, true},
                                         // Pass only bubbles to ancestors; a sibling below stays untouched.
                                         FilterCase{"pass_is_not_for_siblings", MouseFilter::Pass, false,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The point (20, 20) lies inside the child, which covers 10..50 of the parent's 0..100. The parent
// therefore gets the click only by bubbling.
TEST_F(UiFixture, PassBubblesToTheParentControl) {
    auto* parent = root->add<Button>("P");
    parent->offset = {0, 0, 100, 100};
    int presses = 0;
    parent->pressed.connect([&] { ++presses; });
    auto* child = parent->add<ColorRect>();
    child->offset = {10, 10, 50, 50};
    child->mouse_filter = MouseFilter::Pass;
    layout();
    click({20, 20});
    EXPECT_EQ(presses, 1);
}

TEST_F(UiFixture, HitTestingFollowsScaleRotationAndTheCanvasTransform) {
    auto* button = root->add<Button>("R");
    button->offset = {100, 100, 200, 140};
    button->pivot_offset = {50, 20};
    button->scale = {2, 2};  // now covers 50..250 x 80..160
    layout();
    // Inside only thanks to the scale, since the unscaled button starts at x = 100. The next point
    // is 10 px left of the scaled edge.
    EXPECT_EQ(ui.control_at({60, 85}), button);
    EXPECT_EQ(ui.control_at({40, 85}), nullptr);
    ui.canvas_scale = {0.5f, 0.5f};
    ui.canvas_offset = {10, 10};
    // Now 35..135 x 50..90 on screen.
    EXPECT_EQ(ui.control_at({200, 150}), nullptr);
    // A screen point is mapped back by subtracting the offset and dividing by the scale: (40 - 10)
    // / 0.5 = 60 and (52 - 10) / 0.5 = 84, inside 50..250 x 80..160. The point tested before it
    // was a hit until the canvas was changed.
    EXPECT_EQ(ui.control_at({40, 52}), button);
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

// One button inherits the pause and the other is set to Always. The same click at (50, 50) is sent
// during and after the pause, so the final count of 1 shows that the first click was dropped and
// not kept for later.
TEST_F(UiFixture, WhilePausedOnlyControlsThatRunDuringThePauseTakeInput) {
    auto* behind = root->add<Button>("HORN");
    behind->offset = {0, 0, 100, 100};
    auto* menu = root->add<Button>("VERDER");
    menu->offset = {200, 0, 300, 100};
    menu->process_mode = ProcessMode::Always;
    int horn = 0, resume = 0;
    behind->pressed.connect([&] { ++horn; });
    menu->pressed.connect([&] { ++resume; });
    layout();
    runner.tree.paused = true;
    click({50, 50});
    click({250, 50});
    EXPECT_EQ(horn, 0);
    EXPECT_EQ(resume, 1);
    // The menu button has focus from its click, and the only other button lies to its left, so
    // this key would move focus there if paused controls could take it.
    key(scancode::LEFT);
    EXPECT_TRUE(menu->has_focus()) << "focus does not move onto a paused control";
    runner.tree.paused = false;
    click({50, 50});
    EXPECT_EQ(horn, 1);
}

}  // namespace
}  // namespace eng::ui
