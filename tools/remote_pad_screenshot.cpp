// Renders the controller role headless with a big screen of its own in the same process: the find view
// with that screen listed, the pad's menu panel and its driving panel (gas held, steering right), at
// 1280x720 and 844x390. Needs the ports 7781/8081 free: run it inside tools/netns_run.sh.
//   remote_pad_screenshot [out_dir]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/ui_kit.h"
#include "game/remote/remote.h"
#include "game/remote/remote_pad.h"
#include "shot_support.h"

namespace {

// Each picture comes from its own process: main without a size runs this program again for each
// size and shot, and a child with four arguments calls render. There the game, the remote service
// and the pad share one scene tree, and frames are stepped until the pad lists the screen that the
// same process opened. Later shots press that button, wait for a slot and the wanted panel, and
// the driving shot then holds two touches down. The local flag driving links the shot to the
// service through a hook.
struct ShotPlatform : pf::ScratchPlatform {
    ShotPlatform() : pf::ScratchPlatform("remote_pad_screenshot") {}
    void set_locale(const std::string& language) override { pf::GamePlatform::set_locale(language); }
};

// The index is the shot number, used in the file name and in render's tests (0 only finds, above 0
// joins, 2 drives), so a new order has to change both.
const char* const NAMES[] = {"find", "menu", "drive"};
constexpr int SHOTS = int(std::size(NAMES));

bool render(const std::string& out, int width, int height, int shot) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& renderer = gl->renderer;
    // Declared after gl, so it is destroyed first, while the GL context still exists.
    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    bool driving = false;
    pf::RemoteHooks hooks;
    // Reads the flag at every call, so setting driving further down switches the panel without a
    // restart.
    hooks.driving = [&driving] { return driving; };
    hooks.default_screen_name = [] { return "WOONKAMER"; };
    auto* remote = static_cast<pf::Remote*>(tree.add_service(std::make_unique<pf::Remote>(hooks)));
    pf::UiKit::attach(tree);
    pf::register_remote_pad(tree);
    game->settings().language = "nl";
    game->apply_language();
    game->record().player_name = "ANNA";
    game->settings().show_fps = false;
    game->apply_settings();
    if (!remote->start()) {
        std::fprintf(stderr, "the big screen did not start\n");
        return false;
    }
    game->goto_screen(pf::RemotePad::SCREEN);
    tree.advance(1.0 / 60);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));
    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    auto* pad = dynamic_cast<pf::RemotePad*>(tree.current_screen());
    if (!pad) return false;
    eng::ui::Button* listed = nullptr;
    // At most 600 steps of 1/60, ten seconds of game time; the lookup follows each frame and the
    // loop ends at the first hit.
    for (int i = 0; i < 600 && !listed; ++i) {
        frame();
        listed = pad->button("WOONKAMER");
    }
    if (!listed) {
        std::fprintf(stderr, "the screen was not found\n");
        return false;
    }
    if (shot > 0) {
        listed->pressed.emit();
        // Set before the wait, which compares the pad's own state with this flag: shot 1 waits for
        // a slot with driving off, shot 2 for a slot with driving on.
        driving = shot == 2;
        for (int i = 0; i < 600 && (pad->look().slot < 0 || pad->pad().driving() != driving); ++i) frame();
        if (shot == 2) {
            ui.layout();
            // Touches 0 and 1 are two fingers, and neither is lifted, so both controls stay held
            // in the picture. Steering lands 0.3 of the width right of the centre: 60 units on a
            // control 200 wide, then scaled to window pixels.
            for (const pf::PadControl& c : pad->pad().controls()) {
                if (c.id == "gas")
                    ui.handle_event(eng::InputEvent::touch(0, true, c.centre * ui.content_scale));
                if (c.id == "steer")
                    ui.handle_event(eng::InputEvent::touch(
                        1, true, (c.centre + eng::Vec2(c.size.x * 0.3f, 0)) * ui.content_scale));
            }
        }
    }
    for (int i = 0; i < 20; ++i) frame();
    bool ok = shot::save(*renderer, width, height, out);
    // Reached whether or not the picture was written; ok keeps the result.
    remote->stop();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        return render(dir + "/remote_pad_" + NAMES[n] + "_" + shot::size_tag(w, h) + ".png", w, h, n) ? 0 : 1;
    }
    bool ok = true;
    // One child at a time, six in all, since run_self waits and they need the same ports. The call
    // stands before "&& ok", so a failed picture does not skip the rest.
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
