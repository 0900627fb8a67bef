/*
 * Builds a whole screen from a single reading of Progress during construction, and afterwards
 * waits for the player to leave. The widgets belong to the tree, and the members are plain
 * pointers into it for the accessors. Nothing is refreshed later, so new progress shows only in a
 * newly made screen. The back button and the ui_cancel handler, which is registered on the first
 * entry into the tree, both end in leave(), whose flag lets the exit happen once.
 */
#include "game/progress/daily_screen.h"

#include <algorithm>
#include <array>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/core/catalog.h"
#include "game/core/player_name.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/progress/badge.h"
#include "game/progress/daily_table.h"
#include "game/progress/progress.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr std::array<const char*, 12> MONTHS{"JAN", "FEB", "MRT", "APR", "MEI", "JUN",
                                             "JUL", "AUG", "SEP", "OKT", "NOV", "DEC"};
constexpr Color TRACK = Color::hex(0x0b1426);
constexpr Color FAINT_EDGE{1.0f, 1.0f, 1.0f, 0.15f};
constexpr Vec2 BAR_SIZE{880.0f, 34.0f};
constexpr float SWATCH = 72.0f;

// Starts with one empty part, so the result is not empty even for empty text, and neighbouring
// dashes keep an empty part between them: "2025--07" gives "2025", "" and "07".
std::vector<std::string> split_dash(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Reads the leading digits and stops at the first other character: "07" gives 7, "7a" gives 7 and
// empty text gives 0. The cap after each digit keeps the next step at 1,000,009 or less, so a long
// run of digits cannot overflow the int.
int whole_number(const std::string& text) {
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return n;
        n = std::min(n * 10 + (c - '0'), 100000);
    }
    return n;
}

ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, int outline,
                     const char* name) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    l->horizontal_alignment = ui::HAlign::Center;
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

}  // namespace

// Only the month is forced into range, because it indexes MONTHS; the day is shown as read and the
// year is copied as text. "2025-00-31" becomes "31 JAN 2025".
std::string nice_date(const std::string& date) {
    const std::vector<std::string> parts = split_dash(date);
    if (parts.size() != 3) return date;
    const int month = std::clamp(whole_number(parts[1]), 1, 12);
    return format_text("%d %s %s",
                       {int64_t(whole_number(parts[2])), UiKit::t(MONTHS[size_t(month - 1)]), parts[0]});
}

// Progress may run past the goal, so the share is clamped: 7 of 5 would be 1.4 and is kept as 1.0,
// which stops the fill at the end of the track.
DailyBar::DailyBar(double share, Color fill)
    : ui::Control("Bar"), share_(std::clamp(share, 0.0, 1.0)), fill_(fill) {
    custom_minimum_size = BAR_SIZE;
    mouse_filter = ui::MouseFilter::Ignore;
}

void DailyBar::_draw() {
    ui::StyleBoxFlat track;
    track.bg_color = TRACK;
    track.set_corner_radius_all(10.0f);
    track.skew = Vec2(UiKit::SKEW * 0.5f, 0.0f);
    draw_style_box(track, ui::Rect2(Vec2(0.0f), size()));
    // Without progress the track stays bare; a fill of no width is not drawn at all.
    if (share_ <= 0.0) return;
    // A copy of the track, so that the fill has the same corners and slant.
    ui::StyleBoxFlat bar = track;
    bar.bg_color = fill_;
    const float inset = 4.0f;
    // The inset comes off both sides: at 880 by 34 the inside is 872 by 26, and a share of 0.5
    // fills 436 of it.
    const Vec2 inner = size() - Vec2(2.0f * inset);
    draw_style_box(bar, ui::Rect2(Vec2(inset), Vec2(inner.x * float(share_), inner.y)));
}

// build() reads `links_`, so it can run only once the links have been moved into place.
DailyScreen::DailyScreen(Links links) : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    build();
}

DailyScreen::~DailyScreen() = default;

void DailyScreen::build() {
    Progress& p = links_.progress;
    // Asking for today's challenge settles the day first, so the date and the task belong together.
    const DailyInfo& def = p.daily_def();
    const bool done = p.daily_done();
    // The goal divides the progress for the bar below, so it is kept at 1 or more.
    const int goal = std::max(1, p.daily_goal());
    const int64_t progress = p.daily_progress();

    add_child(UiKit::backdrop());
    auto* top = add<ui::CenterContainer>("Top");
    top->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    top->offset = {0.0f, 14.0f, 0.0f, 124.0f};
    top->mouse_filter = ui::MouseFilter::Ignore;
    top->add_child(UiKit::banner("DAGELIJKS", 72));

    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Starts below the banner, which ends at 124, and keeps 90 units free at the bottom for the
    // back button.
    centre->offset = {0.0f, 130.0f, 0.0f, -90.0f};
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = centre->add<ui::VBoxContainer>("Column");
    column->separation = 22.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;

    auto* panel = column->add<ui::PanelContainer>("Today");
    panel->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 18.0f, 0.0f);
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* today = panel->add<ui::VBoxContainer>("Lines");
    today->separation = 10.0f;
    today->mouse_filter = ui::MouseFilter::Ignore;
    date_ = add_label(*today, UiKit::t("UITDAGING VAN VANDAAG") + " - " + nice_date(p.today()), 28,
                      COLOR_CYAN, 0, "Date");
    // Translated first and capitalised after, because the table's own spelling is the text to look
    // up.
    task_ = add_label(*today, eng::utf8_upper(UiKit::t(std::string(def.text))), 50, COLOR_CREAM, 10, "Task");
    // The colour follows daily_done() and the length follows the count, so the two are
    // independent. With 3 of 4 the bar is three quarters full and cyan until the day counts as
    // done.
    auto bar = std::make_unique<DailyBar>(double(progress) / double(goal), done ? COLOR_YELLOW : COLOR_CYAN);
    bar->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    bar_ = static_cast<DailyBar*>(today->add_child(std::move(bar)));
    const std::string status =
        done ? UiKit::t(DONE_TEXT) : format_text(UiKit::t("VOORTGANG: %d / %d"), {progress, int64_t(goal)});
    status_ = add_label(*today, status, 30, done ? COLOR_YELLOW : COLOR_CREAM, 6, "Status");

    auto* cards = column->add<ui::HBoxContainer>("Cards");
    cards->separation = 22.0f;
    cards->alignment = ui::BoxContainer::Alignment::Center;
    cards->mouse_filter = ui::MouseFilter::Ignore;
    info_card(*cards, "REEKS", p.streak(), "dagen op rij", &streak_);
    info_card(*cards, "TOTAAL GEHAALD", p.daily_total(), "dagelijkse uitdagingen", &total_);
    paints_card(*cards);

    auto b = UiKit::pad_button("B", Color::hex(0xe53935), "TERUG", 34);
    b->set_name("Back");
    b->set_anchors_preset(ui::LayoutPreset::BottomLeft);
    // The button is anchored to the bottom left corner, so negative offsets go up from there. A
    // minimum size of 200 by 60 gives left 28, top -84, right 228 and bottom -24. Measuring it
    // keeps a longer translation inside the button.
    const Vec2 min = b->combined_minimum_size();
    b->offset = {28.0f, -min.y - 24.0f, 28.0f + min.x, -24.0f};
    back_ = static_cast<ui::Button*>(add_child(std::move(b)));
    // Leaves without calling `links_.click`, unlike the ui_cancel path.
    back_->pressed.connect(this, [this] { leave(false); });
}

// Hands the number's label back through `number_label`, which must not be null; build() passes the
// addresses of `streak_` and `total_`.
ui::Control* DailyScreen::info_card(ui::Control& row, const std::string& heading, int number,
                                    const std::string& caption, ui::Label** number_label) {
    auto* card = row.add<ui::PanelContainer>("Card");
    card->style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 18.0f, 0.0f);
    card->custom_minimum_size = Vec2(250.0f, 0.0f);
    card->mouse_filter = ui::MouseFilter::Ignore;
    auto* lines = card->add<ui::VBoxContainer>("Lines");
    lines->alignment = ui::BoxContainer::Alignment::Center;
    lines->mouse_filter = ui::MouseFilter::Ignore;
    add_label(*lines, heading, 28, COLOR_CYAN, 0, "Heading");
    *number_label = add_label(*lines, format_text("%d", {int64_t(number)}), 88, COLOR_YELLOW, 10, "Number");
    add_label(*lines, caption, 24, COLOR_CREAM, 0, "Caption");
    return card;
}

void DailyScreen::paints_card(ui::Control& row) {
    auto* card = row.add<ui::PanelContainer>("Paints");
    card->style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 18.0f, 0.0f);
    card->mouse_filter = ui::MouseFilter::Ignore;
    auto* lines = card->add<ui::VBoxContainer>("Lines");
    lines->separation = 12.0f;
    lines->mouse_filter = ui::MouseFilter::Ignore;
    add_label(*lines, "BELONINGEN (GARAGE-LAK)", 28, COLOR_CYAN, 0, "Heading");
    auto* swatches = lines->add<ui::HBoxContainer>("Swatches");
    swatches->separation = 18.0f;
    swatches->alignment = ui::BoxContainer::Alignment::Center;
    swatches->mouse_filter = ui::MouseFilter::Ignore;
    // Each pass adds one entry to `swatches_` and one to `paint_lines_`, so the same index in
    // both, and in DAILY_PAINTS, means the same paint.
    for (const DailyPaintInfo& paint : DAILY_PAINTS) {
        const bool open = links_.progress.daily_paint_unlocked(std::string(paint.id));
        auto* cell = swatches->add<ui::VBoxContainer>(std::string("Paint_") + std::string(paint.id));
        cell->separation = 6.0f;
        cell->mouse_filter = ui::MouseFilter::Ignore;
        auto* swatch = cell->add<ui::Panel>("Swatch");
        auto style = std::make_shared<ui::StyleBoxFlat>();
        // A closed paint hides its colour behind BADGE_OFF and has a thinner, faint edge.
        style->bg_color = open ? paint.color : BADGE_OFF;
        style->set_corner_radius_all(14.0f);
        style->set_border_width_all(open ? 5.0f : 3.0f);
        style->border_color = open ? COLOR_YELLOW : FAINT_EDGE;
        swatch->style = style;
        swatch->custom_minimum_size = Vec2(SWATCH);
        swatch->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
        swatch->mouse_filter = ui::MouseFilter::Ignore;
        swatches_.push_back(swatch);
        // A closed paint shows the total it needs, not the days still missing: LAVA reads 5
        // however many are done.
        const std::string line =
            open ? std::string(paint.name) : format_text(UiKit::t("%d DAGEN"), {int64_t(paint.need)});
        paint_lines_.push_back(
            add_label(*cell, line, 22, open ? COLOR_CREAM : Color(1, 1, 1, 0.6f), 0, "Line"));
    }
}

// Registering needs the tree, so it waits for the first entry; `entered_` keeps a second entry
// from adding the handler again, which would answer one press twice.
void DailyScreen::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
}

bool DailyScreen::on_input(const eng::InputEvent& ev) {
    // The tree is tested before it is dereferenced on the next line, and once the screen has been
    // left its events are passed on unhandled.
    if (left_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    leave(true);
    return true;
}

// The flag is set before the callbacks run, so a second press or a callback that leads back here
// does nothing. Either callback may be empty, and calling an empty std::function would throw. `go`
// comes last, and no member is touched after it.
void DailyScreen::leave(bool click) {
    if (left_) return;
    left_ = true;
    if (click && links_.click) links_.click();
    if (links_.go) links_.go("main_menu");
}

}  // namespace pf
