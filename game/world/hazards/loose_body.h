// A loose body a hazard throws onto the table (acorn, nut, ornament, balloon): a rigid body in the groups
// "hazard" and "hazard_body" that keeps its own age, which stands still while the game is paused, and
// removes itself once it has fallen far below the table or grown too old.
#pragma once

#include <string>

#include "engine/physics/rigid_body_3d.h"

namespace pf {

class LooseBody : public eng::RigidBody3D {
  public:
    static constexpr float FALLEN_Y = -12.0f;

    struct Life {
        double check_every = 0.5;  // how often the age and height are looked at
        double max_age = 12.0;     // removed once older (0: never)
        double shrink = 0.0;       // seconds of shrinking before the removal (0: at once)
    };

    LooseBody(const std::string& name, Life life);

    double age() const { return age_; }
    bool fading() const { return fading_; }
    // Where the look of the body hangs; what shrinks before the end.
    eng::Node3D* visual() const { return visual_; }

  protected:
    void _physics_process(double dt) override;

  private:
    void check();

    Life life_;
    double age_ = 0.0;
    double next_check_;
    bool fading_ = false;
    eng::Node3D* visual_ = nullptr;
};

}  // namespace pf
