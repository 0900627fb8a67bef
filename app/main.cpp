// Plofrand: opens the window, starts the game's services in their fixed order and opens on the splash;
// the menus lead from there into a match and back.
//   plofrand [--first-frame]
//   --first-frame: draws the splash's first frame and leaves at once (for timing the start-up).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/input/input_server.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/core/pad_setup_overlay.h"
#include "game/core/sound_player.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/quick_match.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/game_screens.h"
#include "game/screens/splash.h"
#ifndef __EMSCRIPTEN__
#include "game/screens/update_check.h"
#endif
#include "game/world/world_builders.h"
#ifdef __EMSCRIPTEN__
#include "app/web_probe.h"
#else
// A browser offers no LAN and no phones as controllers: the build has no such rooms.
#include "game/net/net.h"
#include "game/net/net_arena.h"
#include "game/net/online_menu.h"
#include "game/remote/remote.h"
#include "game/remote/remote_pad.h"
#include "game/remote/remote_screen.h"
#endif

int main(int argc, char** argv) {
    const bool first_frame_only = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
    std::string error;
    auto gl = eng::open_gl_context(eng::GlWindowConfig{}, &error);
    if (!gl) {
        std::fprintf(stderr, "Plofrand cannot start: %s\n", error.c_str());
        return 1;
    }
    auto& [window, renderer] = *gl;

    eng::SceneTree tree;
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::install_world_builders(renderer.get());
    pf::Hud::install(tree);

    eng::MainLoop loop(*window, *renderer, tree);
    eng::InputServer& input = eng::InputServer::of(tree);
    loop.on_event = [&input, &tree](const SDL_Event& e) {
        input.feed_sdl_event(e);
        // Held touch controls let go when the window loses focus; a phone sent to the background pauses.
        const bool focus_lost = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        const bool background = e.type == SDL_APP_WILLENTERBACKGROUND;
        if (!focus_lost && !background) return;
        if (eng::Node* screen = tree.current_screen())
            if (auto* hud = screen->find_child_of_type<pf::Hud>()) hud->on_focus_lost(background);
    };
    loop.canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *renderer);

    // Game first: the sound player subscribes to its sound events when it starts.
    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>()));
    game->platform().bind_main_loop(loop, *window);
    pf::install_pad_setup(*game);
    tree.add_service(std::make_unique<pf::SoundPlayer>());
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
#ifndef __EMSCRIPTEN__
    // Idle until the big-screen role starts it; phones then drive as controllers 100-107.
    auto* remote = static_cast<pf::Remote*>(tree.add_service(std::make_unique<pf::Remote>()));
    // LAN play: the finder idle, no host or client until the online screen asks.
    auto* net = static_cast<pf::Net*>(tree.add_service(std::make_unique<pf::Net>()));
    // Phones and LAN clients hear the screen go at once instead of after their own time-out.
    loop.on_close_request = [remote, net, before = loop.on_close_request] {
        if (before && !before()) return false;
        remote->stop();
        if (net->is_host()) net->leave();
        return true;
    };
#endif

#ifndef __EMSCRIPTEN__
    // Before the first screen: the check runs once, in the background of the whole run. The browser build
    // has none: the page it is served from is always the newest.
    tree.add_service(std::make_unique<pf::UpdateCheck>(pf::UpdateCheck::Deps::system(*game)));
#endif
    pf::register_game_screens(tree, *game, *progress);
#ifdef __EMSCRIPTEN__
    pf::watch_for_web_probe(tree);
#else
    pf::register_remote_screen(tree);
    pf::register_online_screen(tree);
    pf::register_net_arena_screen(tree);
    pf::register_remote_pad(tree);
#endif
    game->goto_screen(pf::Splash::SCREEN);
    if (first_frame_only) {
        loop.step(1.0 / 60);
        // Shown: the time to here is the start-up; the tear-down is not part of it.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    loop.run();
    return 0;
}
