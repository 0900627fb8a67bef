// The mode choice ("HOE WIL JE SPELEN?"), the crossroads between the main menu and play: one button per
// way to play with its description beside it (four in a browser, without the two network ways), and
// "TERUG", over a 3D view of four customised cars on the kitchen table with a slowly swaying camera.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/menu_game.h"
#include "game/screens/menu_view.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
}

namespace pf {

class ModeSelect : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "ModeSelect";
    static constexpr const char* SCREEN = "mode_select";

    enum class Way { Quick, Multi, Online, Phones, Tournament, Challenges };
    struct Row {
        Way way;
        const char* button;
        const char* description;
    };
    // The ways this build offers, in screen order.
    static std::vector<Row> rows(bool web);

    explicit ModeSelect(MenuGame game);

    // What a way writes into the game, then the change of screen.
    void choose(Way way);
    void back();

    // The row buttons in screen order, "TERUG" last.
    const std::vector<eng::ui::Button*>& buttons() const { return buttons_; }
    eng::ui::Button* back_button() const { return buttons_.back(); }
    static std::pair<eng::Vec3, eng::Vec3> camera_at(double t);

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    bool on_input(const eng::InputEvent& ev);

    MenuGame game_;
    MenuView view_;
    std::vector<eng::ui::Button*> buttons_;
    double t_ = 0.0;
    bool entered_ = false;
};

}  // namespace pf
