// Runs the game over a real window: polls SDL events (handed to the input callback), advances the scene
// tree, draws its world and 2D layers, swaps, and keeps to the frame cap.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"

namespace eng {

class MainLoop {
  public:
    MainLoop(Window& window, Renderer& renderer, SceneTree& tree);

    // Every SDL event goes here first (the input layer converts it).
    std::function<void(const SDL_Event&)> on_event;
    // The window's close button or a quit request; return false to stay open (e.g. ask first).
    std::function<bool()> on_close_request;
    // The 2D layers' triangles for this frame, drawn over the 3D view.
    std::function<std::vector<CanvasBatch>(FrameSize)> canvas;
    // Called after the window changed size (drawable pixels).
    std::function<void(FrameSize)> on_resize;

    int frame_cap = 60;           // frames per second, 0 = as fast as possible (vsync may still limit)
    bool fullscreen_keys = true;  // F11 and Alt+Enter toggle full screen

    // Runs until quit() or an accepted close request; returns the number of frames drawn.
    long run();
    // One frame with the given time step (tests and tools drive the loop by hand); false once quitting.
    bool step(double dt);
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }
    Color clear_color{0, 0, 0, 1};

  private:
    void poll();
    // One frame as the browser's frame callback; arg is the loop.
    static void browser_frame(void* arg);

    Window& window_;
    Renderer& renderer_;
    SceneTree& tree_;
    bool quitting_ = false;
    Uint64 last_counter_ = 0;
    long frames_ = 0;
};

}  // namespace eng
