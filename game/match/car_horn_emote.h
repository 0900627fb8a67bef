// The speech bubble a car shows when it honks: a face drawn by a small surface program, facing the camera
// above the car, popping in, holding and shrinking away.
#pragma once

#include "engine/core/color.h"
#include "engine/render/mesh_instance_3d.h"

namespace pf {

class CarHornEmote : public eng::MeshInstance3D {
  public:
    static constexpr float SIZE = 2.3f;
    static constexpr float HEIGHT = 3.5f;

    CarHornEmote();

    // Shows `face` (0-3) in `tint`, restarting a running animation from its small size.
    void pop(int face, const eng::Color& tint);
    int face() const { return face_; }
    const eng::Color& tint() const { return tint_; }

  private:
    int face_ = 0;
    eng::Color tint_{1.0f, 0.82f, 0.12f, 1.0f};
    int serial_ = 0;  // the running animation; an older one stops touching the bubble
};

}  // namespace pf
