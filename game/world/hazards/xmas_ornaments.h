// Ornaments on the Christmas table: after the opening bells, every 7-11 s two or three baubles roll across
// the table along x (from either end) or along z (always from the back edge).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace pf {

class LooseBody;

class XmasOrnaments : public HazardBase {
  public:
    static constexpr std::array<const char*, 3> MODELS = {"ornament_red", "ornament_gold", "ornament_blue"};
    static constexpr std::array<uint32_t, 3> COLORS = {0xd8233a, 0xf0b83a, 0x2f7fd6};
    static constexpr float LANE_GAP = 1.8f;
    static constexpr double STAGGER = 0.35;

    XmasOrnaments() : HazardBase("Ornaments") {}

    double _timer = 0.0;
    bool _jingled = false;

    // Lanes in [-half, half], the first draw at least 1.8 from every lane taken; the eighth after eight
    // misses.
    std::vector<float> choose_lanes(int count, float half);
    // Ornament `index` rolling from `start` (table) along `dir` (table).
    LooseBody* spawn_ornament(int index, const eng::Vec3& start, const eng::Vec3& dir);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;
};

}  // namespace pf
