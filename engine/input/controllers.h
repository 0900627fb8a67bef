// Game controllers through SDL's game-controller layer. Each joystick gets a device id of the game's
// own numbering: the lowest id from 0 not in use when it connects (so ids stay small and a controller
// that is plugged back in usually gets its old id); SDL's instance ids never reach the game.
// Raw joystick buttons, axes and hats are reported too, for capturing a controller's layout.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

struct _SDL_Joystick;
struct _SDL_GameController;

namespace eng {

struct ControllerInfo {
    int device = -1;
    std::string guid;  // 32 hex digits, as mapping lines name it
    std::string name;
    bool is_game_controller = false;  // has a mapping: standard-layout events arrive
    int raw_buttons = 0, raw_axes = 0, raw_hats = 0;
};

struct RawJoyEvent {
    enum class Kind { Button, Axis, Hat };
    Kind kind = Kind::Button;
    int device = -1;
    int index = 0;
    int value = 0;  // button 0/1, axis -32768..32767, hat mask (SDL_HAT_*)
};

class Controllers {
  public:
    // Starts SDL's joystick and game-controller subsystems (reference counted by SDL) and takes every
    // joystick already present.
    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    bool available() const { return available_; }

    // Turns one SDL event into input events (connection, buttons, axes); raw joystick events go to
    // on_raw. Events of other kinds are ignored.
    void handle_sdl_event(const SDL_Event& event, std::vector<InputEvent>& out);
    // Picks up joysticks SDL knows about but no event has announced yet.
    void scan(std::vector<InputEvent>& out);

    std::vector<int> connected_devices() const;  // ascending ids
    bool is_connected(int device) const;
    ControllerInfo info(int device) const;  // device -1 when not connected
    std::string guid(int device) const { return info(device).guid; }
    std::string name(int device) const { return info(device).name; }

    // Installs a mapping line in SDL's format; it replaces the mapping of that GUID and applies at once
    // to connected controllers. False when SDL refuses the line.
    bool add_mapping(const std::string& line);
    // SDL's current mapping line for a GUID ("" when none), e.g. to restore it later. Controllers SDL
    // maps by itself (not from its database) answer through a connected controller of that GUID.
    std::string mapping_for_guid(const std::string& guid) const;
    std::string mapping(int device) const;

    // Vibration with motor strengths 0..1 for a duration; false when the controller cannot.
    bool rumble(int device, float weak, float strong, double seconds);

    bool raw_button(int device, int index) const;
    int raw_axis(int device, int index) const;
    int raw_hat(int device, int index) const;

    std::function<void(const RawJoyEvent&)> on_raw;

    // Standard-layout axis value from SDL's int16 (sticks -1..1, triggers 0..1).
    static float axis_value(int16_t raw);

  private:
    struct Pad {
        int device = -1;
        int32_t instance = -1;
        _SDL_Joystick* joystick = nullptr;
        _SDL_GameController* controller = nullptr;
    };
    void add_joystick(int device_index, std::vector<InputEvent>& out);
    void remove_instance(int32_t instance, std::vector<InputEvent>& out);
    void open_controller(Pad& pad);
    Pad* by_instance(int32_t instance);
    const Pad* by_device(int device) const;
    void raw(RawJoyEvent::Kind kind, int32_t instance, int index, int value);

    bool available_ = false;
    std::map<int, Pad> pads_;  // by device id
};

}  // namespace eng
