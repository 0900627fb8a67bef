// A snow patch (Christmas table) or soap patch (bathroom): every live car over it loses grip for a moment
// (its slip time is raised to 0.4 s) and is marked with the patch's kind.
#pragma once

#include <map>
#include <string>

#include "game/world/hazards/hazard_base.h"

namespace pf {

class SlipPatch : public HazardBase {
  public:
    static constexpr double SLIP_TIME = 0.4;
    static constexpr double SOUND_COOL = 1.6;
    static constexpr float SOUND_SPEED = 1.5f;

    explicit SlipPatch(std::string name = "Snow") : HazardBase(std::move(name)) {}

    // Set by the table builder before the table enters the scene.
    std::string kind = "snow";
    double radius = 1.6;

    std::map<const eng::Node*, double> _cool;

    // How far from the centre (world, horizontal) a car still slides.
    float reach() const { return float(radius + 0.25) * world_scale(); }

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    void build_visual();
};

}  // namespace pf
