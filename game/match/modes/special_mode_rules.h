// What the scene itself does in the three modes a controller runs (bomb, race, football): their score
// row, and the free-for-all or team round end for the rounds played while no controller is built.
#pragma once

#include "game/match/modes/ffa_rules.h"
#include "game/match/modes/teams_rules.h"

namespace pf {

class BombRules : public FfaRules {
  public:
    std::string id() const override { return "bomb"; }
};

class RaceRules : public FfaRules {
  public:
    std::string id() const override { return "race"; }
    void refresh_scores(Arena& arena) const override;
};

// "soccer" and "soccer1": the match clock (its full length before kick-off) and the goals.
class SoccerRules : public TeamsRules {
  public:
    std::string id() const override { return "soccer"; }
    void refresh_scores(Arena& arena) const override;
};

}  // namespace pf
