// A platform that records what Game asks of it, with controllers and files under the test's control.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input_map.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"

namespace pf::test {

// A fresh data folder per test, also exported as XDG_DATA_HOME for code that asks the engine. All of them
// live under one folder per test process, removed when the process ends.
inline std::filesystem::path fresh_data_dir() {
    // Each call takes the next number, so two games in one test get separate folders, 0 and 1 for
    // instance.
    static int counter = 0;
    // Worked out once per process. The process id in the name keeps test programs that run side by
    // side out of each other's files.
    static const std::filesystem::path root = [] {
        auto r = std::filesystem::temp_directory_path() / ("pf_gamestate_" + std::to_string(::getpid()));
        // atexit takes a plain function pointer, so the lambda cannot capture r and has to build
        // the path again. The error_code form keeps a failed removal from throwing while the
        // process ends.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("pf_gamestate_" + std::to_string(::getpid())), ec);
        });
        return r;
    }();
    auto dir = root / std::to_string(counter++);
    // Process ids are used again, so a folder left by an earlier run may still be here and would
    // bring old files into the test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "plofrand");
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // XDG_DATA_HOME names the folder above and the caller gets plofrand inside it, so a file
    // written to the result lies in the plofrand folder of the exported data home.
    return dir / "plofrand";
}

// Questions are answered from plain fields that a test may change at any moment, and requests are
// stored in lists, counters or last values that it reads back. Nothing here reaches a real
// controller, window or sound device.
struct FakePlatform : GamePlatform {
    std::filesystem::path dir = fresh_data_dir();
    bool web = false;
    std::string agent;
    std::string sys_lang = "en";
    // The clock stands still until a test moves it, so waiting times can be tested without
    // waiting.
    int64_t now_ms = 0;
    std::vector<ControllerInfo> pads;
    std::map<std::string, std::string> own_mappings;  // what the platform maps by itself
    std::vector<std::string> installed;
    struct Vibration {
        int device;
        double weak, strong, seconds;
    };
    std::vector<Vibration> vibrations;
    std::vector<int> handheld;
    bool screen_kept_on = false;
    std::vector<std::string> calls;
    std::string locale;
    eng::InputMap map;
    // Two lists, so that a test can tell an event sent the normal way from one sent with
    // inject_event_now.
    std::vector<eng::InputEvent> injected, injected_now;
    // Presses and releases share one list, which keeps their order: a press and release of one
    // action reads as "press x", "release x".
    std::vector<std::string> action_presses;
    double canvas_scale = 1.0;
    eng::Vec2 canvas_offset{0.0f};
    eng::Vec2 win{1280.0f, 720.0f};
    eng::Color clear;
    int clicks = 0, focus_sounds = 0;
    bool mouse_left = false;
    int fullscreen_toggles = 0;
    void toggle_fullscreen() override { ++fullscreen_toggles; }

    bool is_web() const override { return web; }
    bool is_desktop() const override { return !web; }
    std::string user_agent() const override { return agent; }
    std::string system_language() const override { return sys_lang; }
    std::string data_dir() const override { return dir.string(); }
    int64_t ticks_ms() const override { return now_ms; }
    void set_frame_cap(int fps) override { calls.push_back("frame_cap " + std::to_string(fps)); }
    void set_canvas_transform(double s, eng::Vec2 o) override {
        canvas_scale = s;
        canvas_offset = o;
    }
    void set_clear_color(eng::Color c) override { clear = c; }
    eng::Vec2 window_size() const override { return win; }
    std::vector<ControllerInfo> controllers() const override { return pads; }
    bool controller_connected(int device) const override {
        for (const auto& p : pads)
            if (p.device == device) return true;
        return false;
    }
    ControllerInfo controller_info(int device) const override {
        for (const auto& p : pads)
            if (p.device == device) return p;
        // A device that is not in the list gets its own number back with empty texts, so test
        // controller_connected to know whether it is there.
        return ControllerInfo{device, {}, {}};
    }
    // Looks only at own_mappings. A line given to install_mapping lands in installed and does not
    // change this answer.
    std::string controller_mapping(const std::string& guid) const override {
        auto it = own_mappings.find(guid);
        return it == own_mappings.end() ? "" : it->second;
    }
    void install_mapping(const std::string& line) override { installed.push_back(line); }
    void start_vibration(int device, double weak, double strong, double seconds) override {
        vibrations.push_back({device, weak, strong, seconds});
    }
    void vibrate_handheld(int ms) override { handheld.push_back(ms); }
    void keep_screen_on(bool on) override { screen_kept_on = on; }
    // Points at the member, so it is valid only as long as this platform lives.
    eng::InputMap* action_map() override { return &map; }
    void inject_event(const eng::InputEvent& ev) override { injected.push_back(ev); }
    void inject_event_now(const eng::InputEvent& ev) override { injected_now.push_back(ev); }
    void action_press(const std::string& a) override { action_presses.push_back("press " + a); }
    void action_release(const std::string& a) override { action_presses.push_back("release " + a); }
    bool left_mouse_held() const override { return mouse_left; }
    void set_locale(const std::string& l) override { locale = l; }
    void play_click() override { ++clicks; }
    void play_focus() override { ++focus_sounds; }
};

// A Game with a fake platform, outside any tree; `fake` stays valid while `game` lives.
struct GameBox {
    // Not owned: the Game holds the platform, so this pointer must not be deleted or used after
    // game is gone.
    FakePlatform* fake;
    std::unique_ptr<Game> game;
    GameBox() {
        auto p = std::make_unique<FakePlatform>();
        // The address must be taken before the move, since p is empty afterwards.
        fake = p.get();
        game = std::make_unique<Game>(std::move(p));
    }
    Game& operator*() { return *game; }
    Game* operator->() { return game.get(); }
};

}  // namespace pf::test
