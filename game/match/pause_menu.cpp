/*
 * Builds two panels in one centred container, the main list and the team swap list, and shows one
 * at a time. Resuming is passed on through on_resume, while restart and leave unpause the tree and
 * change the screen themselves. A press on a car goes through press_car to the game's swap_team,
 * then to on_team_swap for each changed car, and ends in rebuild, which makes the car buttons
 * anew.
 */
#include "game/match/pause_menu.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"

namespace pf {

namespace ui = eng::ui;

namespace {

// The parent takes ownership, so the plain pointer is taken before the move and stays usable as
// long as the parent keeps the child. Shrinking to the centre keeps a child from being stretched
// to the column's width.
template <class T>
T* put(ui::Control* parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    raw->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    parent->add_child(std::move(child));
    return raw;
}

eng::Color darkened(eng::Color c, float by) {
    return eng::Color(c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a);
}

}  // namespace

PauseMenu::PauseMenu(Game* game) : ui::Control("PauseMenu"), game_(game) {
    mouse_filter = ui::MouseFilter::Stop;  // nothing beneath is reachable while the menu is open
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;

    main_ = centre->add<ui::VBoxContainer>("Main");
    main_->separation = 26;
    put(main_, UiKit::banner("PAUZE", 90));
    resume_ = put(main_, UiKit::button("VERDER", 56, 560));
    swap_ = put(main_, UiKit::button("TEAMS WISSELEN", 56, 560));
    restart_ = put(main_, UiKit::button("OPNIEUW", 56, 560));
    leave_ = put(main_, UiKit::button("MENU", 56, 560));
    resume_->pressed.connect(this, [this] {
        // Calling an empty std::function throws, so a menu without a display attached does nothing
        // here.
        if (on_resume) on_resume();
    });
    swap_->pressed.connect(this, [this] { open_swap(); });
    restart_->pressed.connect(this, [this] { restart(); });
    leave_->pressed.connect(this, [this] { leave(); });

    swap_panel_ = centre->add<ui::VBoxContainer>("Swap");
    swap_panel_->separation = 18;
    put(swap_panel_, UiKit::banner("TEAMS WISSELEN", 72));
    hint_ = put(swap_panel_, UiKit::label(HINT_NOW, 30, COLOR_CREAM, 8));
    hint_->horizontal_alignment = ui::HAlign::Center;
    list_ = put(swap_panel_, std::make_unique<ui::VBoxContainer>("Cars"));
    list_->separation = 14;
    done_ = put(swap_panel_, UiKit::button("KLAAR", 50, 640));
    done_->pressed.connect(this, [this] { close_swap(); });
    swap_panel_->hide();
}

void PauseMenu::_draw() {
    draw_rect(ui::Rect2(eng::Vec2(0.0f), size()), eng::Color(0.03f, 0.06f, 0.12f, 0.65f));
}

// Online play hides both swap and restart. Without a game the menu counts as offline, but swap
// stays hidden. Focus goes to the resume button, which is shown in each case.
void PauseMenu::show_main() {
    const bool online = game_ && game_->setup().net_online;
    swap_panel_->hide();
    main_->show();
    swap_->set_visible(game_ && game_->can_swap_teams() && !online);
    restart_->set_visible(!online);
    leave_->set_text(UiKit::t(online ? "STOPPEN" : "MENU"));
    resume_->grab_focus();
}

bool PauseMenu::swap_open() const {
    // The panel's own flag stays set when the whole menu is hidden with the panel open, so the
    // menu's visibility is checked too.
    return is_visible_in_tree() && swap_panel_->visible;
}

void PauseMenu::open_swap() {
    main_->hide();
    swap_panel_->show();
    rebuild(0);
}

void PauseMenu::close_swap() {
    swap_panel_->hide();
    main_->show();
    swap_->grab_focus();
}

// Needs a game and a team of 0 or 1, since `team` indexes the name table; rebuild checks both
// before it calls this. Cars without a player index are labelled as CPU.
std::string PauseMenu::car_text(const std::string& car_id, int team) const {
    const int player = game_->setup().player_index_of(car_id);
    const std::string name = game_->display_name(car_id);
    const std::string who = player >= 0 ? game_->player_label(player) + ": " + name : "CPU: " + name;
    const std::string team_name = UiKit::t(std::string(TEAM_NAMES[size_t(team)]));
    return who + "   " + format_text(UiKit::t("TEAM %s"), {team_name});
}

void PauseMenu::rebuild(int focus) {
    if (!game_) return;
    hint_->set_text(game_->setup().multi_mode == "teams" ? HINT_TEAMS : HINT_NOW);
    // A button may be rebuilt from its own press: hide the old ones now and free them after the frame.
    for (ui::Button* b : cars_) {
        b->hide();
        b->queue_free();
    }
    cars_.clear();
    car_ids_.clear();
    for (const std::string& id : game_->match().match_cars) {
        const int team = game_->next_team_of(id);
        // A car without a valid team gets no button, so positions count buttons and not entries of
        // match_cars: of A, B, C with B skipped, C has position 1. cars_ and car_ids_ grow
        // together so that one position fits both.
        if (team < 0 || team > 1) continue;
        ui::Button* b = put(list_, UiKit::button(car_text(id, team), 44, 640));
        UiKit::set_button_rest(*b, darkened(TEAM_COLORS[size_t(team)], 0.35f), TEAM_COLORS[size_t(team)]);
        const int position = int(cars_.size());
        b->pressed.connect(this, [this, position] { press_car(position); });
        cars_.push_back(b);
        car_ids_.push_back(id);
    }
    // The clamp needs at least one button, as its upper bound would otherwise be -1. It also keeps
    // the focus in the list if there are now fewer cars.
    if (!cars_.empty()) cars_[size_t(std::clamp(focus, 0, int(cars_.size()) - 1))]->grab_focus();
}

void PauseMenu::press_car(int position) {
    if (!game_ || position < 0 || position >= int(car_ids_.size())) return;
    const std::string id = car_ids_[size_t(position)];
    const std::vector<std::string> changed = game_->swap_team(id);
    if (changed.empty()) {
        // An empty result means the swap was refused. The rebuild comes first because it resets
        // the hint, which would wipe out the refusal text.
        rebuild(position);
        hint_->set_text(HINT_REFUSED);
        return;
    }
    // One swap can change several cars, so each one is reported before the list is drawn up again.
    for (const std::string& c : changed)
        if (on_team_swap) on_team_swap(c);
    rebuild(position);
}

void PauseMenu::restart() {
    if (!game_ || !tree()) return;
    // The pause belongs to the tree and not to this menu, so left on it would carry over to the
    // next screen.
    tree()->paused = false;
    game_->restart_current_match();
    game_->goto_screen(Arena::SCREEN);
}

void PauseMenu::leave() {
    if (!game_ || !tree()) return;
    tree()->paused = false;
    if (game_->setup().net_online) {
        // The session is left before the screen changes. If the node is not a NetService the cast
        // gives null, and the menu still goes to the online screen.
        if (auto* net = dynamic_cast<NetService*>(tree()->root()->get_node(std::string("Net")))) net->leave();
        game_->goto_screen("online");
    } else {
        game_->goto_screen(Game::MAIN_MENU);
    }
}

}  // namespace pf
