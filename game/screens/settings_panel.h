// The settings panel of the main menu: a dim layer that catches every click, and over it a panel with the
// title, the rows in two columns and "TERUG". Each row changes its setting at once and every value text
// is read again afterwards; the rows that change screen go through the menu's window on the game.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/color_rect.h"
#include "game/screens/settings_rows.h"

namespace eng::ui {
class Button;
}

namespace pf {

class MenuGame;

class SettingsPanel : public eng::ui::ColorRect {
  public:
    // `closed` runs after "TERUG" or the back action has hidden the panel.
    SettingsPanel(MenuGame& game, std::function<void()> closed);

    void open();
    void close();
    bool is_open() const { return visible; }

    void press(SettingRow row);
    void refresh();
    // A row's button, by row; null for a row this build does not show.
    eng::ui::Button* row_button(SettingRow row) const;
    const std::vector<SettingRowInfo>& rows() const { return rows_; }
    eng::ui::Button* back_button() const { return back_; }

  private:
    MenuGame& game_;
    std::function<void()> closed_;
    std::vector<SettingRowInfo> rows_;
    std::vector<eng::ui::Button*> buttons_;
    eng::ui::Button* back_ = nullptr;
};

}  // namespace pf
