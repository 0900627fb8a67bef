// A platform file that reaches into the game: the layering check must refuse it.
#pragma once
#include "game/core/game.h"
