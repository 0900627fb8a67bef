// A LAN file that reaches across into the progress tower: the layering check must refuse it.
#include "game/match/arena.h"
#include "game/progress/progress.h"
