// Hud: the in-match display, the 2D overlay of the match scene on layer 10. It shows the round line, the
// scores of each mode, banners and toasts, the boost and power-up panels and the player panels, and holds
// the pause menu with its team swap and the touch controls with the horn button. The match addresses it
// by operation name with an argument list (hud_call); it runs on while the game is paused.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/input/input_event.h"
#include "engine/scene/signal.h"
#include "engine/scene/tween.h"
#include "engine/ui/canvas_layer.h"
#include "game/match/hud_records.h"
#include "game/match/match_display.h"

namespace eng {
class SceneTree;
}
namespace eng::ui {
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace eng::ui

namespace pf {

class Game;
class PauseMenu;
class TouchControls;

class Hud : public eng::ui::CanvasLayer, public MatchDisplay {
  public:
    static constexpr int LAYER = 10;
    static constexpr double BANNER_GROW = 0.3;
    static constexpr double BANNER_FADE = 0.25;
    static constexpr double BANNER_MIN_HOLD = 0.1;
    static constexpr double BANNER_START_SCALE = 0.4;
    static constexpr double TOAST_HOLD = 2.0;
    static constexpr double TOAST_FADE = 0.4;
    static constexpr double HORN_LOOK = 0.15;
    static constexpr int BANNER_SIZE = 120;
    // Room a banner keeps from each side of the screen when its text has to shrink to fit.
    static constexpr float SCREEN_MARGIN = 24.0f;
    // Gap the top column keeps from the corner panels beside it.
    static constexpr float TOP_GAP = 12.0f;
    static constexpr float COLUMN_WIDTH = 800.0f;
    // Windows this many pixels high or less get a smaller top cluster, so the table stays in view.
    static constexpr float SHORT_SCREEN = 480.0f;
    static constexpr float SHORT_SCALE = 0.8f;

    Hud();
    ~Hud() override;

    // Makes the match scenes of this tree build this display.
    static void install(eng::SceneTree& tree);

    // ---- the eighteen operations, in declared order ----
    void set_round(int n);
    void set_round_text(const std::string& text);
    void set_horn_visible(bool visible);
    void show_toast(const std::string& text, eng::Color color = eng::Color(1, 1, 1));
    void set_race_info(const std::vector<RaceHudRow>& rows);
    void set_boost(double v);
    void set_scores(const std::map<std::string, int>& scores);
    void set_title(const std::string& text);
    void set_team_scores(int red, int blue);
    void set_duel_scores(const std::map<std::string, int>& scores);
    void set_king_points(const std::map<std::string, double>& points);
    void show_banner(const std::string& text, double seconds = 1.5);
    void set_powerup(const std::string& kind, double frac);
    void setup_players(const std::vector<HudPlayerInfo>& info, bool touch);
    void set_player_state(int idx, double boost, const std::string& kind, double frac, bool alive);
    bool is_paused() const;
    void set_paused(bool paused);
    void press_horn();

    bool hud_call(std::string_view method, const eng::Array& args) override;
    eng::Signal<bool> pause_toggled;

    // The ordered pass every input event takes through the display first; true when it took the event.
    bool handle_input(const eng::InputEvent& ev);
    // The window lost the focus or the application went to the background.
    void on_focus_lost(bool to_background);

    // Where touch input is expected: a mobile build, or a display that reports a touch screen.
    bool mobile = false;
    bool touch_screen = false;

    // ---- what the display shows now (tests and tools) ----
    std::string top_line() const;
    eng::ui::Label* banner() const { return banner_; }
    eng::ui::Label* toast() const { return toast_; }
    eng::ui::HBoxContainer* scores_row() const { return scores_row_; }
    eng::ui::VBoxContainer* top_column() const { return top_column_; }
    // Lays the top cluster out for the current screen: the top column centred but clear of the corner
    // panels, shrunk when it cannot fit between them, and everything a little smaller on short screens.
    void layout_top();
    // The point under the middle of the round banner's score row (under the banner when no row shows), in
    // interface pixels: where a panel that belongs with the banner hangs, since the banner itself moves
    // aside for the corner panels.
    eng::Vec2 under_banner() const;
    eng::ui::Control* boost_meter() const { return boost_meter_; }
    eng::ui::PanelContainer* powerup_panel() const { return powerup_panel_; }
    eng::ui::PanelContainer* boost_panel() const { return boost_panel_; }
    eng::ui::Label* powerup_name() const { return powerup_name_; }
    eng::ui::Control* powerup_bar() const { return powerup_bar_; }
    eng::ui::Control* pause_button() const { return pause_button_; }
    eng::ui::Control* horn_button() const { return horn_button_; }
    PauseMenu* pause_menu() const { return pause_menu_; }
    TouchControls* touch() const { return touch_; }
    double horn_look_left() const { return horn_look_; }
    bool scores_hold_king() const { return king_mark_; }
    struct PlayerPanel {
        eng::ui::PanelContainer* panel = nullptr;
        eng::ui::Control* meter = nullptr;
        eng::ui::Label* powerup = nullptr;
        eng::ui::Label* name = nullptr;
    };
    const PlayerPanel* player_panel(int idx) const;
    struct RaceRow {
        eng::ui::PanelContainer* panel = nullptr;
        eng::ui::Label *tag = nullptr, *place = nullptr, *lap = nullptr, *gate = nullptr;
        eng::ui::Control* arrow = nullptr;
    };
    const std::vector<RaceRow>& race_rows() const { return race_rows_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    Game* game() const;
    void build();
    void clear_scores_row();
    void set_touch_mode(bool on);
    RaceRow make_race_row();
    std::unique_ptr<eng::ui::PanelContainer> score_chip(const std::string& car_id, int wins);
    std::unique_ptr<eng::ui::PanelContainer> side_panel(const std::string& tag, eng::Color color, int wins,
                                                        bool pips_first, int tag_size);
    std::string hud_name(const std::string& kind) const;

    bool built_ = false;
    int input_handler_ = 0;
    eng::ui::Control* root_ = nullptr;
    eng::ui::PanelContainer* boost_panel_ = nullptr;
    eng::ui::Control* boost_meter_ = nullptr;
    eng::ui::PanelContainer* powerup_panel_ = nullptr;
    eng::ui::Label* powerup_name_ = nullptr;
    eng::ui::Control* powerup_bar_ = nullptr;
    std::string powerup_kind_;
    eng::ui::VBoxContainer* top_column_ = nullptr;
    eng::ui::Label* top_label_ = nullptr;
    eng::ui::HBoxContainer* scores_row_ = nullptr;
    bool king_mark_ = false;
    struct KingItem {
        eng::ui::Control* bar = nullptr;
        eng::ui::Label* number = nullptr;
        std::string car_id;
    };
    std::vector<KingItem> king_items_;
    eng::ui::VBoxContainer* race_panel_ = nullptr;
    std::vector<RaceRow> race_rows_;
    eng::ui::Label* toast_ = nullptr;
    eng::ui::Control* pause_button_ = nullptr;
    eng::ui::Control* horn_button_ = nullptr;
    eng::ui::Label* banner_ = nullptr;
    TouchControls* touch_ = nullptr;
    PauseMenu* pause_menu_ = nullptr;
    std::map<int, PlayerPanel> players_;
    std::weak_ptr<eng::Tween> banner_tween_, toast_tween_;
    double horn_look_ = 0.0;
};

}  // namespace pf
