/*
 * Carries out Game's platform requests through the engine and SDL. attach supplies the tree that
 * controllers, input, translation and sound go through, and bind_main_loop supplies the loop and
 * window. Before that, the calls that need them do nothing or return a neutral value, so Game can
 * run without a window. Events travel the other way through callbacks: resizes and controller
 * connections go to Game, and the end of each frame feeds the frame counter.
 */
#include "game/core/game_platform.h"

#include <SDL.h>

#include "engine/audio/audio_server.h"
#include "engine/core/assets.h"
#include "engine/core/clock.h"
#include "engine/core/os.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/input/input_server.h"
#include "engine/platform/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/pad_catcher.h"
#include "game/core/sound_table.h"

namespace pf {

namespace {
constexpr const char* UI_CLICK_FILE = "sfx/ui_click.mp3";

// The key the back request presses: it belongs to "ui_cancel"; the mark keeps it from being taken for
// another back request.
constexpr int BACK_KEY = BACK_REQUEST_SCANCODE;

// Press and release carry the same mark, so both halves of an injected back request can be told
// from a real key.
eng::InputEvent back_key(bool pressed) {
    eng::InputEvent ev = eng::InputEvent::key(BACK_KEY, pressed);
    ev.mark(MARK_BACK_INJECTED);
    return ev;
}
}  // namespace

GamePlatform::GamePlatform() = default;
GamePlatform::~GamePlatform() {
    *alive_ = false;
}

std::string GamePlatform::user_agent() const {
    return eng::Os::user_agent();
}

bool GamePlatform::is_web() const {
    return eng::Os::has_feature("web");
}
bool GamePlatform::is_desktop() const {
    return eng::Os::has_feature("desktop");
}
std::string GamePlatform::system_language() const {
    return eng::Os::system_language();
}
std::string GamePlatform::data_dir() const {
    return eng::Paths::user_data_dir().string();
}
int64_t GamePlatform::ticks_ms() const {
    return int64_t(eng::Clock::ticks_msec());
}

void GamePlatform::bind_main_loop(eng::MainLoop& loop, eng::GlWindow& window) {
    loop_ = &loop;
    window_ = &window;
    loop.fullscreen_keys = false;
    // The handler already in place is kept and runs first, so its work on the new size is done
    // before Game reacts.
    auto previous = loop.on_resize;
    loop.on_resize = [this, previous](eng::FrameSize size) {
        if (previous) previous(size);
        // game_ is read at the moment of the resize, so the order of attach and bind_main_loop
        // doesn't matter here.
        if (game_) game_->on_window_resized();
    };
    // Settings applied before the loop existed were dropped by set_frame_cap and set_clear_color,
    // which keep no copy. Applying them again brings the loop up to date.
    if (game_) game_->apply_settings();
}

void GamePlatform::set_frame_cap(int fps) {
    if (loop_) loop_->frame_cap = fps;
}
void GamePlatform::set_render_scale(double) {}
void GamePlatform::set_shadow_filter(int) {}
void GamePlatform::set_canvas_transform(double scale, eng::Vec2 offset) {
    if (!tree_) return;
    eng::ui::UiRoot& ui = tree_->ext<eng::ui::UiRoot>();
    ui.canvas_scale = eng::Vec2(float(scale));
    ui.canvas_offset = offset;
}
void GamePlatform::set_clear_color(eng::Color c) {
    if (loop_) loop_->clear_color = c;
}
eng::Vec2 GamePlatform::window_size() const {
    // Uses find_ext and tests the result, so a tree without an interface root falls through to the
    // fixed size below.
    if (tree_)
        if (eng::ui::UiRoot* ui = tree_->find_ext<eng::ui::UiRoot>()) return ui->viewport_size;
    return eng::Vec2(1280.0f, 720.0f);
}
void GamePlatform::toggle_fullscreen() {
    if (window_) window_->toggle_fullscreen();
}
double GamePlatform::frames_per_second() const {
    return fps_;
}

// ---------------- controllers ----------------

std::vector<ControllerInfo> GamePlatform::controllers() const {
    std::vector<ControllerInfo> out;
    if (!tree_) return out;
    eng::InputServer& input = eng::InputServer::of(*tree_);
    for (int device : input.get_connected_joypads()) out.push_back(controller_info(device));
    return out;
}

bool GamePlatform::controller_connected(int device) const {
    // The tree and the sign of the number are tested before the server is asked, so a negative
    // device is simply not connected.
    return tree_ && device >= 0 && eng::InputServer::of(*tree_).controllers().is_connected(device);
}

ControllerInfo GamePlatform::controller_info(int device) const {
    // The answer for an unknown device keeps the number asked for, with an empty GUID and name.
    // Game tests the empty GUID to stop early.
    ControllerInfo out{device, {}, {}};
    if (!tree_ || device < 0) return out;
    eng::ControllerInfo info = eng::InputServer::of(*tree_).controllers().info(device);
    // A negative device in the engine's answer means that it has no such controller.
    if (info.device < 0) return out;
    out.guid = info.guid;
    out.name = info.name;
    return out;
}

std::string GamePlatform::controller_mapping(const std::string& guid) const {
    return tree_ ? eng::InputServer::of(*tree_).joy_mapping_for_guid(guid) : std::string();
}

void GamePlatform::install_mapping(const std::string& line) {
    if (tree_) eng::InputServer::of(*tree_).add_joy_mapping(line);
}

void GamePlatform::start_vibration(int device, double weak, double strong, double seconds) {
    if (tree_) eng::InputServer::of(*tree_).start_joy_vibration(device, float(weak), float(strong), seconds);
}

void GamePlatform::keep_screen_on(bool on) {
    // Only with a window: a headless run has no screen to keep on.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void GamePlatform::vibrate_handheld(int ms) {
    if (tree_) eng::InputServer::of(*tree_).vibrate_handheld(ms);
}

// ---------------- input ----------------

void GamePlatform::attach(Game& game, eng::SceneTree& tree) {
    // Both pointers are borrowed, not owned. Calls such as watch_controllers and set_locale do
    // nothing until this has run.
    game_ = &game;
    tree_ = &tree;
    // Frames per second over the last whole second of real time.
    std::weak_ptr<bool> alive = alive_;
    tree.add_hook(eng::SceneTree::Hook::FrameEnd, [this, alive](double real_dt) {
        // The hook belongs to the tree and can outlive this object. The weak pointer expires
        // together with alive_, so the members below are not touched after that.
        if (alive.expired()) return;
        fps_time_ += real_dt;
        ++fps_frames_;
        if (fps_time_ >= 1.0) {
            // Divides by the time really measured, not by a flat second: 61 frames in 1.02 s give
            // about 59.8. The figure stays 0 until the first second is full.
            fps_ = fps_frames_ / fps_time_;
            fps_time_ = 0.0;
            fps_frames_ = 0;
        }
    });
}

eng::InputMap* GamePlatform::action_map() {
    // Null before attach, which is why apply_pad_maps tests the result.
    return tree_ ? &eng::InputServer::of(*tree_).map() : nullptr;
}

void GamePlatform::watch_controllers() {
    if (!tree_ || !game_) return;
    eng::InputServer& input = eng::InputServer::of(*tree_);
    input.controllers();  // starts SDL's controller subsystems, taking the controllers already present
    // The callback holds the Game pointer itself instead of this, so it never reads the platform's
    // members.
    Game* game = game_;
    input.joy_connection_changed.connect(game, [game](int device, bool connected) {
        if (connected)
            game->on_controller_connected(device);
        else
            game->on_controller_disconnected(device);
    });
}

void GamePlatform::add_input_handler(eng::Node* owner, InputStageKind stage,
                                     std::function<bool(const eng::InputEvent&)> handler) {
    if (!tree_) return;
    // Catcher is the one kind singled out; any other value lands in the Game stage.
    eng::InputStage s = stage == InputStageKind::Catcher ? eng::InputStage::Catcher : eng::InputStage::Game;
    eng::InputServer::of(*tree_).add_handler(owner, s, std::move(handler));
}

void GamePlatform::inject_event(const eng::InputEvent& ev) {
    if (tree_) eng::InputServer::of(*tree_).parse_input_event(ev);
}

void GamePlatform::inject_event_now(const eng::InputEvent& ev) {
    // During a flush an injected event is delivered later in the same flush, before anything processes.
    if (tree_) eng::InputServer::of(*tree_).parse_input_event(ev);
}

void GamePlatform::action_press(const std::string& action) {
    if (!tree_) return;
    eng::InputServer& input = eng::InputServer::of(*tree_);
    // The binding goes in before the event is parsed, so the injected key already counts for the
    // action, whichever name was passed.
    input.map().action_add_event(action, eng::ActionInput::physical_key(BACK_KEY));
    input.parse_input_event(back_key(true));
}

void GamePlatform::action_release(const std::string& action) {
    if (!tree_) return;
    eng::InputServer& input = eng::InputServer::of(*tree_);
    // Repeats the binding, so a release is recognised even without an action_press for the same
    // action before it.
    input.map().action_add_event(action, eng::ActionInput::physical_key(BACK_KEY));
    input.parse_input_event(back_key(false));
}

bool GamePlatform::joy_button_held(int device, int button) const {
    return tree_ && eng::InputServer::of(*tree_).is_joy_button_pressed(device, button);
}

bool GamePlatform::left_mouse_held() const {
    return tree_ && eng::InputServer::of(*tree_).is_mouse_button_pressed(eng::MOUSE_BUTTON_LEFT);
}

// ---------------- translation ----------------

void GamePlatform::set_locale(const std::string& language) {
    if (!tree_) return;
    eng::Translation& tr = tree_->ext<eng::Translation>();
    std::string err;
    // A language is loaded the first time it is chosen; switching back to it later uses the copy
    // already there.
    if (!tr.has_locale(language)) tr.load_locale(language, err);
    tr.set_locale(language);
    // Labels and buttons translate their texts when drawn.
    eng::ui::UiRoot& ui = tree_->ext<eng::ui::UiRoot>();
    eng::SceneTree* tree = tree_;
    // Looks up the translation at each call, so a later change of language takes effect without
    // setting this function again.
    ui.translate = [tree](const std::string& text) { return tree->ext<eng::Translation>().translate(text); };
}

std::string GamePlatform::translate(const std::string& text) const {
    if (!tree_) return text;
    // Without a translation table the text comes back as it went in, so callers always have
    // something to show.
    if (eng::Translation* tr = tree_->find_ext<eng::Translation>()) return tr->translate(text);
    return text;
}

// ---------------- UI sounds ----------------

void GamePlatform::make_ui_sound_players() {
    // No player objects are built here. The flag opens play_ui, which stays silent until this
    // call.
    ui_sounds_made_ = true;
}

// Plays the click stream at the given volume and pitch, and cuts the oldest voices of this list to
// stay within limit. The limit must be at least 1, because the loop below takes the front of the
// list until its size is under it.
void GamePlatform::play_ui(UiVoices& voices, size_t limit, float volume_db, float pitch) {
    if (!ui_sounds_made_ || !tree_) return;
    eng::AudioServer* audio = tree_->find_ext<eng::AudioServer>();
    if (!audio) return;
    eng::VoiceParams params;
    if (std::optional<std::filesystem::path> path = eng::Assets::find(UI_CLICK_FILE))
        params.stream = audio->loader().load(path->string());
    // Reached when the file isn't found or doesn't load. The synthesised click is kept in
    // made_click_ and shared by both sounds, so it is built once.
    if (!params.stream) {
        if (!made_click_) made_click_ = synth_sound(pf::UI_CLICK);
        params.stream = made_click_;
    }
    if (!params.stream) return;
    params.volume_db = volume_db;
    params.pitch = pitch;
    // Finished voices go first, so the limit counts only those still sounding and nothing is
    // stopped without need.
    std::erase_if(voices.ids, [&](uint64_t id) { return !audio->is_playing(id); });
    // Makes room for one more. With limit 3 and voices 4, 5 and 6 all playing, voice 4 is stopped
    // and the new one joins 5 and 6. Ids are appended at the end, so the front is the oldest.
    while (voices.ids.size() >= limit) {
        audio->stop(voices.ids.front());
        voices.ids.erase(voices.ids.begin());
    }
    // An id of 0 means that no voice started, so it isn't kept.
    if (uint64_t id = audio->play(params)) voices.ids.push_back(id);
}

void GamePlatform::play_click() {
    // Clicks and focus sounds have separate lists, so quick focus moves can't cut off a click.
    play_ui(click_voices_, 3, -2.0f, 1.0f);
}
void GamePlatform::play_focus() {
    play_ui(focus_voices_, 2, -12.0f, 1.15f);
}

}  // namespace pf
