// A window with its GL context and the renderer on it, made in one call, plus the screenshot step that the
// game and its tools share.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"

namespace eng {

struct GlContext {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Nothing (and the reason in `error`) when the window, its context or the renderer cannot be made.
std::optional<GlContext> open_gl_context(const GlWindowConfig& config, std::string* error = nullptr);

// A hidden window of the given size without vsync: for screenshots, benchmarks and tests.
GlWindowConfig offscreen_window_config(int width, int height);

// The last frame drawn, made opaque (the window's alpha is whatever blending left) and written as PNG.
bool save_frame_png(GlRenderer& renderer, int width, int height, const std::string& path);

}  // namespace eng
