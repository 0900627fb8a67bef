// SurfaceZone: an ice or honey patch lying flat on the table. Cars inside lose grip (ice) or are slowed
// (honey); the car that dropped it is never affected. It grows in, stays, fades and removes itself.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node3d.h"

namespace eng {
class MeshInstance3D;
}

namespace pf {

class SurfaceZone : public eng::Node3D {
  public:
    static constexpr const char* GROUP = "surface_zone";
    static constexpr float HEIGHT = 0.03f;
    static constexpr double GROW_TIME = 0.25;
    static constexpr double FADE_TIME = 0.55;

    SurfaceZone(const std::string& kind, double radius, double life, eng::Node* owner);

    const std::string& kind() const { return kind_; }
    double radius() const { return radius_; }
    double life() const { return life_; }
    // The node that made the patch; nullptr when none or when it is gone.
    eng::Node* owner() const;
    eng::MeshInstance3D* disc() const { return disc_; }
    // Current opacity of the disc relative to its full opacity (1 while fully shown, 0 when faded).
    double fade() const { return fade_; }

  protected:
    void _enter_tree() override;

  private:
    void set_fade(double f);

    std::string kind_;
    double radius_;
    double life_;
    eng::Node* owner_;
    std::weak_ptr<void> owner_life_;
    eng::MeshInstance3D* disc_ = nullptr;
    double fade_ = 1.0;
    bool started_ = false;
};

// What the patches under a car do to it this step.
struct SurfaceEffect {
    double grip = 1.0;
    double drag = 0.0;
};
// Ice gives grip 0.3, honey drag 0.85; patches owned by `self` and cars at 0.8 or higher are untouched.
SurfaceEffect surface_under(eng::SceneTree& tree, const eng::Vec3& position, const eng::Node* self);

}  // namespace pf
