// The 3D set behind the menus (car choice, garage, lobby, mode and table choice, victory): the kitchen
// table and room enlarged, lit like the kitchen table of a match. Screens add their own camera and cars.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/node3d.h"

namespace pf {

class Stage3D {
  public:
    Stage3D() = delete;

    static constexpr float STAGE_SCALE = 1.6f;
    static inline const eng::Vec3 STAGE_OFFSET{0.0f, 0.0f, 2.0f};

    // The set, outside every scene; without `backdrop` the room (and its fallback) is left out. Textures are
    // made on `renderer` (none without one).
    static std::unique_ptr<eng::Node3D> build(bool backdrop = true, eng::Renderer* renderer = nullptr);
    // A new material on each call: the wood picture when there is one, else plain wood colour.
    static std::shared_ptr<eng::Material> wood_material();
};

}  // namespace pf
