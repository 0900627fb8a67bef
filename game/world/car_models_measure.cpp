// Measuring a body in its own frame: the box around it, the height of its top at a length position and how
// far out its flank is. The car sizes its collision box from these, the add-ons sit on the deck and the
// stickers on the flanks. They scan every vertex, so they run when a body is built, never per frame.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

// "Body" or "Details" when it is a mesh node that has a mesh.
const eng::MeshInstance3D* measured_mesh(const eng::Node& root, const char* name) {
    const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(root.find_child(name));
    return mi && mi->mesh() ? mi : nullptr;
}

// Every vertex of the node's mesh, placed by the node's own transform.
void each_vertex(const eng::MeshInstance3D& mi, const std::function<void(const eng::Vec3&)>& fn) {
    const eng::Transform& t = mi.transform();
    for (const eng::MeshSurface& s : mi.mesh()->surfaces())
        for (const eng::Vec3& p : s.positions) fn(t.xform(p));
}

}  // namespace

eng::Bounds3 CarModels::body_bounds(const eng::Node& root) {
    eng::Bounds3 out;
    for (const char* name : {"Body", "Details"}) {
        const eng::MeshInstance3D* mi = measured_mesh(root, name);
        if (!mi) continue;
        const eng::Aabb& a = mi->mesh()->bounds();
        // A mesh without vertices has no place to add.
        if (a.empty) continue;
        out.merge(eng::Bounds3::from_min_max(a.min, a.max).transformed(mi->transform()));
    }
    return out.empty ? default_bounds() : out;
}

float CarModels::deck_height(const eng::Node& root, float z, const eng::Bounds3& bounds, float band) {
    const float half_middle = 0.35f * bounds.size().x;
    bool found = false;
    float top = 0.0f;
    for (const char* name : {"Body", "Details"}) {
        const eng::MeshInstance3D* mi = measured_mesh(root, name);
        if (!mi) continue;
        each_vertex(*mi, [&](const eng::Vec3& p) {
            if (std::abs(p.z - z) > band || std::abs(p.x) >= half_middle) return;
            top = found ? std::max(top, p.y) : p.y;
            found = true;
        });
    }
    return found ? top : bounds.max.y;
}

float CarModels::body_side(const eng::Node& root, float y, float z, const eng::Bounds3& bounds) {
    const float half_width = 0.5f * bounds.size().x;
    const eng::Node* flank = root.find_child("Body");
    if (!flank) flank = root.find_child("Details");
    const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(flank);
    if (!mi || !mi->mesh()) return half_width;
    float widest = 0.0f;
    each_vertex(*mi, [&](const eng::Vec3& p) {
        if (std::abs(p.y - y) <= 0.08f && std::abs(p.z - z) <= 0.3f) widest = std::max(widest, std::abs(p.x));
    });
    return widest > 0.05f ? widest : half_width;
}

}  // namespace pf
