// The garage: every car in a list (locked ones grey-blue with a padlock), the shown car turning on a stand
// in its own customisation, its name and type, and either the five customisation tabs or, for a locked
// car, its unlock rule and progress; a statistics card and the newest badges. Showing an unlocked car
// makes it player 1's car. Every choice is written at once into the game's record and saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/garage_rules.h"
#include "game/screens/menu_view.h"

namespace eng {
struct InputEvent;
class Node3D;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class GridContainer;
class Label;
}  // namespace eng::ui

namespace pf {

class Game;
class Progress;

class Garage : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Garage";
    static constexpr const char* SCREEN = "garage";
    static constexpr double SPIN = 0.5;  // radians a second
    static constexpr double DRAG_SPIN = 0.004;
    static constexpr double FEEDBACK_TIME = 1.4;
    static constexpr int BADGES_SHOWN = 6;

    Garage(Game& game, Progress* progress);
    ~Garage() override;

    void select_car(int index);
    void set_tab(int tab);
    void step_tab(int by);
    // A press on cell i of the open tab, as a pointer or the pad gives it.
    void press_cell(int index);
    void back();

    int index() const { return index_; }
    int tab() const { return tab_; }
    double drag_spin() const { return drag_spin_; }
    double pivot_turn() const { return turn_; }
    eng::ui::Label* name_line() const { return name_; }
    eng::ui::Label* type_line() const { return type_; }
    eng::ui::Control* custom_box() const { return custom_box_; }
    eng::ui::Control* lock_panel() const { return lock_panel_; }
    const std::vector<eng::ui::Label*>& lock_lines() const { return lock_lines_; }
    const std::vector<eng::ui::Button*>& car_buttons() const { return car_buttons_; }
    const std::vector<eng::ui::Button*>& tab_buttons() const { return tab_buttons_; }
    // The open tab's cells in grid order (captions are null), and the model they were built from.
    const std::vector<eng::ui::Button*>& cell_buttons() const { return cell_buttons_; }
    const std::vector<GarageCell>& cells() const { return cells_; }
    const std::vector<std::pair<eng::ui::Label*, eng::ui::Label*>>& stat_rows() const { return stat_rows_; }
    eng::ui::Label* badges_title() const { return badges_title_; }
    eng::ui::Label* no_badges() const { return no_badges_; }
    // The achievement ids of the badges shown, newest first.
    const std::vector<std::string>& badges_shown() const { return badges_shown_; }
    eng::ui::Button* back_button() const { return back_; }
    eng::Node3D* holder() const { return holder_; }

    // A cell's text as shown: its name, or for a lock "%d*", "%dD" or "%s  %d*".
    static std::string cell_text(const GarageCell& cell);

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_list(eng::ui::Control& root);
    void build_side(eng::ui::Control& root);
    void build_cards(eng::ui::Control& root);
    void build_cell(const GarageCell& cell, int columns);
    void rebuild_preview(float from_scale, double time);
    void mark_list();
    void locked_feedback(const std::string& text);
    void store(const std::string& key, const std::optional<eng::Variant>& value);
    bool on_input(const eng::InputEvent& ev);
    GarageLocks locks() const;
    std::string car_id() const;
    bool shown_unlocked() const;

    Game& game_;
    Progress* progress_;
    MenuView view_;
    int index_ = 0;
    int tab_ = 0;
    double drag_spin_ = 0.0;
    double turn_ = 0.0;
    bool entered_ = false;
    int feedback_generation_ = 0;
    int pending_focus_ = -1;
    eng::Node3D* pivot_ = nullptr;
    eng::Node3D* holder_ = nullptr;
    eng::ui::Label* name_ = nullptr;
    eng::ui::Label* type_ = nullptr;
    eng::ui::Control* custom_box_ = nullptr;
    eng::ui::GridContainer* grid_ = nullptr;
    eng::ui::Control* lock_panel_ = nullptr;
    std::vector<eng::ui::Label*> lock_lines_;
    std::vector<eng::ui::Button*> car_buttons_;
    std::vector<eng::ui::Button*> tab_buttons_;
    std::vector<eng::ui::Button*> cell_buttons_;
    std::vector<GarageCell> cells_;
    std::vector<std::pair<eng::ui::Label*, eng::ui::Label*>> stat_rows_;
    eng::ui::Label* badges_title_ = nullptr;
    eng::ui::Label* no_badges_ = nullptr;
    std::vector<std::string> badges_shown_;
    eng::ui::Button* back_ = nullptr;
};

}  // namespace pf
