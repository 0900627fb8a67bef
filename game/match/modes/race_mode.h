// Race: three laps through four to six numbered gates round the table. The first to finish wins; the race
// ends when every car has finished, 20 s after the first finisher, or 3 s after the last human finished.
// A car that falls comes back at the last gate it passed. The finishing order is the match result.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/match/modes/mode_base.h"
#include "game/match/modes/race_course.h"

namespace eng {
class Label3D;
}

namespace pf {

struct RaceGate {
    eng::Vec3 pos{0.0f};
    eng::Vec3 dir{1, 0, 0};
    eng::Node3D* node = nullptr;
    std::shared_ptr<eng::Material> mat;
    eng::Label3D* label = nullptr;
};

class RaceMode : public ModeBase {
  public:
    explicit RaceMode(Arena& arena);

    std::string intro_text() const override;
    void on_car_eliminated(Car* car) override;
    bool handles_sudden_death() const override { return true; }

    double gate_half = 2.0;
    std::vector<RaceGate> gates;
    std::vector<double> segments;
    std::vector<Car*> finish_order;
    double finish_timer = -1.0;

    race::CarState* state_of(const Car* car);
    double progress_of(const Car* car);
    std::vector<Car*> standings();
    // Gate `idx` passed by `car` (the test calls it directly; play calls it on a pass).
    void pass_gate(Car* car, int idx);
    bool ready() const { return !gates.empty(); }

  protected:
    void set_up() override;
    void step(double dt) override;

  private:
    void lay_out();
    void build_gates();
    void grid();
    void finish(Car* car);
    void end_race();
    void give_orders();
    void highlight();
    void update_hud();
    std::map<const Car*, race::CarState> info_;
    double hud_timer_ = 0.0;
    double pulse_ = 0.0;
    bool ended_ = false;
};

}  // namespace pf
