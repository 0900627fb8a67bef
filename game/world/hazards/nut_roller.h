// Nuts on the workbench: every 7-11 s two or three nuts roll like wheels across the table from one short
// edge, in lanes kept apart, pushing cars only by running into them.
#pragma once

#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace pf {

class LooseBody;

class NutRoller : public HazardBase {
  public:
    static constexpr float EDGE_X = 11.3f;
    static constexpr float LANE_HALF = 5.3f;
    static constexpr float LANE_GAP = 1.6f;
    static constexpr double STAGGER = 0.25;

    NutRoller() : HazardBase("Nuts") {}

    double _timer = 0.0;

    // World z of each lane, kept 1.6 apart unless six redraws all failed.
    std::vector<float> choose_lanes(int count);
    LooseBody* spawn_nut(int side, float lane_z);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
};

}  // namespace pf
