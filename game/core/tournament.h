// A tournament over four tables: which tables, which one is played, and the points each car has.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pf {

struct Tournament {
    std::vector<int> tour_tables;
    int tour_index = 0;
    std::map<std::string, int> tour_points;
    std::map<std::string, int> tour_gain;  // what the last table gave each car
    bool tour_finished = false;
};

}  // namespace pf
