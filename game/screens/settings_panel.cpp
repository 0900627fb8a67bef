/*
 * Builds the panel's widgets once, hidden, and turns a row's press into a call on the game. The
 * constructor fills rows_ and buttons_ in step, so one index serves both lists; refresh() and
 * row_button() depend on that. open() reads the texts anew, shows the layer and focuses the sound
 * row. press() changes a setting and refreshes, or returns early when it hands over to another
 * screen.
 */
#include "game/screens/settings_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/screens/menu_game.h"
#include "game/screens/screen_names.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {
constexpr eng::Color DIM{0.04f, 0.07f, 0.16f, 0.6f};
constexpr int TITLE_SIZE = 52;
constexpr int ROW_SIZE = 26;
constexpr float ROW_WIDTH = 440.0f;
constexpr float GAP = 10.0f;
}  // namespace

SettingsPanel::SettingsPanel(MenuGame& game, std::function<void()> closed)
    : ui::ColorRect(DIM, "Settings"), game_(game), closed_(std::move(closed)) {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    mouse_filter = ui::MouseFilter::Stop;
    visible = false;
    rows_ = settings_rows(game_.is_web(), game_.is_mobile());

    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // This container spans the whole layer, so it ignores the mouse and leaves clicks beside the
    // panel to the dim layer behind it.
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    panel->style = UiKit::box(COLOR_NAVY, COLOR_NAVY_DARK, COLOR_CYAN, 24.0f, 0.0f);
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 16.0f;
    auto title = UiKit::label("INSTELLINGEN", TITLE_SIZE, COLOR_YELLOW, 8);
    title->horizontal_alignment = ui::HAlign::Center;
    column->add_child(std::move(title));

    auto* grid = column->add<ui::GridContainer>("Rows");
    grid->columns = 2;
    grid->h_separation = 2.0f * GAP;
    grid->v_separation = GAP;
    for (const SettingRowInfo& info : rows_) {
        auto b = UiKit::button(info.label, ROW_SIZE, ROW_WIDTH);
        b->set_name(std::string("Row_") + info.label);
        // The grid takes over the unique_ptr; the raw pointer kept in buttons_ only serves texts
        // and focus and must not be deleted.
        ui::Button* raw = static_cast<ui::Button*>(grid->add_child(std::move(b)));
        const SettingRow row = info.row;
        raw->pressed.connect(this, [this, row] { press(row); });
        buttons_.push_back(raw);
    }
    auto back = UiKit::button("TERUG", ROW_SIZE, 300.0f);
    back->set_name("Back");
    back->alignment = ui::HAlign::Center;
    back->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    back_ = static_cast<ui::Button*>(column->add_child(std::move(back)));
    back_->pressed.connect(this, [this] { close(); });

    // Up from the first row's pair goes to "TERUG", down from "TERUG" to the first row.
    if (!buttons_.empty()) {
        back_->set_focus_neighbor(ui::SIDE_BOTTOM, buttons_[0]);
        back_->set_focus_neighbor(ui::SIDE_TOP, buttons_.back());
        for (size_t i = 0; i < buttons_.size() && i < 2; ++i)
            buttons_[i]->set_focus_neighbor(ui::SIDE_TOP, back_);
        // With 11 rows these are 9 and 10: 10 stands alone on the bottom line, 9 ends the line
        // above it, and down from either reaches the back button. The size check keeps size() - 2
        // from wrapping round when there is a single row.
        for (size_t i = buttons_.size() >= 2 ? buttons_.size() - 2 : 0; i < buttons_.size(); ++i)
            buttons_[i]->set_focus_neighbor(ui::SIDE_BOTTOM, back_);
    }
    refresh();
}

ui::Button* SettingsPanel::row_button(SettingRow row) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].row == row) return buttons_[i];
    return nullptr;
}

void SettingsPanel::refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) buttons_[i]->set_text(setting_text(rows_[i], game_));
}

void SettingsPanel::open() {
    refresh();
    show();
    if (ui::Button* sound = row_button(SettingRow::Sound)) sound->grab_focus();
}

void SettingsPanel::close() {
    // A call while the panel is hidden ends here, so closed_ runs once per opening. Hiding comes
    // first, so is_open() is already false inside the callback.
    if (!visible) return;
    hide();
    if (closed_) closed_();
}

void SettingsPanel::press(SettingRow row) {
    switch (row) {
        case SettingRow::Name:
            game_.set_name_return(screen::MAIN_MENU);
            game_.go(screen::NAME_ENTRY);
            return;
        case SettingRow::Language:
            game_.toggle_language();
            // The request to reopen the panel is made before go(), so it is in place when the
            // change of screen begins.
            game_.set_reopen_settings();
            game_.go(screen::MAIN_MENU);
            return;
        case SettingRow::Sound:
            game_.toggle_sound();
            break;
        case SettingRow::Difficulty:
            game_.cycle_difficulty();
            break;
        case SettingRow::Quality:
            game_.cycle_quality();
            break;
        case SettingRow::Lock60:
        case SettingRow::ShowFps:
        case SettingRow::SlowMotion:
        case SettingRow::TvBorder:
            // The switch's name comes from the row's own entry, so a row that is not in rows_,
            // such as TvBorder outside the web build, toggles nothing.
            for (const SettingRowInfo& info : rows_)
                if (info.row == row) game_.toggle_flag(info.field);
            break;
        case SettingRow::Tutorial:
            game_.set_tutorial_return(screen::MAIN_MENU);
            game_.go(screen::TUTORIAL);
            return;
        case SettingRow::ControllerTest:
            game_.go(screen::CONTROLLER_TEST);
            return;
        case SettingRow::FullScreen:
            game_.toggle_fullscreen();
            break;
    }
    // Reached only by the settings changed in place; the cases that call go() have returned by
    // now.
    refresh();
}

}  // namespace pf
