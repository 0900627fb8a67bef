// Acorns on the picnic table: a shadow marks a spot, mostly where a car will be in a second, and 1.3 s
// later an acorn drops onto it from 7 m; the first live car it lands on gets an extra kick.
#pragma once

#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace pf {

class LooseBody;

class AcornDrop : public HazardBase {
  public:
    static constexpr double WARN_TIME = 1.3;
    static constexpr double SHADOW_TIME = 2.0;
    static constexpr float HALF_X = 10.2f;
    static constexpr float HALF_Z = 5.8f;
    static constexpr float DROP_HEIGHT = 7.0f;
    static constexpr float DROP_SPEED = 13.0f;
    static constexpr float KICK_SIDE = 2.4f;
    static constexpr float KICK_UP = 2.2f;

    AcornDrop() : HazardBase("Acorns") {}

    struct Warning {
        eng::Vec3 spot;
        double elapsed = 0.0;
        eng::Node3D* shadow = nullptr;
        bool dropped = false;
    };
    double _timer = 0.0;
    std::vector<Warning> _pending;

    // A world spot at height 0 inside the area, aimed ahead of a live car 65 % of the time.
    eng::Vec3 choose_spot();
    void open_warning(const eng::Vec3& spot);
    LooseBody* drop(const eng::Vec3& spot);
    // The first contact of an acorn that counts: a live car (kicked) or the table top.
    void on_acorn_contact(LooseBody* acorn, eng::Node* other);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
};

}  // namespace pf
