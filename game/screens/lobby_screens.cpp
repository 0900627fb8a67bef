/*
 * Gives the tree a factory for each screen, so neither screen is built at registration.
 */
#include "game/screens/lobby_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/match_render.h"
#include "game/screens/lobby.h"
#include "game/screens/standings.h"

namespace pf {

void register_lobby_screens(eng::SceneTree& tree, Game& game) {
    // The factories copy these pointers, so game and tree must outlive them.
    Game* g = &game;
    eng::SceneTree* t = &tree;
    tree.register_screen(Lobby::SCREEN,
                         [g, t] { return std::make_unique<Lobby>(*g, MatchRender::of(*t).renderer); });
    tree.register_screen(Standings::SCREEN, [g] { return std::make_unique<Standings>(*g); });
}

}  // namespace pf
