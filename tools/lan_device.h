// One device of a LAN game for tools and benchmarks: a headless scene tree with Game on a scratch platform,
// the match screens and Net. Stepped by hand, frame by frame.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/quick_match.h"
#include "game/net/net.h"

namespace pf::lan_tool {

struct LanDevice {
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Net* net = nullptr;

    LanDevice(const std::string& tag, const std::string& name, uint64_t seed = 7) {
        ArenaOptions options;
        options.seed = seed;
        register_match_screens(run.tree, options);
        game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<ScratchPlatform>(tag))));
        game->seed_random(seed);
        net = static_cast<Net*>(run.tree.add_service(std::make_unique<Net>()));
        game->record().player_name = name;
        run.step(1);
    }
};

}  // namespace pf::lan_tool
