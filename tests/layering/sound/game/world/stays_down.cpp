// A world file that includes its own floor and the ones below.
#include "engine/core/variant.h"
#include "game/core/game.h"
#include "game/world/table.h"
