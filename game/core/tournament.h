// A tournament over four tables: which tables, which one is played, the points each car has, and how a
// table's finishing order turns into points and the standings.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pf {

struct MatchState;

struct Tournament {
    std::vector<int> tour_tables;
    int tour_index = 0;
    std::map<std::string, int> tour_points;
    std::map<std::string, int> tour_gain;  // what the last table gave each car
    bool tour_finished = false;

    // Points for the finishing order of the table just played; the last table ends the tournament.
    void award_tournament_points(const MatchState& match);
    // Most points first, then the bigger gain on the last table, then the line-up's order.
    std::vector<std::string> tournament_standings(const std::vector<std::string>& match_cars) const;
};

}  // namespace pf
