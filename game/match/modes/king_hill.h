// The glowing circle of king of the table: a flat ring with a see-through disc inside, lying on the table
// top. It only shows; where it lies and who holds it is KingRules' business.
#pragma once

#include <memory>

#include "engine/scene/node3d.h"
#include "game/match/modes/king_math.h"

namespace eng {
struct Material;
}

namespace pf {

class KingHill : public eng::Node3D {
  public:
    static constexpr const char* NODE_NAME = "Hill";
    explicit KingHill(double radius);

    double radius() const { return radius_; }
    void show(const HillLook& look);
    const HillLook& look() const { return look_; }

  private:
    double radius_;
    HillLook look_;
    std::shared_ptr<eng::Material> ring_, disc_;
};

}  // namespace pf
