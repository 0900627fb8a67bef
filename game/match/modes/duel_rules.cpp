#include "game/match/modes/duel_rules.h"

#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"
#include "game/match/modes/score_display.h"

namespace pf {

std::string DuelRules::intro_text(Arena& arena) const {
    const Game& g = *arena.game();
    if (g.match().match_cars.size() != 2) return FfaRules::intro_text(arena);
    auto score = [&](const std::string& id) {
        auto it = g.match().scores.find(id);
        return int64_t(it == g.match().scores.end() ? 0 : it->second);
    };
    return format_text(
        arena.tr("RONDE %d - %d : %d"),
        {int64_t(g.match().round_number), score(g.match().match_cars[0]), score(g.match().match_cars[1])});
}

void DuelRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_duel_scores", {scores_of(*arena.game())});
}

}  // namespace pf
