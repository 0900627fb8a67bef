/*
 * Maps a mode name to a new controller and registers that factory with the scene tree's
 * MatchBuilders; a name without a controller gives a null pointer, which the caller has to handle.
 */
#include "game/match/modes/mode_controllers.h"

#include "game/match/match_display.h"
#include "game/match/modes/bomb_mode.h"
#include "game/match/modes/race_mode.h"
#include "game/match/modes/soccer_mode.h"

namespace pf {

std::unique_ptr<eng::Node> make_mode_controller(Arena& arena, const std::string& mode) {
    if (mode == "bomb") return std::make_unique<BombMode>(arena);
    if (mode == "race") return std::make_unique<RaceMode>(arena);
    if (mode == "soccer") return std::make_unique<SoccerMode>(arena);
    return nullptr;
}

void install_mode_controllers(eng::SceneTree& tree) {
    MatchBuilders::of(tree).mode = make_mode_controller;
}

}  // namespace pf
