// King of the table: one round around a glowing circle. A car alone in it earns points, the circle jumps
// every HILL_MOVE_EVERY seconds, fallen cars come back after a short wait, and the first car to
// KING_TARGET points wins the match. No sudden death and no slow motion.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "game/match/modes/round_rules.h"

namespace pf {

class KingHill;

class KingRules : public RoundRules {
  public:
    std::string id() const override { return "king"; }
    std::string intro_text(Arena& arena) const override;
    void refresh_scores(Arena& arena) const override;
    void set_up(Arena& arena) override;
    void on_go(Arena& arena) override;
    void process(Arena& arena, double dt) override;
    void on_car_eliminated(Arena& arena, Car* car) override;
    bool has_sudden_death() const override { return false; }
    bool has_slow_motion() const override { return false; }
    bool respawns_cars() const override { return true; }

    KingHill* hill() const { return hill_; }
    double move_timer() const { return move_timer_; }
    // Cars waiting to come back, in the order they went out.
    size_t respawns_waiting() const { return respawns_.size(); }
    // Puts the circle on its next spot (the first placement when `first`).
    void move_hill(Arena& arena, bool first);

  private:
    void run_circle(Arena& arena, double dt);
    void run_respawns(Arena& arena, double dt);
    void respawn(Arena& arena, Car* car);
    void end_king(Arena& arena, Car* king);
    bool spot_free(Arena& arena, const eng::Vec3& spot) const;

    KingHill* hill_ = nullptr;
    double move_timer_ = 0.0;
    double display_timer_ = 0.0;
    struct Respawn {
        Car* car;
        std::weak_ptr<void> life;
        double left;
    };
    std::vector<Respawn> respawns_;
};

}  // namespace pf
