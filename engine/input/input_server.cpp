/*
 * Gathers input into one queue and hands it out once per frame. SDL events pass through the
 * converter, or through the controllers when the converter declines them, and program-made events
 * join the same queue, so arrival order is kept. The FrameBegin hook calls flush, which advances
 * the frame number and passes queued events to deliver. That splits the pipeline around the state
 * update, so an early handler can keep an event from the actions. The frame number stamps each
 * change, which is how the "just pressed" queries work.
 */
#include "engine/input/input_server.h"

#include <SDL2/SDL.h>

#include "engine/scene/scene_tree.h"

namespace eng {

InputServer::InputServer() {
    register_default_ui_actions();
}

InputServer::~InputServer() {
    // The hook's lambda captures this server, so it must be gone before the members it uses are
    // destroyed.
    if (tree_ && hook_id_) tree_->remove_hook(hook_id_);
}

InputServer& InputServer::of(SceneTree& tree) {
    InputServer& in = tree.ext<InputServer>();
    if (!in.tree_) in.attach(tree);
    return in;
}

void InputServer::attach(SceneTree& tree) {
    // Only the first tree counts; a later call would otherwise add a second hook and flush twice
    // per frame.
    if (tree_) return;
    tree_ = &tree;
    hook_id_ = tree.add_hook(SceneTree::Hook::FrameBegin, [this](double) { flush(); });
}

// The interface layer's confirm, back and focus keys exist before any game code adds its own.
void InputServer::register_default_ui_actions() {
    struct Row {
        const char* name;
        std::vector<ActionInput> inputs;
    };
    const Row rows[] = {
        {"ui_accept",
         {ActionInput::physical_key(SDL_SCANCODE_RETURN), ActionInput::physical_key(SDL_SCANCODE_KP_ENTER),
          ActionInput::physical_key(SDL_SCANCODE_SPACE)}},
        {"ui_cancel", {ActionInput::physical_key(SDL_SCANCODE_ESCAPE)}},
        {"ui_up", {ActionInput::physical_key(SDL_SCANCODE_UP), ActionInput::joy_button(JOY_BUTTON_DPAD_UP)}},
        {"ui_down",
         {ActionInput::physical_key(SDL_SCANCODE_DOWN), ActionInput::joy_button(JOY_BUTTON_DPAD_DOWN)}},
        {"ui_left",
         {ActionInput::physical_key(SDL_SCANCODE_LEFT), ActionInput::joy_button(JOY_BUTTON_DPAD_LEFT)}},
        {"ui_right",
         {ActionInput::physical_key(SDL_SCANCODE_RIGHT), ActionInput::joy_button(JOY_BUTTON_DPAD_RIGHT)}},
        {"ui_focus_next", {ActionInput::physical_key(SDL_SCANCODE_TAB)}},
        {"ui_focus_prev", {}},  // Shift+Tab: the interface layer reads the modifier itself
    };
    for (const Row& r : rows) {
        // The action is added even when its row has no inputs, so ui_focus_prev exists by name and
        // can be bound later.
        map_.add_action(r.name, InputMap::DEFAULT_DEADZONE);
        for (const ActionInput& in : r.inputs) map_.action_add_event(r.name, in);
    }
}

void InputServer::feed_sdl_event(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        converter_.reset();
        // The release is queued, not applied here, to stay behind events that arrived earlier.
        // With a key press still waiting, an immediate release would run first and the press would
        // then leave the key held.
        queue_.push_back({InputEvent{}, true});
        return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        converter_.set_view_size(Vec2(float(e.window.data1), float(e.window.data2)));
        return;
    }
    scratch_.clear();
    if (!converter_.convert(e, scratch_)) {
        bool joy = (e.type >= SDL_JOYAXISMOTION && e.type < SDL_FINGERDOWN);
        // The first joystick event may create the controllers, which queues connection events for
        // devices already present; those land ahead of what this event adds through scratch_.
        if (joy) controllers().handle_sdl_event(e, scratch_);
    }
    for (InputEvent& ev : scratch_) queue_.push_back({std::move(ev), false});
    scratch_.clear();
}

void InputServer::parse_input_event(InputEvent event) {
    queue_.push_back({std::move(event), false});
}

void InputServer::flush() {
    // A handler that calls flush gets nothing new: the outer loop is already draining the queue.
    if (flushing_) return;
    flushing_ = true;
    ++frame_;
    int budget = MAX_EVENTS_PER_FLUSH;
    while (!queue_.empty() && budget-- > 0) {
        // Moved out before the pop, so the event outlives its queue slot while handlers run and
        // append more. With 1500 waiting, 1024 go out now and 476 next frame.
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        if (q.release_all) {
            // No handler sees this entry, so none can consume it.
            state_.release_all(frame_);
            continue;
        }
        deliver(q.event);
    }
    flushing_ = false;
}

void InputServer::deliver(const InputEvent& event) {
    // deliver_now can nest, so the outer event is restored on the way out.
    const InputEvent* outer = current_;
    current_ = &event;
    if (event.type == InputEvent::Type::JoyConnection) {
        // Done ahead of the handlers, so consuming the disconnect cannot leave that device's
        // buttons held.
        if (!event.connected) state_.release_device(event.device, frame_);
        joy_connection_changed.emit(event.device, event.connected);
    }
    bool consumed = pipeline_.run(event, InputStage::Catcher, InputStage::ScreenEarly);
    if (!consumed) {
        state_.apply(event, map_, frame_);
        pipeline_.run(event, InputStage::Game, InputStage::Late);
    }
    current_ = outer;
}

Controllers& InputServer::controllers() {
    if (!controllers_) {
        controllers_ = std::make_unique<Controllers>();
        controllers_->on_raw = [this](const RawJoyEvent& r) { raw_joy_event.emit(r); };
        // Controllers present at start are announced like new ones.
        for (int dev : controllers_->connected_devices()) {
            queue_.push_back({InputEvent::joy_connection(dev, true), false});
        }
    }
    return *controllers_;
}

std::vector<int> InputServer::get_connected_joypads() {
    return controllers().connected_devices();
}
std::string InputServer::get_joy_name(int device) {
    return controllers().name(device);
}
std::string InputServer::get_joy_guid(int device) {
    return controllers().guid(device);
}

bool InputServer::has_touchscreen() {
    return SDL_GetNumTouchDevices() > 0;
}

std::string InputServer::scancode_name(int scancode) {
    // Zero is SDL's unknown key and SDL_NUM_SCANCODES is one past the last, so both give an empty
    // name.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return {};
    return SDL_GetScancodeName(SDL_Scancode(scancode));
}

std::string InputServer::keycode_name(int keycode) {
    return keycode ? SDL_GetKeyName(SDL_Keycode(keycode)) : "";
}

}  // namespace eng
