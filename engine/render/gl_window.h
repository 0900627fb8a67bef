// The SDL window and its OpenGL context (3.3 core on desktop, 3.0 ES as fallback); headless with
// SDL_VIDEODRIVER=offscreen and a hidden window (tests, screenshots).
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Window;

namespace eng {

struct GlWindowConfig {
    std::string title = "Plofrand";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // tests and screenshots: a context without showing anything
};

class GlWindow {
  public:
    // Null when SDL video or a GL context cannot be had (the caller falls back or skips).
    static std::unique_ptr<GlWindow> create(const GlWindowConfig& config, std::string* error = nullptr);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    FrameSize drawable_size() const;
    void set_fullscreen(bool on);
    bool is_fullscreen() const { return fullscreen_; }
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
    void set_vsync(bool on);
    void set_title(const std::string& title);
    void resize(int width, int height);
    void swap();
    // Per frame, early on: keeps a window that was fitted to a small display fitted once the window
    // manager's frame is known.
    void settle();
    bool is_gles() const { return gles_; }
    SDL_Window* sdl_window() const { return window_; }

  private:
    GlWindow() = default;
    void restore_windowed();
    void centre_on_display();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool gles_ = false;
    static constexpr int FRAME_FIT_FRAMES = 120;
    FrameSize windowed_size_;
    int frame_fit_frames_ = 0;  // what the window has when it is not full screen
};

}  // namespace eng
