// Two against two: a round ends the moment one team has no car left on the table.
#pragma once

#include "game/match/modes/round_rules.h"

namespace pf {

class TeamsRules : public RoundRules {
  public:
    std::string id() const override { return "teams"; }
    std::string intro_text(Arena& arena) const override;
    void refresh_scores(Arena& arena) const override;
    void on_car_eliminated(Arena& arena, Car* car) override;
};

}  // namespace pf
