// Game's life: start-up in its fixed order, per-frame work, its input stage, the change of screen, sound
// events, UI sounds, vibration, the back request and the focus rescue.
#include "game/core/game.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_map.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "game/core/frame_counter.h"
#include "game/core/input_actions.h"
#include "game/core/match_context.h"
#include "game/core/pad_catcher.h"
#include "game/core/quality_rules.h"
#include "game/core/render_quality_adapters.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace {
constexpr double FOCUS_GATE_START = 0.3;
constexpr double FOCUS_GATE_GOTO = 0.35;
constexpr int64_t BACK_AS_B_WINDOW_MS = 15000;
constexpr int64_t BACK_DEBOUNCE_MS = 150;
constexpr float ACTIVITY_AXIS = 0.3f;

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// A null platform is replaced by a plain GamePlatform, so the other methods use platform_ without
// a null check.
Game::Game(std::unique_ptr<GamePlatform> platform)
    : eng::Node(NODE_NAME),
      quality_adapters(render_quality_adapters()),
      platform_(platform ? std::move(platform) : std::make_unique<GamePlatform>()) {
    // Two draws fill the high and low halves of a 64-bit seed. The first is widened before the
    // shift, since shifting a 32-bit value by 32 is undefined.
    std::random_device rd;
    rng_.seed((uint64_t(rd()) << 32) ^ rd());
    // The web build starts at the lowest quality; the file may raise it.
    if (platform_->is_web()) settings_.quality = 0;
    // The slot paints come from the car models' catalogue when that room is installed.
    paint_catalog = UiKit::builders().paints;
}

Game::~Game() = default;

void Game::_enter_tree() {
    MatchContext::of(*this)->game_entered(this);
}

void Game::_exit_tree() {
    MatchContext::of(*this)->game_left(this);
}

void Game::_ready() {
    // The flag keeps a second _ready() from connecting the node hook and input handler again or
    // adding another counter and catcher.
    if (!started_) startup();
}

// The order matters: settings are loaded before the language and the quality are applied, the
// stored controller tables are applied before controllers are announced, and the frame counter
// exists before apply_settings() sets its visibility. Each startup_step() call marks the step just
// finished.
void Game::startup() {
    started_ = true;
    eng::SceneTree& t = *tree();
    platform_->attach(*this, t);

    // Bodies are drawn where physics left them; nodes that want smoothing do it themselves.
    t.ext<eng::PhysicsWorld>().set_interpolation_enabled(false);
    startup_step("physics_interpolation_off");

    register_actions();
    startup_step("actions");

    load_settings();
    startup_step("settings");
    apply_language();
    startup_step("language");
    load_progress();
    startup_step("progress");

    apply_pad_maps();
    startup_step("pad_maps");

    platform_->watch_controllers();
    // Controllers that are already present go through the same function by hand, after watching
    // has begun.
    for (const ControllerInfo& c : platform_->controllers()) on_controller_connected(c.device);
    startup_step("controllers");

    auto counter = std::make_unique<FrameCounter>();
    counter_ = static_cast<FrameCounter*>(add_child(std::move(counter)));
    apply_settings();
    startup_step("frame_counter_and_settings");

    platform_->make_ui_sound_players();
    // The timer remembers the generation it was started with, and goto_screen() raises the number.
    // If the screen changes 0.1 s after start-up, this timer finds a newer generation at 0.3 s and
    // does nothing; the gate opens at about 0.45 s through the newer timer.
    int gen = ++focus_gate_generation_;
    t.create_timer(this, FOCUS_GATE_START, eng::SceneTree::TimerKind::WhilePaused, [this, gen] {
        if (gen == focus_gate_generation_) focus_gate_open_ = true;
    });
    startup_step("ui_sounds");

    auto catcher = std::make_unique<PadCatcher>(*this);
    // A lambda that holds a unique_ptr cannot be copied, so the pointer sits in a shared holder.
    // The holder also frees the catcher if the deferred call never runs.
    std::shared_ptr<std::unique_ptr<PadCatcher>> pending =
        std::make_shared<std::unique_ptr<PadCatcher>>(std::move(catcher));
    catcher_ = pending->get();
    call_deferred([this, pending] {
        if (*pending) tree()->root()->add_child(std::move(*pending));
    });
    startup_step("pad_catcher");

    // Nodes added before this point do not pass through hook_node(); the tree walk in
    // apply_settings() above has already given them their quality rules.
    t.node_added.connect(this, [this](eng::Node* node) { hook_node(node); });
    startup_step("node_hook");

    platform_->add_input_handler(this, InputStageKind::Game,
                                 [this](const eng::InputEvent& ev) { return handle_input(ev); });

    reset_match();
    startup_step("reset_match");
}

void Game::register_actions() {
    if (eng::InputMap* map = platform_->action_map()) register_input_actions(*map);
}

// ---------------- per frame ----------------

void Game::_process(double dt) {
    automatic_pad_setup_check(dt);
    refresh_frame_counter(dt);
}

void Game::refresh_frame_counter(double dt) {
    // While the counter is hidden the countdown stands still, and no frame rate is asked for.
    if (!counter_ || !settings_.show_fps) return;
    fps_refresh_left_ -= dt;
    if (fps_refresh_left_ > 0.0) return;
    fps_refresh_left_ = FrameCounter::REFRESH;
    counter_->set_fps(platform_->frames_per_second());
}

void Game::automatic_pad_setup_check(double dt) {
    // Runs every frame but does its work about twice a second. The countdown goes on falling while
    // the overlay is open, so the wait for the next device is not lengthened by it.
    pads_.pad_setup_countdown -= dt;
    if (pads_.pad_setup_countdown > 0.0 || pads_.pad_setup_open) return;
    pads_.pad_setup_countdown = 0.5;
    if (platform_->is_web() || !tree()) return;
    eng::Node* screen = tree()->current_screen();
    if (!screen) return;
    const std::string& n = screen->name();
    // These returns leave the queue untouched, so a waiting device is asked about on a later
    // screen.
    if (n == "Splash" || n == "NameEntry" || n == "ControllerTest") return;
    // A LAN game is never paused for one player's controller: the question waits until it is over.
    if (setup_.net_online) return;
    // Devices that no longer need set-up are discarded on the way, and at most one overlay is
    // opened per check. The entry is removed before opening, so the same request is not handled
    // twice.
    while (!pad_setup_asking_.empty()) {
        int device = pad_setup_asking_.front();
        pad_setup_asking_.erase(pad_setup_asking_.begin());
        if (!pad_setup_wanted(device)) continue;
        open_pad_setup(device);
        return;
    }
}

// ---------------- input ----------------

bool Game::handle_input(const eng::InputEvent& ev) {
    if (tree() && tree()->paused) return false;
    // Echoes are left out so that holding the keys does not flip the window mode back and forth.
    if (ev.type == eng::InputEvent::Type::Key && ev.pressed && !ev.echo && platform_->is_desktop()) {
        bool alt = (ev.modifiers & (0x0100 | 0x0200)) != 0;  // left or right Alt
        if (ev.scancode == 68 /* F11 */ || (alt && (ev.scancode == 40 /* Enter */ || ev.scancode == 88))) {
            platform_->toggle_fullscreen();
            return true;
        }
    }
    bool button = ev.type == eng::InputEvent::Type::JoyButton;
    // The absolute value counts both directions, and the threshold keeps small stick movement from
    // making a controller the last one used.
    bool axis = ev.type == eng::InputEvent::Type::JoyAxis && std::fabs(ev.axis_value) > ACTIVITY_AXIS;
    if (button || axis) {
        pads_.last_joy_device = ev.device;
        pads_.last_joy_time_ms = platform_->ticks_ms();
        // A button release still refreshes the last device and time, but only a press or a clear
        // axis movement rescues the focus.
        if ((button && ev.pressed) || axis) ensure_focus();
    }
    if (button) watch_playstation_layout(ev);
    return false;
}

// ---------------- change of screen and events ----------------

void Game::goto_screen(const std::string& scene_path) {
    // The host ends the network match before the result screen replaces the current one.
    if (setup_.net_online && (ends_with(scene_path, "victory") || ends_with(scene_path, "standings"))) {
        NetService* net = net_service();
        if (net && net->is_host())
            if (NetHostApi* host = net->host()) host->on_match_end();
    }
    if (!tree()) return;
    eng::SceneTree& t = *tree();
    t.time_scale = 1.0;
    // A new screen never starts paused: the pause menu of the old one is gone, so nothing could lift it.
    // While the controller set-up overlay is open it owns the pause and gives it back when it closes.
    t.paused = pads_.pad_setup_open;
    pad_setup_was_paused_ = false;
    // The gate closes before the new timer starts, and raising the generation disarms any timer
    // still running from an earlier screen.
    focus_gate_open_ = false;
    int gen = ++focus_gate_generation_;
    t.create_timer(this, FOCUS_GATE_GOTO, eng::SceneTree::TimerKind::WhilePaused, [this, gen] {
        if (gen == focus_gate_generation_) focus_gate_open_ = true;
    });
    touch_.release();
    t.change_screen(scene_path);
}

void Game::event(const std::string& name, eng::Vec3 pos, double strength) {
    sfx_event.emit(name, pos, strength);
}

void Game::event(MatchEvent e, eng::Vec3 pos, double strength) {
    // Goes through the text overload, so listeners receive both forms from one signal.
    event(std::string(event_name(e)), pos, strength);
}

void Game::play_ui_click() {
    platform_->play_click();
}

// ---------------- vibration ----------------

void Game::vibrate_controller(int device, double weak, double strong, double seconds) {
    platform_->start_vibration(device, std::clamp(weak, 0.0, 1.0), std::clamp(strong, 0.0, 1.0), seconds);
}

// Picks one output for an effect: a phone acting as controller, a given controller, the handheld
// itself, or for DEVICE_ANY the last controller used. A phone takes phone_ms when positive,
// otherwise a length scaled by the stronger motor: 0.5 s at 0.5 gives 250 ms.
void Game::rumble(double weak, double strong, double seconds, int phone_ms, int device) {
    if (device == DEVICE_ANY && is_remote_device(pads_.last_joy_device)) device = pads_.last_joy_device;
    if (is_remote_device(device)) {
        int ms = phone_ms > 0 ? phone_ms : int(seconds * 1000.0 * std::max(weak, strong));
        if (RemoteService* remote = remote_service()) remote->buzz(device, ms);
        return;
    }
    // Phone ids start at 100 and are non-negative too, so the phone branch has to come first. A
    // named controller that is disconnected gets nothing; no other device takes over.
    if (device >= 0) {
        if (platform_->controller_connected(device)) vibrate_controller(device, weak, strong, seconds);
        return;
    }
    if (device == DEVICE_TOUCH) {
        if (phone_ms > 0) platform_->vibrate_handheld(phone_ms);
        return;
    }
    if (device == DEVICE_KEYBOARD) return;
    // DEVICE_ANY arrives here when the last device was not a phone. The handheld vibrates only if
    // no such controller is connected.
    if (pads_.last_joy_device >= 0 && platform_->controller_connected(pads_.last_joy_device)) {
        vibrate_controller(pads_.last_joy_device, weak, strong, seconds);
    } else if (phone_ms > 0) {
        platform_->vibrate_handheld(phone_ms);
    }
}

// ---------------- back request ----------------

void Game::handle_back_request() {
    if (!tree()) return;
    eng::SceneTree& t = *tree();
    int64_t now = platform_->ticks_ms();
    // Shortly after controller use, a back request is replayed as button B on that controller.
    // With the last activity at 10000 ms, a request at 24999 becomes B and one at 25000 goes on to
    // ui_cancel. During pad capture it is not turned into B.
    if (pads_.last_joy_device >= 0 && now - pads_.last_joy_time_ms < BACK_AS_B_WINDOW_MS &&
        !pad_capture_active()) {
        int device = pads_.last_joy_device;
        eng::InputEvent press = eng::InputEvent::joy_button(device, eng::JOY_BUTTON_B, true);
        press.mark(MARK_TRANSLATED);
        platform_->inject_event(press);
        // The release repeats the device and mark of the press, so the two form a matching pair.
        t.create_timer(this, 0.05, eng::SceneTree::TimerKind::WhilePaused, [this, device] {
            eng::InputEvent release = eng::InputEvent::joy_button(device, eng::JOY_BUTTON_B, false);
            release.mark(MARK_TRANSLATED);
            platform_->inject_event(release);
        });
        return;
    }
    // The time is stored only for accepted requests. After one at 1000 ms, 1100 is dropped and
    // 1150 passes, because the dropped one did not extend the wait.
    if (now - last_back_request_ms_ < BACK_DEBOUNCE_MS) return;
    last_back_request_ms_ = now;
    platform_->action_press("ui_cancel");
    // Deferring the release leaves the action pressed until the deferred calls run.
    call_deferred([this] { platform_->action_release("ui_cancel"); });
}

// ---------------- node hook and quality ----------------

void Game::hook_node(eng::Node* node) {
    // A new direct child of the root would come after the catcher, so the catcher is moved behind
    // it again. The catcher's own arrival is skipped.
    if (catcher_ && node != catcher_ && tree() && node->parent() == tree()->root())
        call_deferred([this] { keep_catcher_last(); });
    hook_button(node);
    if (quality_target(node)) {
        // The node may be destroyed before the deferred call runs. The lifetime token is tested
        // first, so the raw pointer is not touched once it has expired.
        std::weak_ptr<void> alive = node->lifetime();
        call_deferred([this, node, alive] {
            if (!alive.expired() && node->is_inside_tree()) apply_quality_rules(node);
        });
    }
}

void Game::apply_quality_rules(eng::Node* node) {
    if (node) QualityRules::apply(*node, settings_.quality, quality_adapters);
}

bool Game::quality_target(eng::Node* node) const {
    for (const QualityAdapter& a : quality_adapters)
        if (!a(*node).empty()) return true;
    return false;
}

// Pushes the current settings to the platform and to every node already in the tree; hook_node()
// covers those added later. It can be called again after any change.
void Game::apply_settings() {
    platform_->set_frame_cap(settings_.lock_60 ? 60 : 0);
    platform_->set_render_scale(QualityRules::render_scale(settings_.quality));
    platform_->set_shadow_filter(QualityRules::shadow_filter(settings_.quality));
    if (counter_) counter_->set_shown(settings_.show_fps);
    apply_tv_border();
    if (tree()) {
        std::vector<eng::Node*> stack{tree()->root()};
        while (!stack.empty()) {
            eng::Node* n = stack.back();
            stack.pop_back();
            apply_quality_rules(n);
            // Children are pushed last to first, so the first child is popped first and a parent
            // is handled before its children.
            for (int i = n->child_count() - 1; i >= 0; --i) stack.push_back(n->child(i));
        }
    }
}

void Game::apply_tv_border() {
    if (settings_.tv_safe) {
        eng::Vec2 size = platform_->window_size();
        // Scaling to 0.9 leaves a tenth of each dimension, and the 5 percent offset splits it
        // evenly. A 1920 by 1080 window gets a 1728 by 972 picture starting at 96, 54. The offset
        // follows the window size at the time of this call.
        platform_->set_canvas_transform(0.9, size * 0.05f);
        platform_->set_clear_color(COLOR_NAVY_DARK);
    } else {
        platform_->set_canvas_transform(1.0, eng::Vec2(0.0f));
        platform_->set_clear_color(platform_->default_clear_color());
    }
}

}  // namespace pf
