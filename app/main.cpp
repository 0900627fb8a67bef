// The run command: opens the window and shows the demo scene until the game has its screens.
#include <cstdio>

#include "engine/platform/demo_scene.h"
#include "engine/platform/main_loop.h"
#include "engine/render/gl_renderer.h"

int main() {
    eng::WindowConfig cfg;
    std::string error;
    auto window = eng::Window::create(cfg, &error);
    if (!window) {
        std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
        return 1;
    }
    eng::GlRendererOptions opt;
    opt.gles = window->is_gles();
    auto renderer = eng::GlRenderer::create(opt, &error);
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return 1;
    }
    eng::SceneTree tree;
    eng::build_demo_scene(tree, *renderer);
    eng::MainLoop loop(*window, *renderer, tree);
    loop.run();
    return 0;
}
