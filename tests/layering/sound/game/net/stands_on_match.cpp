// A LAN file that stands on the match and the floors below it.
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/net/net_proto.h"
