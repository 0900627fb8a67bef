// A hidden window with a GL context and a renderer for pixel tests; skips cleanly without GL.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_world.h"

namespace eng::test {

class GlTest : public ::testing::Test {
  protected:
    static constexpr int W = 96;
    static constexpr int H = 64;

    void SetUp() override {
        // Keep the video driver loaded for the whole run: unloading it between tests loses the names
        // in its (harmless) leak reports and costs time.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)video;
        GlWindowConfig cfg;
        cfg.width = W;
        cfg.height = H;
        cfg.hidden = true;
        cfg.vsync = false;
        cfg.resizable = false;
        std::string error;
        window = GlWindow::create(cfg, &error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        GlRendererOptions opt;
        opt.gles = window->is_gles();
        opt.shadow_map_size = 1024;
        renderer = GlRenderer::create(opt, &error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // Draws one frame of the world and returns its pixels (RGBA, rows top to bottom).
    std::vector<uint8_t> frame(RenderWorld& world) {
        renderer->begin_frame({W, H});
        renderer->render_world(world);
        renderer->end_frame();
        return renderer->read_pixels();
    }
    static Color pixel(const std::vector<uint8_t>& px, int x, int y, int w = W) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
    }
    static float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

// A camera at `from` looking at `to`.
inline CameraItem camera_looking(Vec3 from, Vec3 to, float fov = 60.0f) {
    CameraItem c;
    Vec3 f = safe_normalize(to - from);
    Vec3 up = std::abs(f.y) > 0.99f ? Vec3(0, 0, -1) : Vec3(0, 1, 0);
    Vec3 r = safe_normalize(glm::cross(f, up));
    Vec3 u = glm::cross(r, f);
    c.transform.basis = Mat3(r, u, -f);
    c.transform.origin = from;
    c.fov = fov;
    return c;
}

}  // namespace eng::test
