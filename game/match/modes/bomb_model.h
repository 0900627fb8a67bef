// The lit bomb that floats above its carrier: a dark ball with a cap, a fuse that burns down with a spark
// at its end, and a timer label drawn over everything.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/scene/node3d.h"

namespace eng {
class Label3D;
class MeshInstance3D;
class ParticleEmitter3D;
struct Material;
}  // namespace eng

namespace pf {

class BombModel : public eng::Node3D {
  public:
    static constexpr float INNER_SCALE = 1.35f;
    static constexpr double HOVER = 1.6;  // above the carrier

    BombModel();

    // The fuse's length shows the fraction left (never shorter than 5 %).
    void set_fuse_fraction(double fraction);
    void set_timer(int seconds, const eng::Color& color);
    // The tick's flash and throb.
    void tick(double urgency, double interval);
    // Pops in at a hand-out; jumps at a pass.
    void pop_in();
    void jump();

    eng::Label3D* label() const { return label_; }
    eng::Node3D* fuse_pivot() const { return pivot_; }
    double glow() const;

  private:
    eng::Node3D* inner_ = nullptr;
    eng::MeshInstance3D* body_ = nullptr;
    std::shared_ptr<eng::Material> body_mat_;
    eng::Node3D* pivot_ = nullptr;
    eng::ParticleEmitter3D* spark_ = nullptr;
    eng::Label3D* label_ = nullptr;
};

}  // namespace pf
