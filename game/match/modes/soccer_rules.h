// Football's rules as plain numbers: kick-off spots, the clock's text, who scores a goal, how a match
// ends, the attack and defend roles and where a computer player drives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pf::soccer {

inline constexpr double BALL_R = 0.85;
inline constexpr double BOARD_H = 0.6;
inline constexpr double BALL_WALL_H = 3.2;
inline constexpr double GOLDEN_MAX = 60.0;
inline constexpr double GOAL_DEPTH = 1.6;
inline constexpr double GOAL_H = 1.9;
inline constexpr double TOUCH_WINDOW = 6.0;  // a goal counts for the last toucher this long after
inline constexpr double STILL_TIME = 6.0;
// A car this long behind an end board is put back on its own half.
inline constexpr double OFF_PITCH_TIME = 1.0;
inline constexpr double HUD_EVERY = 0.25;
inline constexpr double ROLES_EVERY = 0.5;
// Collision layer of the invisible walls only the ball meets.
inline constexpr uint32_t BALL_WALL_LAYER = 2;

double goal_half(double ts);

// Kick-off spots of a team of `count` cars on side s (-1 red, +1 blue), in team order. One car kicks off
// from the middle of its half; two stand staggered; a bigger team (after a team swap) spreads along the
// same line, so every car has a spot.
std::vector<eng::Vec3> kickoff_spots(int side, int count, double hx, double hz);

// Whether a car's centre at p lies behind one of the end boards beside the goals (board thickness 0.3),
// on a pitch of half length hx with goals goal_depth deep and goal_half wide.
bool behind_end_board(const eng::Vec3& p, double hx, double goal_depth, double goal_half);

// The clock: whole seconds left rounded up, never below 0, as "%d:%02d".
std::string clock_text(double time_left);

// The team that scores when the ball enters the goal on side s: blue (1) in red's goal (s = -1).
int scoring_team(int side);

// What a goal means for the last toucher.
struct Scorer {
    bool has = false;  // a car touched the ball less than 6 s before
    bool own_goal = false;
};
Scorer scorer_of(bool touched, double since_touch, int toucher_team, int scoring);

// The side whose possession time is larger; red on a tie.
int possession_winner(double red_time, double blue_time);

// Attack and defend: in each team of two or more alive cars the first computer car nearest its own end
// defends. `x` are the cars' positions along x, `team` their teams, `computer` whether a computer drives.
std::vector<bool> defenders(const std::vector<double>& x, const std::vector<int>& team,
                            const std::vector<bool>& computer, double hx);

// The goal point of a computer player.
struct Order {
    eng::Vec3 goal{0.0f};
    double speed = 1.15;
    bool boost = false;
};
Order order_for(const eng::Vec3& car_pos, const eng::Vec3& car_fwd, int team, bool defender,
                const eng::Vec3& ball, const eng::Vec3& ball_vel, double hx, double hz, double ts,
                double goal_half);

// A computer player's goal kept `clearance` away from every pocket centre (horizontally): the pool table's
// middle pockets bite into the pitch along its side boards, and a goal within their reach had computer cars
// drive into them over and over, however hard they swerved on the way.
eng::Vec3 clear_of_pockets(eng::Vec3 goal, const std::vector<eng::Vec3>& pockets, double clearance);
// A pocket trigger's reach plus a car's half length, scaled by the table.
constexpr double POCKET_CLEARANCE = 2.4;

}  // namespace pf::soccer
