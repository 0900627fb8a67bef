/*
 * Ends a round once at most one car is left alive, and supplies the round's intro text and the
 * scores for the display.
 */
#include "game/match/modes/ffa_rules.h"

#include <vector>

#include "game/core/match_state.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"
#include "game/match/modes/score_display.h"

namespace pf {

std::string FfaRules::intro_text(Arena& arena) const {
    return format_text(arena.tr("RONDE %d"), {int64_t(arena.state().round_number)});
}

void FfaRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_scores", {scores_of(arena.state())});
}

void FfaRules::on_car_eliminated(Arena& arena, Car* car) {
    std::vector<Car*> left;
    for (Car* c : arena.cars)
        if (c->alive) left.push_back(c);
    // The living are counted afresh at each elimination, so two cars lost together can leave none.
    // The round then ends with a null winner.
    if (left.size() > 1) return;
    // A challenge's tracker keeps its own pace: no slow motion there.
    if (!arena.tracker) arena.slowmo(car);
    arena._end_round(left.empty() ? nullptr : left.front());
}

}  // namespace pf
