// The victory screen: the winner's banner growing in, a subtitle by mode, the notice of cars just unlocked,
// the podium on the menu set with confetti falling over it, and two buttons: back to the menu, or the next
// match (in a LAN game: back to the game's room). Its root is named "Victory".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/screens/victory_podium.h"
#include "game/screens/victory_view.h"

namespace eng {
class Renderer;
struct InputEvent;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Label;
class Particles2D;
}  // namespace eng::ui

namespace pf {

class Victory : public eng::ui::CanvasLayer {
  public:
    static constexpr const char* NODE_NAME = "Victory";
    static constexpr const char* SCREEN = "victory";
    static constexpr double BANNER_GROW = 0.45;
    static constexpr double UNLOCK_AT = 0.9;
    static constexpr double UNLOCK_GROW = 0.4;
    static constexpr double PULSE_HALF = 0.5;
    static constexpr int CONFETTI_PIECES = 28;
    static constexpr double CONFETTI_LIFE = 5.0;
    static constexpr double CONFETTI_RUN_AHEAD = 2.0;

    struct Links {
        VictoryView view;
        std::function<bool()> lan_game;  // asked when the buttons are built and again when one is used
        VictoryPodium::CarBuilder car;   // the cars as they ran in the match
        eng::Renderer* renderer = nullptr;
        std::function<void()> menu;    // "MENU"
        std::function<void()> again;   // the second button
        std::function<void()> cancel;  // the back input
        std::function<void(const std::string&)> sound;
        std::function<void()> unlocks_shown;  // the notice is built: it must not show again
    };

    explicit Victory(Links links);
    ~Victory() override;

    const VictoryView& view() const { return links_.view; }
    eng::ui::Control* banner() const { return banner_; }
    eng::ui::Label* subtitle() const { return subtitle_; }
    eng::ui::Control* unlock_notice() const { return notice_; }  // null without unlocks
    eng::ui::Button* menu_button() const { return menu_; }
    eng::ui::Button* second_button() const { return second_; }
    VictoryPodium* podium() const { return podium_; }
    const std::vector<eng::ui::Particles2D*>& confetti() const { return confetti_; }
    double time() const { return time_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;

  private:
    void build();
    void build_scene();
    void build_texts(eng::ui::Control& column);
    void build_buttons();
    void build_confetti();
    void place_confetti();
    void fit_banner();
    void start_tweens();
    bool on_input(const eng::InputEvent& ev);

    Links links_;
    eng::ui::Control* banner_ = nullptr;
    eng::ui::Label* subtitle_ = nullptr;
    eng::ui::Control* notice_ = nullptr;
    eng::ui::Button* menu_ = nullptr;
    eng::ui::Button* second_ = nullptr;
    VictoryPodium* podium_ = nullptr;
    std::vector<eng::ui::Particles2D*> confetti_;
    eng::Vec2 laid_out_for_{0.0f};
    double time_ = 0.0;
    bool entered_ = false;
    bool left_ = false;
};

}  // namespace pf
