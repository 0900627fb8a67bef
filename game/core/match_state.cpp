/*
 * Ranks a copy of the line-up, which itself stays unchanged.
 */
#include "game/core/match_state.h"

#include <algorithm>

namespace pf {

std::vector<std::string> MatchState::match_placement() const {
    auto out_pos = [&](const std::string& c) {
        auto it = std::find(round_out_order.begin(), round_out_order.end(), c);
        // A car that never went out gets 99 and ranks ahead: with equal wins and out order b, c,
        // the values a 99, c 1, b 0 give a, c, b.
        return it == round_out_order.end() ? 99 : int(it - round_out_order.begin());
    };
    auto rounds = [&](const std::string& c) {
        auto it = scores.find(c);
        return it == scores.end() ? 0 : it->second;
    };
    std::vector<std::string> out = match_cars;
    std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
        if (rounds(a) != rounds(b)) return rounds(a) > rounds(b);
        return out_pos(a) > out_pos(b);
    });
    return out;
}

}  // namespace pf
