#include "engine/platform/main_loop.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/render/render_world.h"

namespace eng {

MainLoop::MainLoop(Window& window, Renderer& renderer, SceneTree& tree)
    : window_(window), renderer_(renderer), tree_(tree) {}

void MainLoop::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (!on_close_request || on_close_request()) quitting_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && on_resize) {
            on_resize(window_.drawable_size());
        }
        if (fullscreen_keys && e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            window_.toggle_fullscreen();
            continue;
        }
        if (on_event) on_event(e);
    }
}

bool MainLoop::step(double dt) {
    poll();
    window_.settle();
    if (quitting_) return false;
    tree_.advance(dt);
    FrameSize size = window_.drawable_size();
    renderer_.begin_frame(size);
    renderer_.render_world(tree_.ext<RenderWorld>());
    if (canvas) renderer_.draw_canvas(canvas(size));
    renderer_.end_frame();
    window_.swap();
    return !quitting_;
}

void MainLoop::browser_frame(void* arg) {
    auto& loop = *static_cast<MainLoop*>(arg);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(
        static_cast<double>(now - loop.last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency()),
        0.25);
    loop.last_counter_ = now;
    if (loop.step(dt)) ++loop.frames_;
#ifdef __EMSCRIPTEN__
    else
        emscripten_cancel_main_loop();
#endif
}

long MainLoop::run() {
#ifdef __EMSCRIPTEN__
    // A browser's page must never be held up: the browser calls each frame from its own frame callback,
    // paced by the display, so the frame cap and its sleep do not apply. This call does not return; the
    // caller's objects stay alive while the page runs.
    last_counter_ = SDL_GetPerformanceCounter();
    emscripten_set_main_loop_arg(&MainLoop::browser_frame, this, 0, 1);
    return frames_;
#endif
    long frames = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quitting_) {
        Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (debugger, dragged window) counts as one slow frame, not a burst of catch-up.
        double dt = std::min(static_cast<double>(now - last) / static_cast<double>(freq), 0.25);
        last = now;
        if (!step(dt)) break;
        ++frames;
        if (frame_cap > 0) {
            double budget = 1.0 / frame_cap;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return frames;
}

}  // namespace eng
