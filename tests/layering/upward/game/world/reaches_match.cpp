// A world file that reaches into the match: the layering check must refuse it.
  #  include "game/match/car.h"
