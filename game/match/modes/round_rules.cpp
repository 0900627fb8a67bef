/*
 * Turns the match set-up into the rules object that plays its rounds, handed to the caller as sole
 * owner.
 */
#include "game/match/modes/round_rules.h"

#include "game/core/match_setup.h"
#include "game/match/modes/duel_rules.h"
#include "game/match/modes/king_rules.h"
#include "game/match/modes/special_mode_rules.h"

namespace pf {

// multi_mode counts only when mode is "multi". Other modes and unlisted names fall back to
// FfaRules, so the result is not null.
std::unique_ptr<RoundRules> make_round_rules(const MatchSetup& setup) {
    if (setup.mode != "multi") return std::make_unique<FfaRules>();
    const std::string& m = setup.multi_mode;
    if (m == "teams") return std::make_unique<TeamsRules>();
    if (m == "duel") return std::make_unique<DuelRules>();
    if (m == "king") return std::make_unique<KingRules>();
    if (m == "bomb") return std::make_unique<BombRules>();
    if (m == "race") return std::make_unique<RaceRules>();
    if (m == "soccer" || m == "soccer1") return std::make_unique<SoccerRules>();
    return std::make_unique<FfaRules>();
}

}  // namespace pf
