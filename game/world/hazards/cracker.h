// The Christmas cracker: it shows up away from the cars, fizzes for two seconds inside a red ring that
// marks its reach, then bangs, throwing cars and loose bodies outward.
#pragma once

#include <memory>

#include "game/world/hazards/hazard_base.h"

namespace pf {

class Cracker : public HazardBase {
  public:
    static constexpr float BLAST_R = 3.0f;
    static constexpr double FUSE = 2.0;
    static constexpr float PUSH = 7.5f;
    static constexpr float LIFT = 2.6f;
    enum State { WAIT, FUSING };

    Cracker() : HazardBase("Cracker") {}

    State _state = WAIT;
    double _timer = 0.0;
    double _t = 0.0;

    eng::Node3D* item() const { return item_; }
    eng::Node3D* ring() const { return ring_; }
    // The table point farthest from the live cars among up to twelve draws (the first beyond 4 m wins).
    eng::Vec3 choose_point();
    void place(const eng::Vec3& table_point);
    void bang();

  protected:
    void _setup() override;
    void _hazard_tick(double dt) override;

  private:
    eng::Node3D* item_ = nullptr;
    eng::Node3D* wobble_ = nullptr;
    eng::Node3D* ring_ = nullptr;
    std::shared_ptr<eng::Material> ring_mat_;
};

}  // namespace pf
