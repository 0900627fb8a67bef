// The free-for-all: the last car on the table wins the round. Quick games, tournaments, challenges and
// "ffa" play it; bomb plays it underneath its controller.
#pragma once

#include "game/match/modes/round_rules.h"

namespace pf {

class FfaRules : public RoundRules {
  public:
    std::string id() const override { return "ffa"; }
    std::string intro_text(Arena& arena) const override;
    void refresh_scores(Arena& arena) const override;
    void on_car_eliminated(Arena& arena, Car* car) override;
};

}  // namespace pf
