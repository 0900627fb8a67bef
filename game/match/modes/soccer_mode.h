// Football ("soccer": two against two; "soccer1": one against one): the table becomes a pitch with boards,
// goals and a big ball. First to three goals, else the side ahead after two minutes of play, else a golden
// goal, else ball possession. Computer players attack or defend.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/match/modes/mode_base.h"
#include "game/match/modes/soccer_rules.h"

namespace eng {
class RigidBody3D;
}

namespace pf {

class SoccerMode : public ModeBase {
  public:
    static constexpr double BALL_R = soccer::BALL_R;
    static constexpr double GOLDEN_MAX = soccer::GOLDEN_MAX;

    explicit SoccerMode(Arena& arena);

    std::string intro_text() const override;
    void on_go() override;
    void on_car_eliminated(Car* car) override;
    bool handles_sudden_death() const override { return true; }

    eng::RigidBody3D* ball = nullptr;
    double goal_half = 2.7;
    double goal_depth = soccer::GOAL_DEPTH;
    double goal_h = soccer::GOAL_H;
    double time_left = 120.0;
    bool golden = false;
    bool live = false;
    Car* last_toucher = nullptr;
    double last_touch_time = -1e9;
    double lost_ball_time = 0.0;
    double possession[2] = {0.0, 0.0};  // live seconds counted for red and for blue
    double still_time = 0.0;
    eng::Vec3 still_spot{0.0f};
    double golden_time = 0.0;
    std::map<const Car*, bool> defends;

    // The ball entering the goal on side s (-1 red's, +1 blue's).
    void on_goal(int side);
    void on_ball_touch(Car* car);
    void kickoff_positions();
    void end_match(int team, const std::string& reason = "");
    void update_hud();
    // The clock's text as the display shows it.
    std::string round_text() const;
    eng::Vec3 centre() const { return eng::Vec3(0.0f); }

  protected:
    void set_up() override;
    void step(double dt) override;

  private:
    void build_boarding();
    void build_goal(int side);
    void build_ball();
    void wall(const eng::Vec3& size, const eng::Vec3& bottom_centre, double turn_deg,
              std::shared_ptr<const eng::Material> m);
    void assign_roles();
    void give_orders();
    void place_ball(double lift);
    eng::Vec3 return_spot(const Car* car) const;
    // Back on its own half, facing the goal it attacks, driving only while play is live.
    void bring_back(Car* car);
    void return_cars_behind_boards(double dt);
    double now() const;
    double role_timer_ = 0.0;
    double hud_timer_ = 0.0;
    bool roles_dealt_ = false;
    std::map<const Car*, double> off_pitch_time_;
    std::vector<eng::Vec3> pockets_;  // gathered for each round of orders, kept to spare the allocation
};

}  // namespace pf
