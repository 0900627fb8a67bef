/*
 * Answers football's questions from plain numbers and keeps nothing between calls. The functions
 * share one layout: team 0 has its end at -x and attacks towards +x, team 1 the other way round. A
 * flag from defenders fits order_for's `defender`, and the team from scoring_team fits scorer_of's
 * `scoring`.
 */
#include "game/match/modes/soccer_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pf::soccer {

namespace {
eng::Vec3 unit(const eng::Vec3& v) {
    return eng::safe_normalize(eng::flat(v));
}
}  // namespace

double goal_half(double ts) {
    return 2.7 * std::sqrt(ts);
}

std::vector<eng::Vec3> kickoff_spots(int side, int count, double hx, double hz) {
    const double fx = hx - GOAL_DEPTH;
    const float s = float(side);
    std::vector<eng::Vec3> out;
    if (count == 1) {
        out.emplace_back(s * float(0.5 * fx), 0.0f, 0.0f);
        return out;
    }
    // A single car has returned above, since count - 1 would divide by zero here. Two cars get t =
    // 0 and 1: 0.35 and 0.72 of fx out, at -0.3 and 0.3 of hz. A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / double(count - 1);
        out.emplace_back(s * float(fx * (0.35 + 0.37 * t)), 0.0f, float(0.6 * hz * (t - 0.5)));
    }
    return out;
}

bool behind_end_board(const eng::Vec3& p, double hx, double goal_depth, double goal_half) {
    return std::fabs(p.x) > hx - goal_depth + 0.3 && std::fabs(p.z) > goal_half;
}

std::string clock_text(double time_left) {
    // The 1e-9 keeps rounding noise just above a whole second from showing the next one; 59.2
    // still becomes 60 and shows "1:00".
    const int secs = std::max(0, int(std::ceil(time_left - 1e-9)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", secs / 60, secs % 60);
    return buf;
}

int scoring_team(int side) {
    return side < 0 ? 1 : 0;
}

Scorer scorer_of(bool touched, double since_touch, int toucher_team, int scoring) {
    Scorer s;
    s.has = touched && since_touch < TOUCH_WINDOW;
    s.own_goal = s.has && toucher_team != scoring;
    return s;
}

int possession_winner(double red_time, double blue_time) {
    return blue_time > red_time ? 1 : 0;
}

std::vector<bool> defenders(const std::vector<double>& x, const std::vector<int>& team,
                            const std::vector<bool>& computer, double hx) {
    std::vector<bool> out(x.size(), false);
    for (int t = 0; t < 2; ++t) {
        std::vector<size_t> mine;
        for (size_t i = 0; i < x.size(); ++i)
            if (team[i] == t) mine.push_back(i);
        if (mine.size() < 2) continue;
        const double end = t == 0 ? -hx : hx;
        // Stable, so cars equally far from their end keep their list order. A human nearest the
        // end is passed over: on team 0, a human at -10 and a computer at -5 make the second car
        // defend.
        std::stable_sort(mine.begin(), mine.end(),
                         [&](size_t a, size_t b) { return std::fabs(x[a] - end) < std::fabs(x[b] - end); });
        for (size_t i : mine)
            if (computer[i]) {
                out[i] = true;
                break;
            }
    }
    return out;
}

Order order_for(const eng::Vec3& car_pos, const eng::Vec3& car_fwd, int team, bool defender,
                const eng::Vec3& ball, const eng::Vec3& ball_vel, double hx, double hz, double ts,
                double gh) {
    Order o;
    const eng::Vec3 b = eng::flat(ball), v = eng::flat(ball_vel), pos = eng::flat(car_pos);
    const eng::Vec3 p = b + v * 0.35f;
    const float xa = float(team == 0 ? hx : -hx);
    const float xo = -xa;
    const eng::Vec3 own_goal(float((xo > 0 ? 1.0 : -1.0) * (hx - GOAL_DEPTH - 1.4)), 0.0f, 0.0f);
    // A defender hangs back while the ball is far from its own end, with hx = 20 more than 14
    // away. Nearer than that it plays the ball like an attacker.
    if (defender && std::fabs(b.x - xo) > 0.7 * hx) {
        const float half = 0.5f * glm::length(p - own_goal);
        o.goal = own_goal + unit(p - own_goal) * std::min(float(3.2 * ts), half);
        o.speed = glm::length(pos - o.goal) < 2.0f ? 0.8 : 1.1;
        o.boost = false;
    } else {
        o.speed = 1.15;
        const eng::Vec3 aim(xa, 0.0f, std::clamp(p.z, float(-0.5 * gh), float(0.5 * gh)));
        const eng::Vec3 d = unit(aim - p);
        const eng::Vec3 behind = p - d * float(BALL_R + 1.5);
        const eng::Vec3 rel = pos - p;
        const float along = glm::dot(rel, d);
        const eng::Vec3 lateral = rel - d * along;
        // `along` is negative behind the ball, seen towards the aim. A car beside or past the ball
        // goes round it first, on the side it is already on; almost in line, `lateral` gives no
        // clear direction and a fixed side is taken.
        if (along > -0.6f) {
            const eng::Vec3 side = glm::length(lateral) > 0.2f ? unit(lateral) : eng::Vec3(d.z, 0.0f, -d.x);
            o.goal = p - d * float(BALL_R + 1.8) + side * 2.2f;
        } else if (glm::length(lateral) > 1.1f || glm::length(pos - behind) > 3.5f) {
            o.goal = behind;
        } else {
            o.goal = p + d * 2.0f;
            o.boost = glm::dot(unit(car_fwd), d) > 0.85f && glm::length(pos - b) < 4.0f;
        }
    }
    // A goal point may lie inside the goal's depth just between the posts; elsewhere it stops 0.9
    // short of the end boards.
    const float lim_x = std::fabs(o.goal.z) < gh - 0.6 ? float(hx - 0.6) : float(hx - GOAL_DEPTH - 0.9);
    o.goal.x = std::clamp(o.goal.x, -lim_x, lim_x);
    o.goal.z = std::clamp(o.goal.z, float(-(hz - 0.9)), float(hz - 0.9));
    return o;
}

eng::Vec3 clear_of_pockets(eng::Vec3 goal, const std::vector<eng::Vec3>& pockets, double clearance) {
    for (const eng::Vec3& p : pockets) {
        const eng::Vec3 away = eng::flat(goal - p);
        const float d = glm::length(away);
        if (d >= clearance) continue;
        // Straight at a pocket's centre there is no way out to prefer: toward the table's middle.
        const eng::Vec3 dir = d > 1e-4f ? away / d : unit(eng::flat(-p));
        // Moves the point out to exactly `clearance`: a pocket at z 10, a goal at z 9 and a
        // clearance of 2.4 give z 7.6.
        goal = eng::Vec3(p.x, goal.y, p.z) + dir * float(clearance);
    }
    return goal;
}

}  // namespace pf::soccer
