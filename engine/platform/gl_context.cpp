/*
 * Opens a window, then a renderer on its context, and saves drawn frames as PNG. Either failure
 * gives nothing back, with the failed stage named in the error text.
 */
#include "engine/platform/gl_context.h"

#include <SDL.h>

#include <algorithm>

#include "engine/image/image.h"
#include "engine/image/image_io.h"

namespace eng {

std::optional<GlContext> open_gl_context(const GlWindowConfig& config, std::string* error) {
    std::string why;
    GlContext ctx;
    ctx.window = GlWindow::create(config, &why);
    if (!ctx.window) {
        if (error) *error = "no GL context: " + why;
        return std::nullopt;
    }
    GlRendererOptions options;
    // Known only once the window exists, which is why the renderer comes second.
    options.gles = ctx.window->is_gles();
    ctx.renderer = GlRenderer::create(options, &why);
    // Returning here also destroys the window already made, since ctx owns it.
    if (!ctx.renderer) {
        if (error) *error = "renderer: " + why;
        return std::nullopt;
    }
    // Events read meanwhile stay queued for the next frame; reading them answers the desktop's pings.
    ctx.renderer->set_busy_hook([] { SDL_PumpEvents(); });
    return ctx;
}

GlWindowConfig offscreen_window_config(int width, int height) {
    GlWindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    return cfg;
}

bool save_frame_png(GlRenderer& renderer, int width, int height, const std::string& path) {
    const std::vector<uint8_t> px = renderer.read_pixels();
    Image image(width, height, ImageFormat::RGBA8);
    // Checked before copying: a 2 x 2 image holds 16 bytes, and a larger frame would overrun it.
    if (px.size() != image.byte_size()) return false;
    std::copy(px.begin(), px.end(), image.data());
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (size_t i = 3; i < image.byte_size(); i += 4) image.data()[i] = 255;
    return save_png(image, path);
}

}  // namespace eng
