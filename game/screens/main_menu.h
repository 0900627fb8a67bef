// The main menu, the hub every run comes back to: over a slowly swaying 3D view of the kitchen table with
// two cars, the logo, five buttons (play, garage, settings, daily challenge, achievements) with a mark
// while today's daily challenge is open, and the build's version. Its settings panel opens over it.
#pragma once

#include <memory>

#include "engine/ui/canvas_layer.h"
#include "game/screens/menu_game.h"
#include "game/screens/menu_view.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class SettingsPanel;

class MainMenu : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "MainMenu";
    static constexpr const char* SCREEN = "main_menu";

    explicit MainMenu(MenuGame game);
    ~MainMenu() override;

    // Camera placement at `t` seconds after entering: (from, to).
    static std::pair<eng::Vec3, eng::Vec3> camera_at(double t);

    void play();
    void open_settings();
    void close_settings();

    eng::ui::Button* play_button() const { return play_; }
    eng::ui::Button* garage_button() const { return garage_; }
    eng::ui::Button* settings_button() const { return settings_; }
    eng::ui::Button* daily_button() const { return daily_; }
    eng::ui::Button* achievements_button() const { return achievements_; }
    eng::ui::Control* daily_mark() const { return daily_mark_; }
    eng::ui::Control* buttons() const { return buttons_; }
    eng::ui::Label* version() const { return version_; }
    SettingsPanel* settings() const { return panel_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_world(eng::ui::Control& root);
    void build_buttons(eng::ui::Control& root);
    bool on_input(const eng::InputEvent& ev);

    MenuGame game_;
    MenuView view_;
    double t_ = 0.0;
    bool entered_ = false;
    eng::ui::Control* buttons_ = nullptr;
    eng::ui::Button* play_ = nullptr;
    eng::ui::Button* garage_ = nullptr;
    eng::ui::Button* settings_ = nullptr;
    eng::ui::Button* daily_ = nullptr;
    eng::ui::Button* achievements_ = nullptr;
    eng::ui::Control* daily_mark_ = nullptr;
    eng::ui::Label* version_ = nullptr;
    SettingsPanel* panel_ = nullptr;
};

}  // namespace pf
