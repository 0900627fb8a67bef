// Static decoration gathered into one mesh: pieces sharing a material become one surface, and plain
// coloured pieces of one roughness share one vertex-coloured surface, so a room of dozens of boxes costs
// a handful of draws instead of one each.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/mesh/mesh_data.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/node.h"

namespace pf {

class MergedMesh {
  public:
    // Whether the plain coloured pieces take the sun's shadow; decoration far from the top does not need
    // the lookup each of its pixels would cost.
    explicit MergedMesh(bool receive_shadows = true) : receive_shadows_(receive_shadows) {}

    // Places `shape` (every surface) by `place` into the surface of material `m`.
    void add(const eng::MeshData& shape, const eng::Transform& place, const eng::MaterialRef& m);
    // Places `shape` painted `color` into the shared surface of that roughness.
    void add(const eng::MeshData& shape, const eng::Transform& place, const eng::Color& color,
             float roughness);

    // A box of full `size` centred at `centre`, turned by `rotation` (degrees, as the car kit's helpers).
    void box(const eng::Vec3& size, const eng::Vec3& centre, const eng::Color& color, float roughness,
             const eng::Vec3& rotation = eng::Vec3(0.0f));
    void box(const eng::Vec3& size, const eng::Vec3& centre, const eng::MaterialRef& m,
             const eng::Vec3& rotation = eng::Vec3(0.0f));
    void cyl(float top_radius, float bottom_radius, float height, const eng::Vec3& centre,
             const eng::Color& color, float roughness, int sides = 10);

    bool empty() const { return surfaces_.empty(); }
    size_t surface_count() const { return surfaces_.size(); }
    // One mesh node under `parent` holding everything added; null when nothing was.
    eng::MeshInstance3D* build(eng::Node& parent, const std::string& name) const;

    // The placement of a piece: at `centre`, turned by Euler `degrees` the way the scene's nodes turn.
    static eng::Transform placed(const eng::Vec3& centre, const eng::Vec3& degrees = eng::Vec3(0.0f));
    // A basis whose -z points along the horizontal part of `facing`, +y up.
    static eng::Mat3 facing(const eng::Vec3& facing);

  private:
    eng::SurfaceData& surface_for(const eng::MaterialRef& m);
    // Keyed by material identity, in the order of first use so the mesh comes out the same every time.
    std::vector<std::pair<eng::MaterialRef, eng::SurfaceData>> surfaces_;
    bool receive_shadows_ = true;
};

}  // namespace pf
