// The challenges menu ("challenges"), the door to the fifteen challenges: a card for each with its best
// stars or its lock, the details of the selected one, the total of stars against the garage rewards, a car
// picker for challenges that leave the car to the player, and START. The total and every lock are taken
// once on entry. Its root is named "ChallengesMenu".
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
class VBoxContainer;
}  // namespace eng::ui

namespace pf {

class Game;

class ChallengesMenu : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "ChallengesMenu";
    static constexpr const char* SCREEN = "challenges";
    static constexpr const char* BACK_SCREEN = "mode_select";
    static constexpr int PER_ROW = 5;
    // A stick pushed less than this far on START leaves the car alone and moves the focus as usual.
    static constexpr float STICK_STEP = 0.6f;
    static constexpr float SHAKE_ANGLE = 0.04f;
    static constexpr double SHAKE_STEP = 0.04;

    explicit ChallengesMenu(Game& game);
    ~ChallengesMenu() override;

    int _index = 0;
    std::vector<eng::ui::Button*> _cards;
    std::vector<std::string> _car_ids;
    int _car_pos = 0;

    void _select(int index);
    void _press_card(int index);
    void _step_car(int delta);
    void _play();
    void _back();
    // The first open challenge without stars; -1 when every open one has some.
    int _first_unfinished() const;

    bool is_open(int index) const;
    bool fixed_car() const;
    int total() const { return total_; }

    eng::ui::Label* star_total() const { return star_total_; }
    eng::ui::Label* next_reward() const { return next_reward_; }
    const std::vector<eng::ui::Control*>& reward_chips() const { return chips_; }
    eng::ui::Label* detail_title() const { return title_; }
    eng::ui::Label* meta() const { return meta_; }
    eng::ui::Label* description() const { return desc_; }
    eng::ui::Label* goal_line() const { return goal_; }
    // The three rows of the star list, each a star icon and a text.
    const std::vector<eng::ui::Control*>& star_icons() const { return star_icons_; }
    const std::vector<eng::ui::Label*>& star_texts() const { return star_texts_; }
    eng::ui::Control* car_row() const { return car_row_; }
    eng::ui::Label* car_label() const { return car_label_; }
    eng::ui::Button* left_arrow() const { return left_; }
    eng::ui::Button* right_arrow() const { return right_; }
    eng::ui::Label* lock_text() const { return lock_; }
    eng::ui::Button* start_button() const { return start_; }
    eng::ui::Button* back_button() const { return back_; }

  protected:
    void _enter_tree() override;

  private:
    void build();
    void build_grid(eng::ui::Control& column);
    void build_rewards(eng::ui::Control& column);
    void build_detail(eng::ui::Control& row);
    void link_focus();
    std::unique_ptr<eng::ui::Button> _make_card(int index);
    void _update_totals();
    void _refresh_car();
    void fill_star_list(const eng::Dictionary& ch, int best);
    void shake(eng::ui::Control& card);
    int best_of(int index) const;
    bool on_early_input(const eng::InputEvent& ev);
    bool on_late_input(const eng::InputEvent& ev);

    Game& game_;
    int total_ = 0;
    bool entered_ = false;
    bool left_screen_ = false;

    eng::ui::Label* star_total_ = nullptr;
    eng::ui::Label* next_reward_ = nullptr;
    std::vector<eng::ui::Control*> chips_;
    eng::ui::Label* title_ = nullptr;
    eng::ui::Label* meta_ = nullptr;
    eng::ui::Label* desc_ = nullptr;
    eng::ui::Label* goal_ = nullptr;
    eng::ui::VBoxContainer* star_list_ = nullptr;
    std::vector<eng::ui::Control*> star_icons_;
    std::vector<eng::ui::Label*> star_texts_;
    eng::ui::Control* car_row_ = nullptr;
    eng::ui::Label* car_label_ = nullptr;
    eng::ui::Button* left_ = nullptr;
    eng::ui::Button* right_ = nullptr;
    eng::ui::Label* lock_ = nullptr;
    eng::ui::Button* start_ = nullptr;
    eng::ui::Button* back_ = nullptr;
};

}  // namespace pf
