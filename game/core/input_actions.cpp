/*
 * Fills the input map with the driving actions and adds controller and back key entries to two
 * interface actions. A table gives each action its keys, buttons and axis sides, and one loop
 * registers them, so a new driving action needs only a new row.
 */
#include "game/core/input_actions.h"

#include <SDL.h>

#include <initializer_list>

namespace pf {

namespace {

using eng::ActionInput;

// The lists are only views of arrays that live as long as the local table, so a row must not be
// kept after register_input_actions returns.
struct ActionRow {
    const char* name;
    std::initializer_list<int> keys;
    std::initializer_list<int> buttons;
    std::initializer_list<std::pair<int, int>> axes;  // axis, side
};

}  // namespace

void register_input_actions(eng::InputMap& map) {
    const ActionRow rows[] = {
        {"steer_left",
         {SDL_SCANCODE_A, SDL_SCANCODE_LEFT},
         {eng::JOY_BUTTON_DPAD_LEFT},
         {{eng::JOY_AXIS_LEFT_X, -1}}},
        {"steer_right",
         {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT},
         {eng::JOY_BUTTON_DPAD_RIGHT},
         {{eng::JOY_AXIS_LEFT_X, 1}}},
        {"accelerate",
         {SDL_SCANCODE_W, SDL_SCANCODE_UP},
         {eng::JOY_BUTTON_A},
         {{eng::JOY_AXIS_TRIGGER_RIGHT, 1}}},
        {"brake",
         {SDL_SCANCODE_S, SDL_SCANCODE_DOWN},
         {eng::JOY_BUTTON_X},
         {{eng::JOY_AXIS_TRIGGER_LEFT, 1}}},
        {"boost",
         {SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
         {eng::JOY_BUTTON_RIGHT_SHOULDER, eng::JOY_BUTTON_B},
         {}},
        {"pause", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}, {eng::JOY_BUTTON_START}, {}},
        {"horn", {SDL_SCANCODE_H}, {eng::JOY_BUTTON_Y, eng::JOY_BUTTON_LEFT_SHOULDER}, {}},
    };
    for (const ActionRow& row : rows) {
        // The action is created before its events are added, with the shared dead zone.
        map.add_action(row.name, ACTION_DEADZONE);
        for (int k : row.keys) map.action_add_event(row.name, ActionInput::physical_key(k));
        for (int b : row.buttons) map.action_add_event(row.name, ActionInput::joy_button(b));
        // The side picks one half of an axis, so the left stick's X serves steer_left with -1 and
        // steer_right with 1.
        for (auto [axis, side] : row.axes) map.action_add_event(row.name, ActionInput::joy_axis(axis, side));
    }
    // The interface layer owns these two with its own keys and dead zone; only entries are added.
    for (const char* ui : {"ui_accept", "ui_cancel"})
        if (!map.has_action(ui)) map.add_action(ui);
    // Button A also accelerates, and B below also boosts; the same press can match a driving
    // action and an interface action.
    map.action_add_event("ui_accept", ActionInput::joy_button(eng::JOY_BUTTON_A));
    map.action_add_event("ui_cancel", ActionInput::joy_button(eng::JOY_BUTTON_B));
    map.action_add_event("ui_cancel", ActionInput::physical_key(SDL_SCANCODE_AC_BACK));
}

}  // namespace pf
