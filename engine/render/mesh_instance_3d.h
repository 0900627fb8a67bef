// A mesh placed in the world, with material overrides per surface, shadow casting and render layers.
#pragma once

#include "engine/render/render_node.h"

namespace eng {

// The mesh is held by shared pointer, so many instances can draw the same one. Overrides live in
// this node's own item and leave the mesh's materials, and thereby the other instances, untouched.
class MeshInstance3D : public RenderNode3D<MeshItem> {
  public:
    explicit MeshInstance3D(std::string name = "MeshInstance3D") : RenderNode3D(std::move(name)) {}
    MeshInstance3D(std::string name, MeshRef mesh, MaterialRef material = nullptr)
        : RenderNode3D(std::move(name)) {
        set_mesh(std::move(mesh));
        set_material_override(std::move(material));
    }

    const MeshRef& mesh() const { return item().mesh; }
    void set_mesh(MeshRef mesh) { item().mesh = std::move(mesh); }
    void set_material_override(MaterialRef m) { item().material_override = std::move(m); }
    void set_surface_override_material(size_t surface, MaterialRef m) {
        auto& o = item().surface_overrides;
        // Grows the list only as far as needed: setting surface 2 on an empty list gives three
        // entries, with 0 and 1 null.
        if (o.size() <= surface) o.resize(surface + 1);
        o[surface] = std::move(m);
    }
    MaterialRef active_material(size_t surface) const { return item().material_for(surface); }
    void set_cast_shadows(bool on) { item().cast_shadows = on; }
};

}  // namespace eng
