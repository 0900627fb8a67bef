// The input of one scene tree: events in (from SDL or injected), the handler pipeline, the named actions
// and what is held. Reached as InputServer::of(tree); its flush runs in the tree's FrameBegin hook, so
// each frame's events are delivered before any node processes.
//
// Per event: Catcher, Overlay and ScreenEarly handlers first; if none consumed it, it updates the held
// state and the actions, and then goes to the Game, Controls and Late handlers (a consumption there does
// not undo the state). Connection events always update the list of controllers.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/controllers.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/input_pipeline.h"
#include "engine/input/input_state.h"
#include "engine/input/sdl_event_converter.h"
#include "engine/scene/signal.h"

namespace eng {

class SceneTree;

class InputServer {
  public:
    // A flush delivers at most this many events; the rest wait for the next frame (a handler that keeps
    // injecting events cannot hang the frame).
    static constexpr int MAX_EVENTS_PER_FLUSH = 1024;

    InputServer();
    ~InputServer();
    InputServer(const InputServer&) = delete;
    InputServer& operator=(const InputServer&) = delete;

    // The tree's input, hooked into its FrameBegin on first use.
    static InputServer& of(SceneTree& tree);
    void attach(SceneTree& tree);
    SceneTree* tree() const { return tree_; }

    // ---- events in
    // Converts one SDL event and queues the result. Window focus loss releases everything held.
    void feed_sdl_event(const SDL_Event& event);
    // An event made by the program; it counts like a real one. Queued: delivered at the next flush, or
    // later in the current flush when injected by a handler during one.
    void parse_input_event(InputEvent event);
    // Delivers the queue through the pipeline (FrameBegin does this); starts a new input frame.
    void flush();
    int queued_count() const { return int(queue_.size()); }
    const InputEvent* current_event() const { return current_; }  // the one being delivered, or null
    void set_view_size(Vec2 size) { converter_.set_view_size(size); }
    SdlEventConverter& converter() { return converter_; }

    // ---- handlers
    int add_handler(const Node* owner, InputStage stage, InputPipeline::Handler fn, int priority = 0) {
        return pipeline_.add_handler(owner, stage, std::move(fn), priority);
    }
    void remove_handler(int id) { pipeline_.remove_handler(id); }
    InputPipeline& pipeline() { return pipeline_; }

    // ---- actions and held state (device DEVICE_ANY: every source)
    InputMap& map() { return map_; }
    const InputMap& map() const { return map_; }
    bool is_action_pressed(std::string_view action, int device = DEVICE_ANY) const {
        return state_.is_action_pressed(action, device);
    }
    // "Just": changed in this frame's flush.
    bool is_action_just_pressed(std::string_view action, int device = DEVICE_ANY) const {
        return state_.is_action_just_pressed(action, frame_, device);
    }
    bool is_action_just_released(std::string_view action, int device = DEVICE_ANY) const {
        return state_.is_action_just_released(action, frame_, device);
    }
    float get_action_strength(std::string_view action, int device = DEVICE_ANY) const {
        return state_.get_action_strength(action, device);
    }
    float get_action_raw_strength(std::string_view action, int device = DEVICE_ANY) const {
        return state_.get_action_raw_strength(action, device);
    }
    // strength(positive) - strength(negative), -1..1.
    float get_axis(std::string_view negative, std::string_view positive, int device = DEVICE_ANY) const {
        return get_action_strength(positive, device) - get_action_strength(negative, device);
    }
    bool is_key_pressed(int scancode) const { return state_.is_key_pressed(scancode); }
    bool is_keycode_pressed(int keycode) const { return state_.is_keycode_pressed(keycode); }
    bool is_mouse_button_pressed(int button) const { return state_.is_mouse_button_pressed(button); }
    Vec2 mouse_position() const { return state_.mouse_position(); }
    bool is_joy_button_pressed(int device, int button) const {
        return state_.is_joy_button_pressed(device, button);
    }
    float get_joy_axis(int device, int axis) const { return state_.get_joy_axis(device, axis); }
    // Holds an action by program at once (no event, no handler sees it) until action_release.
    void action_press(const std::string& action, float strength = 1.0f) {
        state_.press_action(action, true, strength, frame_);
    }
    void action_release(const std::string& action) { state_.press_action(action, false, 0.0f, frame_); }
    // Delivers an event through the whole pipeline at once; from inside a handler this nests in the
    // current delivery (parse_input_event is the queued, usual way).
    void deliver_now(const InputEvent& event) { deliver(event); }
    // Everything held is let go (as releases this frame): focus lost, screen changes if wanted.
    void release_all() { state_.release_all(frame_); }
    uint64_t input_frame() const { return frame_; }
    const InputState& state() const { return state_; }

    // ---- controllers (SDL's joystick subsystems start on first use)
    Controllers& controllers();
    bool controllers_started() const { return controllers_ != nullptr; }
    std::vector<int> get_connected_joypads();
    std::string get_joy_name(int device);
    std::string get_joy_guid(int device);
    bool add_joy_mapping(const std::string& line) { return controllers().add_mapping(line); }
    std::string joy_mapping_for_guid(const std::string& guid) { return controllers().mapping_for_guid(guid); }
    bool start_joy_vibration(int device, float weak, float strong, double seconds) {
        return controllers().rumble(device, weak, strong, seconds);
    }
    void stop_joy_vibration(int device) { controllers().rumble(device, 0.0f, 0.0f, 0.0); }
    // Vibration of the device itself (phones, tablets); desktop builds have none, so this does nothing.
    void vibrate_handheld(int milliseconds) { (void)milliseconds; }
    // Whether the display reports a touch screen.
    static bool has_touchscreen();
    // Name of a key by physical code ("A", "Return"), for showing a captured key.
    static std::string scancode_name(int scancode);
    static std::string keycode_name(int keycode);

    Signal<int, bool> joy_connection_changed;  // device, connected; when the event is delivered
    Signal<const RawJoyEvent&> raw_joy_event;  // raw buttons/axes/hats, at once (not queued)

  private:
    struct Queued {
        InputEvent event;
        bool release_all = false;
    };
    void register_default_ui_actions();
    void deliver(const InputEvent& event);

    SceneTree* tree_ = nullptr;
    int hook_id_ = 0;
    InputMap map_;
    InputState state_;
    InputPipeline pipeline_;
    SdlEventConverter converter_;
    std::unique_ptr<Controllers> controllers_;
    std::deque<Queued> queue_;
    const InputEvent* current_ = nullptr;
    bool flushing_ = false;
    uint64_t frame_ = 0;
    std::vector<InputEvent> scratch_;
};

}  // namespace eng
