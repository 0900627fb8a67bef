/*
 * Connects the challenges to the game at start-up: catalogue, tracker factory and the two screens.
 */
#include "game/progress/challenge_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/progress/challenge_result_screen.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges.h"
#include "game/progress/challenges_menu.h"

namespace pf {

void register_challenge_screens(eng::SceneTree& tree, Game& game) {
    game.set_challenge_catalog(Challenges::catalog());
    ChallengeTracker::install(tree);
    // The screen factories run later and keep this pointer, so the Game must outlive their
    // registration in the tree.
    Game* g = &game;
    tree.register_screen(ChallengesMenu::SCREEN, [g] { return std::make_unique<ChallengesMenu>(*g); });
    tree.register_screen(ChallengeResultScreen::SCREEN,
                         [g] { return std::make_unique<ChallengeResultScreen>(*g); });
}

}  // namespace pf
