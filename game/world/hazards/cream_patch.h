// A cream puddle on the birthday table: every car driving into it is braked (a drag on its horizontal
// motion) for as long as it stays inside.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/world/hazards/hazard_base.h"

namespace eng {
class Area3D;
class RigidBody3D;
}  // namespace eng

namespace pf {

class CreamPatch : public HazardBase {
  public:
    static constexpr float RADIUS = 1.35f;
    static constexpr float DRAG = 6.0f;
    static constexpr double SPLAT_COOL = 1.2;

    explicit CreamPatch(std::string name = "Cream") : HazardBase(std::move(name)) {}

    struct Inside {
        eng::RigidBody3D* body;
        std::weak_ptr<void> life;
    };
    std::vector<Inside> _inside;
    std::map<const eng::Node*, double> _cool;

    eng::Area3D* volume() const { return volume_; }
    void on_body_entered(eng::Node* body);
    void on_body_exited(eng::Node* body);

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    eng::Area3D* volume_ = nullptr;
};

}  // namespace pf
