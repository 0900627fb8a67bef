// Renders a LAN client's match view headless and writes PNGs to docs/screenshots/: a Dutch host and an
// English client in one process, over 127.0.0.1 on one game clock, the host's computer cars playing; the
// client's view is drawn just after "GO!". On the kitchen table and on the pool table (whose balls
// are the host's synced bodies), each at 1280x720 and at 844x390.
//   net_arena_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud.h"
#include "game/match/quick_match.h"
#include "game/net/net.h"
#include "game/net/net_arena.h"
#include "lan_device.h"
#include "shot_support.h"

namespace {

const char* const TABLES[] = {"kitchen", "pool"};
constexpr int SHOTS = int(std::size(TABLES));

bool render(const std::string& out, int width, int height, int shot) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    double clock = 100.0;

    pf::lan_tool::LanDevice host("net_arena_shot_host", "KEES", 2026);
    pf::NetHostOptions o;
    o.port = 0;
    o.clock = [&clock] { return clock; };
    if (host.net->host_game("KEES ZIJN SPEL", "ffa", TABLES[shot], 0, o)) {
        std::fprintf(stderr, "cannot open a host on 127.0.0.1\n");
        return false;
    }
    pf::NetHost& h = *host.net->host_node();

    eng::SceneTree& tree = stage->tree;
    pf::ArenaOptions options;
    options.seed = 2026;
    pf::register_match_screens(tree, options);
    pf::Hud::install(tree);
    pf::register_net_arena_screen(tree);
    for (const char* screen : {"online", "victory"})
        tree.register_screen(screen, [screen] { return std::make_unique<eng::Node>(screen); });
    auto* game = static_cast<pf::Game*>(tree.add_service(
        std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("net_arena_screenshot"))));
    auto* net = static_cast<pf::Net*>(tree.add_service(std::make_unique<pf::Net>()));
    pf::UiKit::attach(tree);
    stage->fit();
    game->settings().language = "en";
    game->apply_language();
    game->settings().show_fps = false;
    game->apply_settings();
    game->record().player_name = "ANNA";
    pf::NetClientOptions co;
    co.clock = [&clock] { return clock; };
    net->join("127.0.0.1", h.link()->local_port(), std::move(co));

    auto frame = [&] {
        clock += 1.0 / 60;
        host.run.step(1);
        stage->frame();
    };
    for (int i = 0; i < 600 && h.peers.empty(); ++i) frame();
    if (h.peers.empty()) {
        std::fprintf(stderr, "the client did not join\n");
        return false;
    }
    h.start_match();
    // Into the round: the countdown, "GO!" and a second and a quarter of play, once its banner has gone.
    int play_frames = 0;
    for (int i = 0; i < 60 * 20 && play_frames < 75; ++i) {
        frame();
        auto* arena = dynamic_cast<pf::Arena*>(host.run.tree.current_screen());
        if (arena && arena->phase() == pf::RoundPhase::Play) ++play_frames;
    }
    if (!dynamic_cast<pf::NetArena*>(tree.current_screen())) {
        std::fprintf(stderr, "the client is not in its match view\n");
        return false;
    }
    return stage->save(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    shot::private_data_dir("net_arena_screenshot");
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        const std::string name = std::string("net_arena_") + TABLES[n] + "_" + shot::size_tag(w, h) + ".png";
        return render(dir + "/" + name, w, h, n) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
