// Renders the power-ups of a match headless and writes a PNG:  powerups_screenshot [out.png] [seconds]
// Four computer cars, a fixed seed, pickups on the table and one strong ram a few frames before the picture,
// so its star, debris, a honey patch and the cars' horn bubbles show.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/image_io.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/powerup_pickup.h"
#include "game/match/quick_match.h"

// Plays a quick match in a hidden window and saves its last frame as a PNG. It is one straight
// run: open window and renderer, build the tree and game around them, step the match, stage some
// effects shortly before the end, then read the pixels back. The effects are timed in frames
// counted from the end, so they look equally fresh whatever length is asked for. A bad length
// exits with 2, a failed window, renderer or write with 1.
int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : std::string("powerups.png");
    const int width = 1280, height = 720;
    double seconds = argc > 2 ? std::atof(argv[2]) : 11.5;
    // Written as a negated range so that NaN is refused too, since its comparisons are all false.
    // The lower bound gives at least 60 frames, which leaves room for the effects staged in the
    // last 20.
    if (!(seconds >= 1 && seconds < 600)) {
        std::fprintf(stderr, "usage: powerups_screenshot [out.png] [seconds 1..600]\n");
        return 2;
    }
    // The final 0 keeps a driver already set in the environment. This must happen before the
    // window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    eng::GlWindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    auto window = eng::GlWindow::create(cfg, &error);
    if (!window) {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 1;
    }
    eng::GlRendererOptions opt;
    opt.gles = window->is_gles();
    auto renderer = eng::GlRenderer::create(opt, &error);
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return 1;
    }

    // Declared after window and renderer, so it is destroyed before them and its nodes never
    // outlive the renderer they were given.
    eng::SceneTree tree;
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::ArenaOptions options;
    options.computer_only = true;
    options.seed = 2026;
    pf::register_match_screens(tree, options);
    pf::Hud::install(tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("powerups_shot"))));
    tree.advance(1.0 / 60);
    game->show_fps = false;  // the frame counter is for players, not for pictures
    game->apply_settings();
    game->seed_random(2026);
    pf::start_quick_match(*game, renderer.get());

    auto canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *renderer);
    eng::FrameSize size{width, height};
    // 11.5 s gives 690 frames: the horns sound at frame 670, the ram comes at 684, and frames 687
    // to 689 are drawn.
    int frames = int(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 20)
            if (auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen()))
                for (pf::Car* c : arena->cars)
                    if (c->alive) c->honk();
        if (i == frames - 6)
            if (auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen())) {
                // A ram takes two living cars and the honey one, so the survivors are gathered
                // first. With just two left, the rammed car also picks up the honey.
                std::vector<pf::Car*> alive;
                for (pf::Car* c : arena->cars)
                    if (c->alive) alive.push_back(c);
                if (alive.size() >= 2) arena->_on_car_hit(alive[0], alive[1], 14.0);
                // Calls the pickup's contact handler by hand, so the car gets the honey without
                // having to drive into it.
                if (!alive.empty()) arena->_add_powerup("honey", {0, 20, 0})->on_body_entered(alive.back());
            }
        tree.advance(1.0 / 60);
        // Earlier frames are only simulated, as drawing them would cost time and never be seen.
        if (i >= frames - 3) {
            renderer->begin_frame(size);
            renderer->render_world(tree.ext<eng::RenderWorld>());
            renderer->draw_canvas(canvas(size));
            renderer->end_frame();
        }
    }
    auto px = renderer->read_pixels();
    eng::Image image(width, height, eng::ImageFormat::RGBA8);
    std::memcpy(image.data(), px.data(), px.size());
    // Makes each pixel opaque by setting every fourth byte, starting at the alpha of the first;
    // otherwise blending could leave see-through spots in the PNG.
    for (size_t i = 3; i < image.byte_size(); i += 4) image.data()[i] = 255;
    // A bare file name has an empty parent path, and there is no folder to create then.
    if (auto dir = std::filesystem::path(out).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir);
    if (!eng::save_png(image, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), width, height);
    return 0;
}
