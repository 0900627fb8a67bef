// The challenge result screen ("challenge_result"), which closes every challenge attempt: whether it
// succeeded and why not, the earned stars lit one by one, the goal, rules and bonus conditions ticked or
// crossed, the time, the best and the total of stars, new garage rewards and newly opened challenges, and
// the ways on: again, the next challenge (when it is open) or the challenges menu.
//
// It reads `challenge_result` of Game once, when built; a missing key reads as its default and an id in no
// row shows the first challenge. Its root is named "ChallengeResult".
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/ui/canvas_layer.h"

namespace eng {
struct InputEvent;
}

namespace eng::ui {
class Button;
class Control;
class Label;
class PanelContainer;
}  // namespace eng::ui

namespace pf {

class Game;

class ChallengeResultScreen : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "ChallengeResult";
    static constexpr const char* SCREEN = "challenge_result";
    static constexpr double STAR_FIRST = 0.35;  // the first earned star lights this long after the build
    static constexpr double STAR_STEP = 0.35;
    static constexpr double STAR_GROW = 0.25;
    static constexpr float STAR_FROM = 0.4f;

    explicit ChallengeResultScreen(Game& game);
    ~ChallengeResultScreen() override;

    // The id of the challenge shown (the first one when the result names none in the catalogue).
    const std::string& shown_id() const { return shown_id_; }
    // Index of the next challenge when it exists and is open; -1 otherwise.
    int next_index() const { return next_; }

    eng::ui::PanelContainer* panel() const { return panel_; }
    eng::ui::Label* head() const { return head_; }
    eng::ui::Label* title() const { return title_; }
    const std::vector<eng::ui::Control*>& stars() const { return stars_; }
    eng::ui::Label* reason() const { return reason_; }  // null after a success
    // The checklist: its texts and whether each was ticked, in order.
    const std::vector<eng::ui::Label*>& check_texts() const { return check_texts_; }
    const std::vector<bool>& check_oks() const { return check_oks_; }
    eng::ui::Label* info() const { return info_; }
    const std::vector<eng::ui::Label*>& notices() const { return notices_; }
    eng::ui::Button* retry_button() const { return retry_; }
    eng::ui::Button* next_button() const { return next_button_; }  // null when there is no next
    eng::ui::Button* menu_button() const { return menu_; }

    void retry();
    void next();
    void to_menu();

  protected:
    void _enter_tree() override;

  private:
    void build();
    void add_checks(eng::ui::Control& column, const eng::Array& list, const std::string& prefix);
    void light_star(size_t i);
    bool on_input(const eng::InputEvent& ev);

    Game& game_;
    eng::Dictionary result_;
    std::string shown_id_;
    bool success_ = false;
    int earned_ = 0;
    int next_ = -1;
    bool entered_ = false;
    bool left_ = false;

    eng::ui::PanelContainer* panel_ = nullptr;
    eng::ui::Label* head_ = nullptr;
    eng::ui::Label* title_ = nullptr;
    std::vector<eng::ui::Control*> stars_;
    eng::ui::Label* reason_ = nullptr;
    std::vector<eng::ui::Label*> check_texts_;
    std::vector<bool> check_oks_;
    eng::ui::Label* info_ = nullptr;
    std::vector<eng::ui::Label*> notices_;
    eng::ui::Button* retry_ = nullptr;
    eng::ui::Button* next_button_ = nullptr;
    eng::ui::Button* menu_ = nullptr;
};

}  // namespace pf
