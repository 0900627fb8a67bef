// The narrow set of platform services Game uses: build queries, window and graphics switches,
// controllers and their mapping lines, vibration, the translation locale and the UI sounds. The default
// implementation goes to the engine (and SDL); tests replace single calls to watch what Game asks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace eng {
class GlWindow;
class InputMap;
class MainLoop;
class Node;
class SceneTree;
}  // namespace eng

namespace pf {

class Game;

// Where a handler sits in the input pipeline.
enum class InputStageKind { Catcher, Game };

struct ControllerInfo {
    int device = 0;
    std::string guid;
    std::string name;
};

class GamePlatform {
  public:
    GamePlatform();
    virtual ~GamePlatform();

    // Build and system.
    virtual bool is_web() const;
    virtual bool is_desktop() const;
    virtual std::string user_agent() const;       // the browser's, "" outside one
    virtual std::string system_language() const;  // two letters, e.g. "nl"
    virtual std::string data_dir() const;         // the user's data folder, created on demand
    virtual int64_t ticks_ms() const;             // monotonic, from start-up

    // The running program's loop and window, once there is one: the frame cap, clear colour, full-screen
    // keys (Game handles those itself) and resizes go through them.
    void bind_main_loop(eng::MainLoop& loop, eng::GlWindow& window);

    // Window and graphics.
    virtual void set_frame_cap(int fps);  // 0 = none
    virtual void set_render_scale(double scale);
    virtual void set_shadow_filter(int level);  // 0 hard .. 3 medium
    virtual void set_canvas_transform(double scale, eng::Vec2 offset);
    virtual void set_clear_color(eng::Color c);
    virtual eng::Color default_clear_color() const { return eng::Color(0.3f, 0.3f, 0.3f); }
    virtual eng::Vec2 window_size() const;
    virtual void toggle_fullscreen();
    virtual double frames_per_second() const;

    // Controllers.
    virtual std::vector<ControllerInfo> controllers() const;
    virtual bool controller_connected(int device) const;
    virtual ControllerInfo controller_info(int device) const;
    // The platform's own mapping line for the GUID, "" when it has none.
    virtual std::string controller_mapping(const std::string& guid) const;
    virtual void install_mapping(const std::string& line);
    virtual void start_vibration(int device, double weak, double strong, double seconds);
    virtual void vibrate_handheld(int ms);
    // Asks the system not to dim or lock the screen (true) or withdraws the request.
    virtual void keep_screen_on(bool on);

    // Input: Game's start-up attaches the platform to its tree; the handlers follow their owner's life.
    virtual void attach(Game& game, eng::SceneTree& tree);
    virtual eng::InputMap* action_map();
    // From now on each newly connected controller goes to Game::on_controller_connected.
    virtual void watch_controllers();
    virtual void add_input_handler(eng::Node* owner, InputStageKind stage,
                                   std::function<bool(const eng::InputEvent&)> handler);
    virtual void inject_event(const eng::InputEvent& ev);      // takes effect at the end of the frame
    virtual void inject_event_now(const eng::InputEvent& ev);  // goes on through the later stages at once
    virtual void action_press(const std::string& action);
    virtual void action_release(const std::string& action);
    virtual bool joy_button_held(int device, int button) const;
    virtual bool left_mouse_held() const;

    // Translation.
    virtual void set_locale(const std::string& language);
    virtual std::string translate(const std::string& text) const;

    // UI sounds (click at -2 dB, focus at -12 dB and pitch 1.15, both from the click file or, without
    // it, from the click made in code); made on start-up.
    virtual void make_ui_sound_players();
    virtual void play_click();
    virtual void play_focus();

  protected:
    Game* game_ = nullptr;
    eng::SceneTree* tree_ = nullptr;

  private:
    // A small voice limit per UI sound, oldest cut first.
    struct UiVoices {
        std::vector<uint64_t> ids;
    };
    void play_ui(UiVoices& voices, size_t limit, float volume_db, float pitch);
    UiVoices click_voices_, focus_voices_;
    eng::AudioStreamPtr made_click_;  // made once, the first time the click file is missing
    bool ui_sounds_made_ = false;
    eng::MainLoop* loop_ = nullptr;
    eng::GlWindow* window_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    double fps_ = 0.0;
    double fps_time_ = 0.0;
    int fps_frames_ = 0;
};

}  // namespace pf
