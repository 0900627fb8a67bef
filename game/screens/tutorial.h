// The tutorial: six illustrated pages (the goal, touch steering, controller steering, power-ups, table
// hazards, the ways to play), stepped through with "VOLGENDE" or skipped with "OVERSLAAN". Finishing or
// skipping marks it seen in the progress record and goes where the caller asked (the mode choice after
// the first "SPELEN", the main menu after "UITLEG").
#pragma once

#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/menu_game.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class Label;
}  // namespace eng::ui

namespace pf {

class TutorialPicture;

class Tutorial : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Tutorial";
    static constexpr const char* SCREEN = "tutorial";

    explicit Tutorial(MenuGame game);

    int page() const { return page_; }
    void show_page(int page);
    // To the next page, or finish on the last.
    void advance();
    void finish();
    bool finished() const { return finished_; }

    eng::ui::Label* title() const { return title_; }
    eng::ui::Label* body() const { return body_; }
    eng::ui::Button* skip_button() const { return skip_; }
    eng::ui::Button* next_button() const { return next_; }
    TutorialPicture* picture() const { return picture_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    bool on_input(const eng::InputEvent& ev);

    MenuGame game_;
    int page_ = 0;
    bool entered_ = false;
    bool finished_ = false;
    eng::ui::Label* title_ = nullptr;
    eng::ui::Label* body_ = nullptr;
    eng::ui::Control* dots_ = nullptr;
    eng::ui::Button* skip_ = nullptr;
    eng::ui::Button* next_ = nullptr;
    TutorialPicture* picture_ = nullptr;
};

}  // namespace pf
