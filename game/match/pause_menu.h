// The pause menu of the in-match display: a dimmed full-screen layer with the main list (resume, team
// swap, restart, leave) or the team swap panel. Whether the game actually pauses is the display's call
// (never during LAN play); this layer only shows, focuses and reacts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace eng::ui {
class Button;
class Label;
class VBoxContainer;
}  // namespace eng::ui

namespace pf {

class Game;

class PauseMenu : public eng::ui::Control {
  public:
    static constexpr const char* HINT_TEAMS =
        "Tik op een auto om te wisselen. Geldt vanaf de volgende ronde.";
    static constexpr const char* HINT_NOW = "Tik op een auto om te wisselen. Geldt meteen.";
    static constexpr const char* HINT_REFUSED = "Elk team heeft minstens 1 auto nodig.";

    explicit PauseMenu(Game* game);

    // Closes the menu ("VERDER"); the display owns the pause state.
    std::function<void()> on_resume;
    // Gives a live car its new team at once (the match scene's apply_team_swap); may be empty.
    std::function<void(const std::string& car_id)> on_team_swap;

    // The main list as it is on opening: which buttons show, the last one's text, focus on "VERDER".
    void show_main();
    void open_swap();
    void close_swap();
    bool swap_open() const;
    void press_car(int position);

    eng::ui::Button* resume_button() const { return resume_; }
    eng::ui::Button* swap_button() const { return swap_; }
    eng::ui::Button* restart_button() const { return restart_; }
    eng::ui::Button* leave_button() const { return leave_; }
    eng::ui::Button* done_button() const { return done_; }
    eng::ui::Label* hint() const { return hint_; }
    const std::vector<eng::ui::Button*>& car_buttons() const { return cars_; }
    std::vector<std::string> car_ids() const { return car_ids_; }

  protected:
    void _draw() override;

  private:
    void rebuild(int focus);
    void restart();
    void leave();
    std::string car_text(const std::string& car_id, int team) const;

    Game* game_;
    eng::ui::VBoxContainer* main_ = nullptr;
    eng::ui::VBoxContainer* swap_panel_ = nullptr;
    eng::ui::VBoxContainer* list_ = nullptr;
    eng::ui::Button *resume_ = nullptr, *swap_ = nullptr, *restart_ = nullptr, *leave_ = nullptr,
                    *done_ = nullptr;
    eng::ui::Label* hint_ = nullptr;
    std::vector<eng::ui::Button*> cars_;
    std::vector<std::string> car_ids_;
};

}  // namespace pf
