// One against one: the free-for-all's round end with two cars, the score told as "a : b".
#pragma once

#include "game/match/modes/ffa_rules.h"

namespace pf {

class DuelRules : public FfaRules {
  public:
    std::string id() const override { return "duel"; }
    std::string intro_text(Arena& arena) const override;
    void refresh_scores(Arena& arena) const override;
};

}  // namespace pf
