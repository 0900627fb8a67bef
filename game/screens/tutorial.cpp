/*
 * Shows the tutorial as one fixed panel whose picture, texts and dots are refilled for each page.
 * The constructor builds the controls once and show_page then writes the current page into them,
 * so build must come first. Buttons and mapped actions both lead to advance, show_page or finish,
 * and the input handler is added on entering the tree. Finishing and skipping share one exit,
 * guarded by a flag so that it runs once.
 */
#include "game/screens/tutorial.h"

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/screens/tutorial_pages.h"
#include "game/screens/tutorial_picture.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
// The picture frame and the text column share a 1280-wide canvas: both are scaled down from the
// 620 x 440 frame and 700-wide text area to fit beside each other.
constexpr float PICTURE_SCALE = 0.8f;
constexpr float COLUMN_WIDTH = 560.0f;
constexpr float BODY_HEIGHT = 190.0f;
constexpr int HEADER_SIZE = 26;
constexpr int TITLE_SIZE = 46;
constexpr int BODY_SIZE = 25;
constexpr int PAD_SIZE = 24;
// Two buttons and the gap of 20 between them fill the column: (560 - 20) / 2 = 270 each. The 20 is
// the separation of the button row in build and must match it.
constexpr float PAD_WIDTH = (COLUMN_WIDTH - 20.0f) / 2.0f;
constexpr Color BACK_RED = Color::hex(0xe53935);
constexpr Color ACCEPT_GREEN = Color::hex(0x2fb84a);
constexpr float DOT_BIG = 10.0f;
constexpr float DOT_SMALL = 7.0f;
constexpr float DOT_STEP = 30.0f;
}  // namespace

Tutorial::Tutorial(MenuGame game) : ui::CanvasLayer(NODE_NAME, 1), game_(std::move(game)) {
    build();
    show_page(0);
}

void Tutorial::build() {
    add_child(UiKit::backdrop());
    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    panel->style = UiKit::box(Color(COLOR_NAVY.r, COLOR_NAVY.g, COLOR_NAVY.b, 0.96f), UiKit::NONE, COLOR_CYAN,
                              22.0f, 0.0f);
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* row = panel->add<ui::HBoxContainer>("Row");
    row->separation = 30.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;

    picture_ = row->add<TutorialPicture>();
    // With a 620 x 440 frame this is 496 x 352. Together with the gap of 30 and the column of 560
    // the row takes 1086 of the 1280 units, before the panel's own margins.
    picture_->custom_minimum_size = PICTURE_FRAME * PICTURE_SCALE;
    picture_->size_flags_vertical = ui::SIZE_SHRINK_CENTER;

    auto* column = row->add<ui::VBoxContainer>("Column");
    column->separation = 12.0f;
    column->custom_minimum_size = Vec2(COLUMN_WIDTH, 0.0f);
    column->mouse_filter = ui::MouseFilter::Ignore;
    column->add_child(UiKit::label("UITLEG", HEADER_SIZE, COLOR_CYAN));
    auto title = UiKit::label("", TITLE_SIZE, COLOR_YELLOW, 6);
    title->set_name("Title");
    // The height is reserved for the full title size, 1.3 * 46 = 59.8, so a title that show_page
    // shrinks to fit does not pull the lines below it upwards.
    title->custom_minimum_size = Vec2(COLUMN_WIDTH, 1.3f * float(TITLE_SIZE));
    title->vertical_alignment = ui::VAlign::Center;
    title_ = static_cast<ui::Label*>(column->add_child(std::move(title)));
    auto body = UiKit::label("", BODY_SIZE, COLOR_CREAM);
    body->set_name("Body");
    body->autowrap = true;
    body->custom_minimum_size = Vec2(COLUMN_WIDTH, BODY_HEIGHT);
    body_ = static_cast<ui::Label*>(column->add_child(std::move(body)));

    auto* dots = column->add<ui::Control>("Dots");
    dots->custom_minimum_size = Vec2(COLUMN_WIDTH, 2.0f * DOT_BIG + 8.0f);
    dots->mouse_filter = ui::MouseFilter::Ignore;
    // Reads page_ at the time of drawing, so show_page has to queue a redraw when it changes the
    // page. Centres lie 30 apart from x = 10, which puts the sixth at 160, well within the column.
    dots->on_draw = [this](ui::Control& c) {
        for (int i = 0; i < int(TUTORIAL_STEPS.size()); ++i) {
            const Vec2 at(DOT_BIG + DOT_STEP * float(i), c.size().y * 0.5f);
            if (i == page_)
                c.draw_circle(at, DOT_BIG, COLOR_YELLOW);
            else
                c.draw_circle(at, DOT_SMALL, Color(1, 1, 1, 0.3f));
        }
    };
    dots_ = dots;

    auto* buttons = column->add<ui::HBoxContainer>("Buttons");
    buttons->separation = 20.0f;
    buttons->mouse_filter = ui::MouseFilter::Ignore;
    auto skip = UiKit::pad_button("B", BACK_RED, "OVERSLAAN", PAD_SIZE);
    skip->set_name("Skip");
    skip->custom_minimum_size.x = PAD_WIDTH;
    skip_ = static_cast<ui::Button*>(buttons->add_child(std::move(skip)));
    auto next = UiKit::pad_button("A", ACCEPT_GREEN, "VOLGENDE", PAD_SIZE);
    next->set_name("Next");
    next->custom_minimum_size.x = PAD_WIDTH;
    next_ = static_cast<ui::Button*>(buttons->add_child(std::move(next)));
    skip_->pressed.connect(this, [this] { finish(); });
    next_->pressed.connect(this, [this] { advance(); });
}

void Tutorial::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Keeps a second entry into the tree from registering the handler again.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
}

// Clamps instead of wrapping: -1 shows the first page and 6 the last. page_ is set before anything
// else because the button text and the dots depend on it.
void Tutorial::show_page(int page) {
    page_ = std::clamp(page, 0, int(TUTORIAL_STEPS.size()) - 1);
    const TutorialPage& p = TUTORIAL_STEPS[size_t(page_)];
    title_->set_text(p.title);
    // One line on every page, so the panel keeps its size from page to page.
    title_->font_size = UiKit::fit_size(*title_, TITLE_SIZE, COLUMN_WIDTH);
    body_->set_text(p.body);
    const bool last = page_ + 1 == int(TUTORIAL_STEPS.size());
    // The badge keeps its room before the text.
    next_->set_text(UiKit::t_pad(last ? "      SPELEN!" : "      VOLGENDE"));
    picture_->set_picture(p.picture);
    dots_->queue_redraw();
}

void Tutorial::advance() {
    if (finished_) return;
    if (page_ + 1 >= int(TUTORIAL_STEPS.size()))
        finish();
    else
        show_page(page_ + 1);
}

// The flag is set before the calls out, so a second press cannot leave again. finish_tutorial runs
// first, since its result is the screen that go is given.
void Tutorial::finish() {
    if (finished_) return;
    finished_ = true;
    game_.go(game_.finish_tutorial());
}

// Keys and controller sound the click here, because advance, finish and show_page make no sound
// themselves. Right does the same as accept, so on the last page it also finishes the tutorial.
bool Tutorial::on_input(const eng::InputEvent& ev) {
    if (finished_ || !tree()) return false;
    const eng::InputMap& map = eng::InputServer::of(*tree()).map();
    auto is = [&](const char* action) { return map.event_is_action_pressed(ev, action); };
    if (is("ui_accept") || is("ui_right")) {
        game_.click();
        advance();
        return true;
    }
    if (is("ui_cancel")) {
        game_.click();
        finish();
        return true;
    }
    if (is("ui_left")) {
        // There is no page before the first, so the press makes no click and is reported as
        // unhandled.
        if (page_ == 0) return false;
        game_.click();
        show_page(page_ - 1);
        return true;
    }
    return false;
}

}  // namespace pf
