// Car bodies and the shared pieces of everything built in code: the material cache and the box and
// cylinder helpers that car bodies, tables and their furnishings are assembled from.
// A class of static operations; never instanced.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/node.h"

namespace pf {

class CarModels {
  public:
    CarModels() = delete;

    // One shared material per colour (alpha included), roughness, emission strength and metalness; made
    // once for the whole run and never changed afterwards (callers that recolour put copies on surfaces).
    static eng::MaterialRef mat(const eng::Color& color, float roughness = 0.6f, float emission = 0.0f,
                                float metalness = 0.0f);
    // The cache key `mat` files a material under: eight hex digits of the colour, then the three numbers.
    static std::string mat_key(const eng::Color& color, float roughness, float emission, float metalness);

    // A box of `size` centred at `centre` in `parent`, turned by `rotation` (degrees, about x, y and z),
    // with `m` on the whole mesh; named when `name` is given. Boxes of one size share one mesh.
    static eng::MeshInstance3D* box(eng::Node* parent, const eng::Vec3& size, const eng::Vec3& centre,
                                    const eng::MaterialRef& m, const eng::Vec3& rotation = eng::Vec3(0.0f),
                                    const std::string& name = "");
    // A cylinder along its own y axis (one segment high; a zero radius makes a cone), like `box`.
    static eng::MeshInstance3D* cyl(eng::Node* parent, float top_radius, float bottom_radius, float height,
                                    const eng::Vec3& centre, const eng::MaterialRef& m,
                                    const eng::Vec3& rotation = eng::Vec3(0.0f), int sides = 10);
};

}  // namespace pf
