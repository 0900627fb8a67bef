// What Progress takes from the game state: its file in the user's data folder, the match's table scale,
// the sound events and the player's language.
#pragma once

#include "game/progress/progress.h"

namespace pf {

class Game;

ProgressDeps progress_deps(Game& game);

}  // namespace pf
