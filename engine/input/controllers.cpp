/*
 * Keeps open joysticks under small device numbers and turns SDL events into InputEvents. SDL names
 * a joystick by an index that shifts as devices come and go, and by an instance id that lasts for
 * one connection; pads_ is keyed by neither, but by the device number callers use. by_instance
 * serves incoming events and by_device serves queries. A pad holds a joystick handle, plus a
 * controller handle once SDL has a mapping for it. If SDL's subsystems fail to start, available_
 * is false and no pad is added.
 */
#include "engine/input/controllers.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

Controllers::Controllers() {
    available_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    // Pads present at start-up are opened without reporting a connection; connected_devices lists
    // them. SDL's own added events for them are then skipped by add_joystick as already known.
    std::vector<InputEvent> ignored;
    if (available_) scan(ignored);
}

Controllers::~Controllers() {
    // After SDL_Quit the handles are gone already; closing them then would touch freed memory.
    if (!available_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (auto& [dev, pad] : pads_) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
        if (pad.joystick) SDL_JoystickClose(pad.joystick);
    }
    pads_.clear();
    if (available_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

float Controllers::axis_value(int16_t raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
}

void Controllers::scan(std::vector<InputEvent>& out) {
    if (!available_) return;
    SDL_LockJoysticks();
    int n = SDL_NumJoysticks();
    SDL_UnlockJoysticks();
    for (int i = 0; i < n; ++i) add_joystick(i, out);
}

void Controllers::add_joystick(int device_index, std::vector<InputEvent>& out) {
    SDL_JoystickID inst = SDL_JoystickGetDeviceInstanceID(device_index);
    // A negative id means the index names no device any more. Known instances are skipped because
    // SDL announces a game controller both as a joystick and as a controller, and it would
    // otherwise get two device numbers.
    if (inst < 0 || by_instance(inst)) return;
    SDL_Joystick* js = SDL_JoystickOpen(device_index);
    if (!js) return;
    // Takes the lowest free number: with 0 and 2 connected, the newcomer becomes 1, so numbers of
    // removed pads are used again.
    int device = 0;
    while (pads_.count(device)) ++device;
    // The entry is made only after the joystick has opened, so other methods can use pad.joystick
    // without a null check.
    Pad& pad = pads_[device];
    pad.device = device;
    pad.instance = inst;
    pad.joystick = js;
    open_controller(pad);
    out.push_back(InputEvent::joy_connection(device, true));
}

// Gives the pad a controller handle if it has none and SDL knows a mapping. SDL opens by index
// while the pad stores its instance id, so the present index is looked up first. Repeated calls do
// nothing once the handle is open, which lets add_mapping run it over every pad.
void Controllers::open_controller(Pad& pad) {
    if (pad.controller) return;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == pad.instance) {
            if (SDL_IsGameController(i)) pad.controller = SDL_GameControllerOpen(i);
            return;
        }
    }
}

void Controllers::remove_instance(int32_t instance, std::vector<InputEvent>& out) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->second.instance != instance) continue;
        if (it->second.controller) SDL_GameControllerClose(it->second.controller);
        if (it->second.joystick) SDL_JoystickClose(it->second.joystick);
        // Reported before the erase, which destroys the key that it reads.
        out.push_back(InputEvent::joy_connection(it->first, false));
        pads_.erase(it);
        // The erase invalidates the iterator, so the loop must not go on.
        return;
    }
}

Controllers::Pad* Controllers::by_instance(int32_t instance) {
    for (auto& [dev, pad] : pads_) {
        if (pad.instance == instance) return &pad;
    }
    return nullptr;
}

const Controllers::Pad* Controllers::by_device(int device) const {
    auto it = pads_.find(device);
    return it == pads_.end() ? nullptr : &it->second;
}

// Sends joystick input that bypasses the mapping to on_raw instead of the event list, with the
// instance id replaced by the device number. A mapped pad causes these calls besides its
// controller events. Input from unknown instances, or with no listener set, is dropped.
void Controllers::raw(RawJoyEvent::Kind kind, int32_t instance, int index, int value) {
    const Pad* pad = by_instance(instance);
    if (!pad || !on_raw) return;
    on_raw(RawJoyEvent{kind, pad->device, index, value});
}

void Controllers::handle_sdl_event(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (!available_) return;
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
            // In the two added events the which field is a device index; in the other events
            // handled here it is an instance id.
            add_joystick(e.jdevice.which, out);
            break;
        case SDL_JOYDEVICEREMOVED:
            remove_instance(e.jdevice.which, out);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // A joystick that just got a mapping becomes a game controller without reconnecting.
            SDL_JoystickID inst = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            if (Pad* pad = by_instance(inst)) {
                // The pad keeps its device number, and no second connection event is sent.
                open_controller(*pad);
            } else {
                add_joystick(e.cdevice.which, out);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const Pad* pad = by_instance(e.cbutton.which)) {
                out.push_back(
                    InputEvent::joy_button(pad->device, e.cbutton.button, e.cbutton.state == SDL_PRESSED));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const Pad* pad = by_instance(e.caxis.which)) {
                out.push_back(InputEvent::joy_axis(pad->device, e.caxis.axis, axis_value(e.caxis.value)));
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            raw(RawJoyEvent::Kind::Button, e.jbutton.which, e.jbutton.button, e.jbutton.state == SDL_PRESSED);
            break;
        case SDL_JOYAXISMOTION:
            // Axis values stay in SDL's -32768..32767 range here, unlike the -1..1 of joy_axis;
            // hat values are a bit mask of directions.
            raw(RawJoyEvent::Kind::Axis, e.jaxis.which, e.jaxis.axis, e.jaxis.value);
            break;
        case SDL_JOYHATMOTION:
            raw(RawJoyEvent::Kind::Hat, e.jhat.which, e.jhat.hat, e.jhat.value);
            break;
        default:
            break;
    }
}

std::vector<int> Controllers::connected_devices() const {
    std::vector<int> out;
    for (const auto& [dev, pad] : pads_) out.push_back(dev);
    return out;
}

bool Controllers::is_connected(int device) const {
    return by_device(device) != nullptr;
}

ControllerInfo Controllers::info(int device) const {
    ControllerInfo ci;
    const Pad* pad = by_device(device);
    // An unknown device gives a default ControllerInfo.
    if (!pad) return ci;
    ci.device = device;
    char buf[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad->joystick), buf, sizeof buf);
    ci.guid = buf;
    const char* nm = pad->controller ? SDL_GameControllerName(pad->controller) : nullptr;
    // Either name can be null, and a std::string must not be assigned a null pointer, so the last
    // resort is an empty name.
    if (!nm) nm = SDL_JoystickName(pad->joystick);
    ci.name = nm ? nm : "";
    ci.is_game_controller = pad->controller != nullptr;
    ci.raw_buttons = SDL_JoystickNumButtons(pad->joystick);
    ci.raw_axes = SDL_JoystickNumAxes(pad->joystick);
    ci.raw_hats = SDL_JoystickNumHats(pad->joystick);
    return ci;
}

bool Controllers::add_mapping(const std::string& line) {
    if (!available_ || line.empty()) return false;
    // SDL looks joysticks up by a GUID whose name checksum (hex digits 4..7) is zeroed, so a line that
    // names a controller by the GUID it reports is installed under that form too.
    size_t comma = line.find(',');
    // Only a line whose first field has the 32 characters of a GUID is rewritten; if digits 4..7
    // are zero already, the line itself is that form.
    if (comma == 32 && line.compare(4, 4, "0000") != 0) {
        std::string plain = line;
        plain.replace(4, 4, "0000");
        SDL_GameControllerAddMapping(plain.c_str());
    }
    // The line as given decides the result. SDL returns 1 for a new mapping and 0 for an updated
    // one, so only negative values are failures.
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) return false;
    // Joysticks that had no mapping become controllers at once; SDL also announces them, which is harmless.
    for (auto& [dev, pad] : pads_) open_controller(pad);
    return true;
}

std::string Controllers::mapping_for_guid(const std::string& guid) const {
    if (!available_ || guid.size() != 32) return {};
    if (char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()))) {
        // SDL hands over the string, so it is copied and then released with SDL_free.
        std::string out = m;
        SDL_free(m);
        return out;
    }
    // If the lookup by GUID finds nothing, an open controller that reports this same GUID can
    // still tell which mapping it uses.
    for (const auto& [dev, pad] : pads_) {
        if (pad.controller && info(dev).guid == guid) return mapping(dev);
    }
    return {};
}

std::string Controllers::mapping(int device) const {
    const Pad* pad = by_device(device);
    if (!pad || !pad->controller) return {};
    char* m = SDL_GameControllerMapping(pad->controller);
    if (!m) return {};
    std::string out = m;
    SDL_free(m);
    return out;
}

bool Controllers::rumble(int device, float weak, float strong, double seconds) {
    const Pad* pad = by_device(device);
    if (!pad) return false;
    auto motor = [](float v) {
        // lround needs a finite number, so NaN and infinity switch the motor off. A strength of
        // 0.5 gives 32767.5, rounded to 32768.
        return Uint16(std::lround((std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f) * 65535.0f));
    };
    // Limited to a minute, which also keeps the cast to Uint32 in range: 0.25 s gives 250 ms and
    // 90 s gives 60000. Negative or non-finite times give 0.
    double ms = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 60.0) * 1000.0 : 0.0;
    // SDL's low-frequency motor is the strong (large) one.
    if (pad->controller) {
        // SDL returns -1 for a pad that cannot rumble, which comes out as false.
        return SDL_GameControllerRumble(pad->controller, motor(strong), motor(weak), Uint32(ms)) == 0;
    }
    return SDL_JoystickRumble(pad->joystick, motor(strong), motor(weak), Uint32(ms)) == 0;
}

bool Controllers::raw_button(int device, int index) const {
    const Pad* pad = by_device(device);
    // Reads the state as of SDL's last joystick update. Negative indices stop here; SDL answers 0
    // for those past the end, so both read as not pressed.
    return pad && index >= 0 && SDL_JoystickGetButton(pad->joystick, index) != 0;
}

int Controllers::raw_axis(int device, int index) const {
    const Pad* pad = by_device(device);
    return pad && index >= 0 ? SDL_JoystickGetAxis(pad->joystick, index) : 0;
}

int Controllers::raw_hat(int device, int index) const {
    const Pad* pad = by_device(device);
    // 0 is also SDL's value for a centred hat, so a missing device reads as a hat at rest.
    return pad && index >= 0 ? SDL_JoystickGetHat(pad->joystick, index) : 0;
}

}  // namespace eng
