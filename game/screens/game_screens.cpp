#include "game/screens/game_screens.h"

#include "game/match/quick_match.h"
#include "game/progress/challenge_screens.h"
#include "game/progress/progress_screens.h"
#include "game/screens/lobby_screens.h"
#include "game/screens/menu_screens.h"
#include "game/screens/play_screens.h"
#include "game/screens/start_screens.h"

namespace pf {

void register_game_screens(eng::SceneTree& tree, Game& game, Progress& progress) {
    // The real screens first: the menus and the match fill in stand-ins only for names nobody registered.
    register_start_screens(tree, game);
    register_play_screens(tree, game);
    register_lobby_screens(tree, game);
    register_progress_screens(tree, game, progress);
    register_challenge_screens(tree, game);
    register_menu_screens(tree, game);
    register_match_screens(tree);
}

}  // namespace pf
