// AiDriver: drives one computer car. A plain node added as the car's child; each physics step it picks
// where to go (a rival to ram outward, a pickup, a wander point, the king's circle, or a goal a mode sets),
// keeps away from the edge, pockets and other cars' patches, frees itself when stuck and boosts at targets.
// It is its car's input source: it thinks after its car has moved, and the car carries the decision out in
// its next step.
#pragma once

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "game/match/ai_recovery.h"
#include "game/match/ai_rules.h"
#include "game/match/car_input_source.h"

namespace pf {

class Car;
class Game;

class AiDriver : public eng::Node, public CarInputSource {
  public:
    // `difficulty` is the driver's own level (the challenge's in a challenge); `table_scale` fixes the edges.
    // It becomes `car`'s input source.
    AiDriver(Car* car, int difficulty, double table_scale, uint64_t seed);

    Car* car() const { return car_; }
    double edge_x() const { return edge_x_; }
    double edge_z() const { return edge_z_; }
    double aggression() const { return aggression_; }
    const AiProfile& profile() const { return profile_; }
    Car* target() const;
    eng::Node* goal_pickup() const;
    double reverse_time() const { return recovery_.reverse_time(); }
    double stuck_time() const { return recovery_.stuck_time(); }
    const AiRecovery& recovery() const { return recovery_; }

    // One decision, also called by tests with a made-up step time.
    void think(double dt);
    // The last decision, which the car takes in its next step.
    const CarCommand& command() const { return command_; }
    CarCommand next_command(const Car& car) override;

  protected:
    void _physics_process(double dt) override;

  private:
    Game* game() const;
    void pick_target();
    void pick_powerup();
    eng::Vec3 king_goal(const eng::Vec3& pos) const;
    // `contacts`: also read what presses on the car's ends.
    AiRecoverySense sense_blocking(const eng::Vec3& pos, const eng::Vec3& fwd, bool contacts) const;

    Car* car_;
    AiProfile profile_;
    double aggression_;
    double edge_x_, edge_z_;
    eng::Random rng_;
    Car* target_ = nullptr;
    std::weak_ptr<void> target_life_;
    eng::Node* goal_pu_ = nullptr;
    std::weak_ptr<void> goal_pu_life_;
    eng::Vec3 wander_{0.0f};
    double retarget_ = 0.0;
    AiRecovery recovery_;
    double smooth_steer_ = 0.0;
    double behind_lock_ = 0.0;  // the full lock kept while the goal lies behind; 0 when it does not
    CarCommand command_;
};

}  // namespace pf
