/*
 * Builds the whole achievements screen in the constructor: title row, badge grid with a detail
 * panel, record list and back button. The count, the badges' locked state and the records are read
 * from Progress at that point, while show() asks it again for each achievement it displays.
 * Focusing or pressing a cell leads to show(), which fills the two detail lines. The back button
 * and the cancel action both end in leave(), which hands over to the main menu once.
 */
#include "game/progress/achievements_screen.h"

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/progress/achievements_table.h"
#include "game/progress/badge.h"
#include "game/progress/progress.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr float CELL = 82.0f;
constexpr float BADGE = 66.0f;
constexpr float CELL_GAP = 8.0f;
constexpr Color CELL_EDGE{1.0f, 1.0f, 1.0f, 0.12f};
constexpr int NAME_SIZE = 34;
constexpr int DESC_SIZE = 26;
// The detail keeps the grid's width whatever it says, so moving the focus never shifts the screen.
constexpr float DETAIL_WIDTH = AchievementsScreen::COLS * CELL + (AchievementsScreen::COLS - 1) * CELL_GAP;
// DETAIL_WIDTH is 7 * 82 + 6 * 8 = 622, which leaves 534 for the text. show() fits both lines to
// this width.
constexpr float DETAIL_TEXT_WIDTH = DETAIL_WIDTH - 2 * 34.0f - 20.0f;

std::shared_ptr<ui::StyleBoxFlat> cell_box(Color edge, float width) {
    auto b = std::make_shared<ui::StyleBoxFlat>();
    b->bg_color = COLOR_NAVY;
    b->set_corner_radius_all(14.0f);
    b->set_border_width_all(width);
    b->border_color = edge;
    return b;
}

// The parent owns the label; the returned pointer is borrowed and holds only as long as the label
// stays in the tree below it.
ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, int outline,
                     const char* name) {
    auto l = UiKit::label(text, size, color, outline);
    l->set_name(name);
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

}  // namespace

AchievementsScreen::AchievementsScreen(Links links)
    : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    // build() reads links_.progress, so links_ has to be set by then.
    build();
}

AchievementsScreen::~AchievementsScreen() = default;

std::pair<std::string, std::string> AchievementsScreen::detail_lines(const Progress& p,
                                                                     const AchievementInfo& a) {
    std::string name = UiKit::t(std::string(a.name));
    std::string desc = UiKit::t(std::string(a.desc));
    // Only a locked achievement gets the suffix and the counts: at 3 of 10 the description ends in
    // "   -   3 / 10".
    if (!p.is_unlocked(std::string(a.id))) {
        name += "  " + UiKit::t("(NOG NIET BEHAALD)");
        const auto [current, needed] = p.achievement_progress(a);
        desc += format_text("   -   %d / %d", {int64_t(current), int64_t(needed)});
    }
    return {name, desc};
}

void AchievementsScreen::build() {
    add_child(UiKit::backdrop());
    auto* top = add<ui::HBoxContainer>("Top");
    top->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    top->offset = {0.0f, 14.0f, 0.0f, 124.0f};
    top->alignment = ui::BoxContainer::Alignment::Center;
    top->separation = 30.0f;
    top->mouse_filter = ui::MouseFilter::Ignore;
    auto banner = UiKit::banner("PRESTATIES", 60);
    banner->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    top->add_child(std::move(banner));
    const std::string count =
        format_text(UiKit::t("%d / %d BEHAALD"),
                    {int64_t(links_.progress.unlocked_count()), int64_t(ACHIEVEMENTS.size())});
    count_ = add_label(*top, count, 40, COLOR_YELLOW, 10, "Count");
    count_->size_flags_vertical = ui::SIZE_SHRINK_CENTER;

    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Leaves the top 128 units to the title row, which ends at 124, and the bottom 84 to the back
    // button.
    centre->offset = {0.0f, 128.0f, 0.0f, -84.0f};
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* row = centre->add<ui::HBoxContainer>("Body");
    row->separation = 28.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    build_grid(*row);
    build_records(*row);

    auto b = UiKit::pad_button("B", Color::hex(0xe53935), "TERUG", 34);
    b->set_name("Back");
    b->set_anchors_preset(ui::LayoutPreset::BottomLeft);
    // The button is anchored to the bottom left corner, so its size has to be known to place it. A
    // minimum of 160 by 60 gives the offsets 28, -78, 188 and -18, which keeps it 28 from the left
    // and 18 from the bottom.
    const Vec2 min = b->combined_minimum_size();
    b->offset = {28.0f, -min.y - 18.0f, 28.0f + min.x, -18.0f};
    back_ = static_cast<ui::Button*>(add_child(std::move(b)));
    // Passing false leaves links_.click uncalled here; the cancel action in on_input() passes
    // true.
    back_->pressed.connect(this, [this] { leave(false); });
}

void AchievementsScreen::build_grid(ui::Control& parent) {
    auto* column = parent.add<ui::VBoxContainer>("GridColumn");
    column->separation = 14.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    auto* grid = column->add<ui::GridContainer>("Grid");
    grid->columns = COLS;
    grid->h_separation = CELL_GAP;
    grid->v_separation = CELL_GAP;
    grid->mouse_filter = ui::MouseFilter::Ignore;
    for (size_t i = 0; i < ACHIEVEMENTS.size(); ++i) {
        const AchievementInfo& a = ACHIEVEMENTS[i];
        const bool on = links_.progress.is_unlocked(std::string(a.id));
        auto cell = std::make_unique<ui::Button>("", "Cell_" + std::string(a.id));
        cell->custom_minimum_size = Vec2(CELL);
        cell->focus_mode = ui::FocusMode::All;
        // Hovering moves the focus, so the mouse reaches show() through the same signal as a pad
        // or keyboard.
        cell->focus_on_hover = true;
        cell->style_normal = cell_box(CELL_EDGE, 3.0f);
        cell->style_hover = cell_box(COLOR_YELLOW, 5.0f);
        // Both states share one box object, so a later change to either would show in both.
        cell->style_pressed = cell->style_hover;
        auto focus = cell_box(COLOR_YELLOW, 5.0f);
        focus->bg_color = UiKit::NONE;  // drawn over the cell: only the yellow edge
        cell->style_focus = focus;
        auto badge = badge_control(a, BADGE, on);
        badge->anchor = {0.5f, 0.5f, 0.5f, 0.5f};
        // Half the badge size to each side of the cell's centre: -33 to 33, which leaves 8 units
        // free on every side of the 82 unit cell.
        badge->offset = {-BADGE / 2.0f, -BADGE / 2.0f, BADGE / 2.0f, BADGE / 2.0f};
        cell->add_child(std::move(badge));
        auto* raw = static_cast<ui::Button*>(grid->add_child(std::move(cell)));
        // Captured by value, since the handlers run long after the loop has ended.
        const int at = int(i);
        raw->focus_entered.connect(this, [this, at] { show(at); });
        raw->pressed.connect(this, [this, at] { show(at); });
        // Cells are added in table order, so a position in cells_ is also the index into
        // ACHIEVEMENTS that show() takes. The grid owns the buttons.
        cells_.push_back(raw);
    }
    auto* detail = column->add<ui::PanelContainer>("Detail");
    detail->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 14.0f, 0.0f);
    detail->mouse_filter = ui::MouseFilter::Ignore;
    detail->custom_minimum_size = Vec2(DETAIL_WIDTH, 0.0f);
    auto* lines = detail->add<ui::VBoxContainer>("Lines");
    lines->mouse_filter = ui::MouseFilter::Ignore;
    // Both lines start empty and are filled by show(), which uses these pointers without a null
    // test, so they must exist before its first call.
    name_ = add_label(*lines, "", NAME_SIZE, COLOR_YELLOW, 0, "Name");
    desc_ = add_label(*lines, "", DESC_SIZE, COLOR_CREAM, 0, "Desc");
}

void AchievementsScreen::build_records(ui::Control& parent) {
    auto* panel = parent.add<ui::PanelContainer>("Records");
    panel->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 18.0f, 0.0f);
    panel->custom_minimum_size = Vec2(360.0f, 0.0f);
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* lines = panel->add<ui::VBoxContainer>("Lines");
    lines->separation = 2.0f;
    lines->mouse_filter = ui::MouseFilter::Ignore;
    add_label(*lines, "RECORDS", 40, COLOR_CYAN, 0, "Heading");
    for (const auto& [label, value] : links_.progress.records()) {
        ui::Label* l = add_label(*lines, label, 20, COLOR_CREAM, 0, "RecordLabel");
        ui::Label* v = add_label(*lines, value, 36, COLOR_YELLOW, 0, "RecordValue");
        // Keeps label and value together as one row, in the order in which Progress lists its
        // records.
        records_.emplace_back(l, v);
    }
}

void AchievementsScreen::show(int index) {
    // An index out of range leaves the current detail and shown_ as they are.
    if (index < 0 || index >= int(ACHIEVEMENTS.size())) return;
    shown_ = index;
    const auto [name, desc] = detail_lines(links_.progress, ACHIEVEMENTS[size_t(index)]);
    name_->set_text(name);
    desc_->set_text(desc);
    // Fitted after the new text is set, and from the full size each time, so a long text that was
    // shrunk does not leave the next short one small.
    name_->font_size = UiKit::fit_size(*name_, NAME_SIZE, DETAIL_TEXT_WIDTH);
    desc_->font_size = UiKit::fit_size(*desc_, DESC_SIZE, DETAIL_TEXT_WIDTH);
}

void AchievementsScreen::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // The node may enter a tree more than once; without this guard a second entry would add the
    // input handler again and jump back to the first badge.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // Fills the detail at once, since the first cell takes the focus only on the next frame.
    show(0);
    tree()->on_next_frame(this, [this] {
        if (!cells_.empty()) cells_.front()->grab_focus();
    });
}

bool AchievementsScreen::on_input(const eng::InputEvent& ev) {
    // Once the screen has been left, events pass on unhandled, so a second cancel is not swallowed
    // here.
    if (left_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    leave(true);
    return true;
}

void AchievementsScreen::leave(bool click) {
    if (left_) return;
    // Set before the callbacks run, so a second press, or a callback that leads back here, cannot
    // switch screens twice.
    left_ = true;
    if (click && links_.click) links_.click();
    // An empty callback is skipped, so the screen also works with neither link filled in.
    if (links_.go) links_.go("main_menu");
}

}  // namespace pf
