/*
 * Shows notices one at a time in the top right corner. push() puts a toast in the queue;
 * show_next() takes the first, builds its panel and starts a tween that fades it in, holds it and
 * fades it out, then calls show_next() again until the queue is empty. `showing_` tells whether
 * that chain is running, so a push during it only adds to the queue.
 */
#include "game/progress/toast_column.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/progress/badge.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr float BADGE_SIZE = 72.0f;
constexpr int TITLE_SIZE = 28;
constexpr int MIN_TITLE_SIZE = 21;
// What the panel leaves for the texts beside the badge: its margins, the badge, the gap and the stripe.
constexpr float TEXT_WIDTH = ToastColumn::WIDTH - 2 * 34.0f - BADGE_SIZE - 18.0f - 10.0f;
constexpr int LINE_SIZE = 22;
}  // namespace

ToastColumn::ToastColumn() : ui::CanvasLayer("Toasts", LAYER) {
    process_mode = eng::ProcessMode::Always;
    auto* column = add<ui::VBoxContainer>("Column");
    column->separation = GAP;
    column->mouse_filter = ui::MouseFilter::Ignore;
    column->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    // Both horizontal offsets count from the right edge, which leaves a column of exactly WIDTH,
    // MARGIN away from the edge.
    column->offset = {-WIDTH - MARGIN, MARGIN, -MARGIN, MARGIN};
    column_ = column;
}

void ToastColumn::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Starts the toasts that were pushed before the column was in the tree; there was no tree to
    // make a tween then.
    if (!showing_) show_next();
}

void ToastColumn::push(Toast toast) {
    queue_.push_back(std::move(toast));
    if (!showing_ && is_inside_tree()) show_next();
}

std::unique_ptr<ui::Control> ToastColumn::build_panel(const Toast& toast) const {
    auto panel = std::make_unique<ui::PanelContainer>("Toast");
    panel->mouse_filter = ui::MouseFilter::Ignore;
    Color bg = COLOR_NAVY;
    bg.a = 0.95f;
    panel->style = UiKit::box(bg, UiKit::NONE, toast.color, 18.0f, 0.0f);
    auto* row = panel->add<ui::HBoxContainer>("Row");
    row->separation = 18.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    row->add_child(badge_control(toast.shape, toast.color, BADGE_SIZE));
    auto* texts = row->add<ui::VBoxContainer>("Texts");
    texts->mouse_filter = ui::MouseFilter::Ignore;
    texts->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    texts->alignment = ui::BoxContainer::Alignment::Center;
    texts->separation = 2.0f;
    auto title = UiKit::label(toast.title, TITLE_SIZE, COLOR_YELLOW, 4);
    title->set_name("Title");
    // A long title shrinks a little to stay on one line; a very long one wraps.
    title->font_size = std::max(MIN_TITLE_SIZE, UiKit::fit_size(*title, TITLE_SIZE, TEXT_WIDTH));
    title->autowrap = true;
    texts->add_child(std::move(title));
    auto line = UiKit::label(toast.line, LINE_SIZE, COLOR_CREAM, 3);
    line->set_name("Line");
    line->autowrap = true;
    texts->add_child(std::move(line));
    return panel;
}

void ToastColumn::show_next() {
    // The chain ends here. `showing_` must become false, or the next push would wait for a tween
    // that no longer runs.
    if (queue_.empty() || !tree()) {
        showing_ = false;
        current_ = nullptr;
        return;
    }
    showing_ = true;
    shown_ = std::move(queue_.front());
    queue_.pop_front();
    // The column owns the panel from here on; `panel` and `current_` only point to it.
    ui::Control* panel = static_cast<ui::Control*>(column_->add_child(build_panel(shown_)));
    current_ = panel;
    // Starts invisible, so the panel does not flash at full strength before the tween's first
    // step.
    panel->modulate.a = 0.0f;
    eng::Tween& tw = tree()->create_tween(panel);
    // Slow motion at a round's end must not stretch a notice, nor a pause hold it.
    tw.set_pause_mode(eng::Tween::PauseMode::Process).set_ignore_time_scale(true);
    auto alpha = [panel](float a) { panel->modulate.a = a; };
    tw.tween_property(alpha, 0.0f, 1.0f, FADE_IN);
    tw.tween_interval(HOLD);
    tw.tween_property(alpha, 1.0f, 0.0f, FADE_OUT);
    tw.tween_callback([this, panel] {
        // Cleared before the panel is freed, so `current_` does not point to a dead control.
        // show_next() sets it again if another toast waits.
        current_ = nullptr;
        panel->queue_free();
        show_next();
    });
}

}  // namespace pf
