/*
 * Drives the main loop with a hidden 64 x 48 window and a real GL renderer, then checks the
 * callbacks, the frame counts and the pixels. Tests feed it through SDL's event queue, which the
 * whole process shares, so the fixture empties that queue before each test body.
 */
#include "engine/platform/main_loop.h"

#include <gtest/gtest.h>

#include "engine/platform/demo_scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_world.h"

namespace eng {
namespace {

class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Being static, this runs once per process; a failure shows up below as a missing window.
        static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        (void)video;
        WindowConfig cfg;
        cfg.width = 64;
        cfg.height = 48;
        cfg.hidden = true;
        cfg.vsync = false;
        std::string error;
        window = Window::create(cfg, &error);
        // A machine without GL skips the test, while a renderer that fails on a working window is
        // an error.
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        GlRendererOptions opt;
        opt.gles = window->is_gles();
        opt.shadow_map_size = 512;
        renderer = GlRenderer::create(opt, &error);
        ASSERT_TRUE(renderer) << error;
        loop = std::make_unique<MainLoop>(*window, *renderer, tree);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void push_quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    // Members are destroyed in reverse order: the loop goes before the window, renderer and tree
    // it was given, and the renderer before its window.
    SceneTree tree;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<MainLoop> loop;
};

TEST_F(MainLoopTest, StepAdvancesTheTreeAndHandsEventsOn) {
    int events = 0;
    loop->on_event = [&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) ++events;
    };
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    uint64_t before = tree.frame();
    EXPECT_TRUE(loop->step(1.0 / 60));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(tree.frame(), before + 1);
}

TEST_F(MainLoopTest, CloseRequestCanBeRefused) {
    struct Case {
        bool accept;
        bool keeps_running;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        // A new loop per case keeps the answer to one close request from affecting the next.
        loop = std::make_unique<MainLoop>(*window, *renderer, tree);
        int asked = 0;
        loop->on_close_request = [&] {
            ++asked;
            return c.accept;
        };
        push_quit();
        EXPECT_EQ(loop->step(1.0 / 60), c.keeps_running);
        EXPECT_EQ(asked, 1);
    }
}

TEST_F(MainLoopTest, RunEndsOnQuitAndDrawsCanvas) {
    int canvas_calls = 0;
    loop->frame_cap = 0;
    loop->canvas = [&](FrameSize size) {
        ++canvas_calls;
        EXPECT_EQ(size.width, 64);
        // Quit arrives while the third frame is being drawn; that frame still counts and no fourth
        // is drawn.
        if (canvas_calls == 3) push_quit();
        return std::vector<CanvasBatch>{};
    };
    EXPECT_EQ(loop->run(), 3);
    EXPECT_EQ(canvas_calls, 3);
}

TEST_F(MainLoopTest, DemoSceneRendersSomethingLit) {
    build_demo_scene(tree, *renderer);
    for (int i = 0; i < 3; ++i) loop->step(1.0 / 60);
    auto px = renderer->read_pixels();
    ASSERT_EQ(px.size(), 64u * 48u * 4u);
    // Not one flat colour: the lit scene has a spread of brightness.
    int lo = 255, hi = 0;
    // Steps over four bytes per pixel and takes green as the measure of brightness.
    for (size_t i = 0; i < px.size(); i += 4) {
        lo = std::min<int>(lo, px[i + 1]);
        hi = std::max<int>(hi, px[i + 1]);
    }
    EXPECT_GT(hi - lo, 60);
    EXPECT_GT(tree.ext<RenderWorld>().meshes.items.size(), 5u);
}

}  // namespace
}  // namespace eng
