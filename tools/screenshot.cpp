// Renders the demo scene headless and writes a PNG:  screenshot [out.png] [width] [height] [frames]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/demo_scene.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"

// Steps the demo scene a fixed number of frames in an off-screen context and saves the last one as
// a PNG. It draws the 3D world only, with no interface canvas. The exit code is 2 for bad
// arguments and 1 when the context or the file fails.
int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots/demo.png";
    int width = argc > 2 ? std::atoi(argv[2]) : 1280;
    int height = argc > 3 ? std::atoi(argv[3]) : 720;
    int frames = argc > 4 ? std::atoi(argv[4]) : 30;
    // atoi gives 0 for text that is no number, so that is refused here as well.
    if (width < 16 || height < 16 || width > 8192 || height > 8192 || frames < 1) {
        std::fprintf(stderr,
                     "usage: screenshot [out.png] [width 16..8192] [height 16..8192] [frames >= 1]\n");
        return 2;
    }
    // Headless unless the caller chose a video driver (xvfb, a desktop).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;
    // Destroyed before gl, while the context still exists.
    eng::SceneTree tree;
    eng::build_demo_scene(tree, *renderer);
    eng::FrameSize size{width, height};
    // Fixed steps tie the scene's time to the count: the default 30 frames are half a second.
    for (int i = 0; i < frames; ++i) {
        tree.advance(1.0 / 60.0);
        renderer->begin_frame(size);
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->end_frame();
    }
    if (!eng::save_frame_png(*renderer, width, height, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
    return 0;
}
