// The car choice of a quick game ("KIES JE AUTO"): the cars one at a time on a turning stand beside a panel
// with name, type, three meters and the special (or, for a locked car, a padlock with the unlock rule and
// the progress towards it), arrows to step, a strip of thumbnails, and "TERUG" / "KIEZEN". Choosing an
// unlocked car writes it into the game and leads to the table choice; a locked one only shakes the panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/menu_game.h"
#include "game/screens/menu_view.h"

namespace eng {
struct InputEvent;
class Node3D;
class Tween;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class CarThumb;

class CarSelect : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "CarSelect";
    static constexpr const char* SCREEN = "car_select";
    static constexpr double SPIN = 0.6;  // radians a second
    static constexpr double DRAG_SPIN = 0.004;
    static constexpr float LOCKED_ALPHA = 0.45f;
    static constexpr int LOCKED_BUZZ_MS = 40;

    explicit CarSelect(MenuGame game);

    void step(int by);
    void show_car(int index);
    void choose();
    void back();
    void thumb_clicked(int index);

    int index() const { return index_; }
    bool shown_locked() const;
    double drag_spin() const { return drag_spin_; }
    double pivot_turn() const { return turn_; }
    // The panel's texts as shown.
    eng::ui::Label* name_label() const { return name_; }
    eng::ui::Label* type_label() const { return type_; }
    eng::ui::Label* special_label() const { return special_; }
    eng::ui::Label* lock_label() const { return lock_text_; }
    eng::ui::Control* lock_row() const { return lock_row_; }
    eng::ui::Control* panel() const { return panel_; }
    eng::ui::Control* meter(int i) const { return meters_[size_t(i)]; }
    eng::ui::Button* choose_button() const { return choose_; }
    eng::ui::Button* back_button() const { return back_; }
    eng::ui::Button* prev_button() const { return prev_; }
    eng::ui::Button* next_button() const { return next_; }
    const std::vector<CarThumb*>& thumbs() const { return thumbs_; }
    bool shaking() const { return shaking_; }

    // The lock row's second line: the rule and "(current/needed)".
    static std::string lock_text(const std::string& rule, std::pair<int, int> progress);

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_panel(eng::ui::Control& root);
    void build_strip(eng::ui::Control& root);
    bool on_input(const eng::InputEvent& ev);
    void shake();

    MenuGame game_;
    MenuView view_;
    int index_ = 0;
    double drag_spin_ = 0.0;
    double turn_ = 0.0;
    bool entered_ = false;
    bool shaking_ = false;
    float panel_x_ = 0.0f;
    std::weak_ptr<eng::Tween> shake_;
    eng::Node3D* pivot_ = nullptr;
    eng::Node3D* holder_ = nullptr;
    eng::ui::Control* panel_ = nullptr;
    eng::ui::Label* name_ = nullptr;
    eng::ui::Label* type_ = nullptr;
    eng::ui::Label* special_ = nullptr;
    eng::ui::Control* lock_row_ = nullptr;
    eng::ui::Label* lock_text_ = nullptr;
    std::vector<eng::ui::Control*> meters_;
    eng::ui::Button* prev_ = nullptr;
    eng::ui::Button* next_ = nullptr;
    eng::ui::Button* back_ = nullptr;
    eng::ui::Button* choose_ = nullptr;
    std::vector<CarThumb*> thumbs_;
};

}  // namespace pf
