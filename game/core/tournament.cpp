/*
 * Turns a finished table into tournament points and sorts the cars for the standings, which read
 * the totals and last gains that awarding leaves behind.
 */
#include "game/core/tournament.h"

#include <algorithm>

#include "game/core/catalog.h"
#include "game/core/match_state.h"

namespace pf {

void Tournament::award_tournament_points(const MatchState& match) {
    // Gains belong to one table, so the old ones go first; the totals keep adding up.
    tour_gain.clear();
    std::vector<std::string> places = match.match_placement();
    for (size_t i = 0; i < places.size(); ++i) {
        // Places past the fourth share the last entry: index 5 reads TOURNEY_POINTS[3].
        int pts = TOURNEY_POINTS[std::min<size_t>(i, 3)];
        tour_gain[places[i]] = pts;
        tour_points[places[i]] += pts;
    }
    if (tour_index >= TOURNEY_TABLES - 1) tour_finished = true;
}

std::vector<std::string> Tournament::tournament_standings(const std::vector<std::string>& match_cars) const {
    std::vector<std::string> out;
    for (const auto& [car, pts] : tour_points) out.push_back(car);
    // Keep the line-up order for full ties, so the standings never shuffle between frames.
    std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
        auto idx = [&](const std::string& c) {
            // A car missing from the line-up gets the index one past its end and so sorts last
            // here.
            auto it = std::find(match_cars.begin(), match_cars.end(), c);
            return int(it - match_cars.begin());
        };
        return idx(a) < idx(b);
    });
    auto gain = [&](const std::string& c) {
        auto it = tour_gain.find(c);
        return it == tour_gain.end() ? 0 : it->second;
    };
    // Being stable, this second sort keeps the line-up order for cars equal in both points and
    // gain.
    std::stable_sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
        int pa = tour_points.at(a), pb = tour_points.at(b);
        if (pa != pb) return pa > pb;
        return gain(a) > gain(b);
    });
    return out;
}

}  // namespace pf
