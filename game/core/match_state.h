// Where the match stands between its rounds: the line-up, round wins, teams, the king's points and hill,
// the finishing orders, the per-match counters and the challenge's result. Zeroed when a match starts.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace pf {

struct MatchState {
    int round_number = 1;
    std::map<std::string, int> scores;  // car id -> rounds won
    std::array<int, 2> team_scores{0, 0};
    std::vector<std::string> match_cars;  // the line-up, humans first
    std::map<std::string, int> car_teams;
    std::map<std::string, int> pending_teams;  // team changes that take effect with the next round
    std::string match_winner;
    int match_winner_team = -1;
    std::string last_round_winner;
    std::vector<std::string> round_out_order;
    std::vector<std::string> race_results;
    std::map<std::string, double> king_points;
    eng::Vec3 hill_pos{0.0f};
    double hill_radius = 2.3;
    bool hill_active = false;

    // Per-match counters, zeroed by reset_match.
    double match_elapsed = 0.0;
    int match_knockouts = 0;
    int match_falls = 0;
    bool match_used_boost = false;
    std::vector<std::string> new_unlocks;
    std::vector<std::string> unlock_snapshot;

    eng::Dictionary challenge_result;

    // The line-up from first to last place: most rounds won, then who went out later in the last round.
    std::vector<std::string> match_placement() const;
};

}  // namespace pf
