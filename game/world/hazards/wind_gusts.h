// Wind on the picnic table: calm, then leaves fly in from the upwind side as a warning, then a gust along
// one of the table's axes pushes every live car (scaled by the challenge's "wind_mult") and every loose body.
#pragma once

#include "game/world/hazards/hazard_base.h"

namespace eng {
class ParticleEmitter3D;
}

namespace pf {

class WindGusts : public HazardBase {
  public:
    static constexpr double WARN_TIME = 1.6;
    static constexpr double GUST_TIME = 1.8;
    static constexpr float GUST_FORCE = 13.0f;
    static constexpr float LOOSE_SHARE = 0.6f;
    enum State { CALM = 0, WARNING = 1, GUST = 2 };

    WindGusts() : HazardBase("WindGusts") {}

    int _state = CALM;
    double _timer = 0.0;
    eng::Vec3 _dir{1.0f, 0.0f, 0.0f};

    eng::ParticleEmitter3D* leaves() const { return leaves_; }
    eng::ParticleEmitter3D* streaks() const { return streaks_; }
    // Puts the emitter upwind of the table at height h with its box across the table.
    void aim(eng::ParticleEmitter3D& emitter, float h) const;
    // The push of one gust step on cars, with the challenge's modifier.
    float car_force() const;

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    eng::ParticleEmitter3D* leaves_ = nullptr;
    eng::ParticleEmitter3D* streaks_ = nullptr;
};

}  // namespace pf
