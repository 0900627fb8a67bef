#include "engine/render/gl_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/window_fit.h"

namespace eng {

namespace {

// SDL_Init is reference counted per subsystem; every window holds one reference.
bool init_video(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

void request_context(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every 3D view is drawn into a target with a depth buffer of its own and reaches the window through a
    // full-screen pass; a window depth buffer would only take memory and a clear.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // A canvas with alpha is blended with the page behind it wherever a pass leaves alpha below one.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
}

// A browser offers WebGL2 only, which is GLES 3.0; elsewhere desktop GL first.
#ifdef __EMSCRIPTEN__
constexpr bool CONTEXT_KINDS[] = {true};
#else
constexpr bool CONTEXT_KINDS[] = {false, true};
#endif

}  // namespace

std::unique_ptr<GlWindow> GlWindow::create(const GlWindowConfig& config, std::string* error) {
    if (!init_video(error)) return nullptr;
    std::unique_ptr<GlWindow> w(new GlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A shown window never opens larger than the display's usable area; hidden ones (screenshots, tests)
    // keep the size they asked for, whatever the virtual display says.
    FrameSize size{config.width, config.height};
    SDL_Rect usable{};
    const bool fit = !config.hidden && !config.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (fit) size = fit_window_size(size, FrameSize{usable.w, usable.h});
    for (bool gles : CONTEXT_KINDS) {
        request_context(gles);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.width, size.height, flags);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = gles;
            break;
        }
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        w->window_ = nullptr;
        return nullptr;
    }
    w->fullscreen_ = config.fullscreen;
    w->windowed_size_ = size;
    w->frame_fit_frames_ = fit ? FRAME_FIT_FRAMES : 0;
    w->settle();
    w->set_vsync(config.vsync);
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// A window manager tells the size of its frame only some frames after the window is up (or has its frame
// back): the window is then shrunk once more so the frame fits on the display too, and placed in the middle.
void GlWindow::settle() {
    if (frame_fit_frames_ <= 0) return;
    --frame_fit_frames_;
    if (fullscreen_) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right <= 0) return;
    frame_fit_frames_ = 0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) return;
    const FrameSize room{usable.w - left - right, usable.h - top - bottom};
    FrameSize now;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    const FrameSize inner = fit_window_size(now, room);
    if (inner.width != now.width || inner.height != now.height) {
        SDL_SetWindowSize(window_, inner.width, inner.height);
        windowed_size_ = inner;
    }
    centre_on_display();
}

// In the middle of the display's usable area with its frame, which SDL's own centring leaves out.
void GlWindow::centre_on_display() {
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect usable;
    FrameSize now;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - now.width) / 2,
                          usable.y + top + (usable.h - top - bottom - now.height) / 2);
}

FrameSize GlWindow::drawable_size() const {
    FrameSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

// Full screen is asked of the window manager, and the window is also made to cover the display by itself:
// with no window manager nobody carries the request out, and SDL would draw a display-sized view into the
// old window (a cropped corner) and keep that size after the way back. Coming back, the old size and the
// frame are put back by hand for the same reason.
void GlWindow::set_fullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        SDL_Rect bounds;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        SDL_GetWindowSize(window_, &windowed_size_.width, &windowed_size_.height);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            restore_windowed();
            return;
        }
        fullscreen_ = true;
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    fullscreen_ = false;
    restore_windowed();
}

void GlWindow::restore_windowed() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowed_size_.width > 0 && windowed_size_.height > 0)
        SDL_SetWindowSize(window_, windowed_size_.width, windowed_size_.height);
    centre_on_display();
    // The frame comes back a few frames later; the window is placed again once it is known.
    frame_fit_frames_ = FRAME_FIT_FRAMES;
}

void GlWindow::set_vsync(bool on) {
    // Adaptive first; plain vsync when the driver has no adaptive mode.
    if (on) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void GlWindow::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void GlWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
