// Measuring a body in its own frame: the box around it, the height of its top at a length position and how
// far out its flank is. The car sizes its collision box from these, the add-ons sit on the deck and the
// stickers on the flanks. They scan every triangle, so they run when a body is built, never per frame.
//
// "Body" and "Details" count as a model file has them (a mesh node placed by its own transform) and as a
// code-built car has them (a plain node holding its merged parts), so every body reports its real size.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

struct Placed {
    const eng::MeshInstance3D* mesh;
    eng::Transform to_root;
};

// The node's placement in the root's frame (the root's own transform not included).
eng::Transform relative_to(const eng::Node& root, const eng::Node& node) {
    eng::Transform t;
    for (const eng::Node* n = &node; n && n != &root; n = n->parent())
        if (const auto* n3 = dynamic_cast<const eng::Node3D*>(n)) t = n3->transform() * t;
    return t;
}

// The meshes that make up "Body" or "Details": the node itself when it is a mesh node with a mesh, else
// (a code-built holder) every shown mesh below it.
std::vector<Placed> measured_meshes(const eng::Node& root, const char* name) {
    std::vector<Placed> out;
    const eng::Node* node = root.find_child(name);
    if (!node) return out;
    if (const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(node)) {
        if (mi->mesh()) out.push_back({mi, mi->transform()});
        return out;
    }
    node->visit_descendants(true, [&](eng::Node* n) {
        auto* mi = dynamic_cast<const eng::MeshInstance3D*>(n);
        if (mi && mi->mesh() && mi->visible) out.push_back({mi, relative_to(root, *mi)});
        return true;
    });
    return out;
}

std::vector<Placed> body_and_details(const eng::Node& root) {
    std::vector<Placed> all = measured_meshes(root, "Body");
    for (const Placed& p : measured_meshes(root, "Details"))
        if (std::none_of(all.begin(), all.end(), [&](const Placed& q) { return q.mesh == p.mesh; }))
            all.push_back(p);
    return all;
}

// Every triangle of the meshes, its corners placed in the root's frame, and every vertex alone as a
// triangle of three equal corners (so a mesh of bare points is measured too).
void each_triangle(const std::vector<Placed>& meshes,
                   const std::function<void(const std::array<eng::Vec3, 3>&)>& fn) {
    for (const Placed& p : meshes)
        for (const eng::MeshSurface& s : p.mesh->mesh()->surfaces()) {
            const size_t n = s.positions.size();
            for (const eng::Vec3& v : s.positions) {
                eng::Vec3 at = p.to_root.xform(v);
                fn({at, at, at});
            }
            for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                if (s.indices[i] >= n || s.indices[i + 1] >= n || s.indices[i + 2] >= n) continue;
                fn({p.to_root.xform(s.positions[s.indices[i]]),
                    p.to_root.xform(s.positions[s.indices[i + 1]]),
                    p.to_root.xform(s.positions[s.indices[i + 2]])});
            }
        }
}

// Whether the triangle reaches into [lo, hi] along one axis.
bool spans(const std::array<eng::Vec3, 3>& t, int axis, float lo, float hi) {
    float a = std::min({t[0][axis], t[1][axis], t[2][axis]});
    float b = std::max({t[0][axis], t[1][axis], t[2][axis]});
    return b >= lo && a <= hi;
}

}  // namespace

eng::Bounds3 CarModels::body_bounds(const eng::Node& root) {
    eng::Bounds3 out;
    for (const Placed& p : body_and_details(root)) {
        const eng::Aabb& a = p.mesh->mesh()->bounds();
        // A mesh without vertices has no place to add.
        if (a.empty) continue;
        out.merge(eng::Bounds3::from_min_max(a.min, a.max).transformed(p.to_root));
    }
    return out.empty ? default_bounds() : out;
}

eng::Bounds3 CarModels::collision_bounds(const eng::Node& root) {
    eng::Bounds3 out;
    for (const char* name : {"Body", "Details"}) {
        const auto* mi = dynamic_cast<const eng::MeshInstance3D*>(root.find_child(name));
        if (!mi || !mi->mesh() || mi->mesh()->bounds().empty) continue;
        const eng::Aabb& a = mi->mesh()->bounds();
        out.merge(eng::Bounds3::from_min_max(a.min, a.max).transformed(mi->transform()));
    }
    return out.empty ? default_bounds() : out;
}

// Surfaces rather than corners: a code-built part is a box whose corners lie far from most points of its
// faces, yet its faces are where an add-on stands.
float CarModels::deck_height(const eng::Node& root, float z, const eng::Bounds3& bounds, float band) {
    const float half_middle = 0.35f * bounds.size().x;
    bool found = false;
    float top = 0.0f;
    each_triangle(body_and_details(root), [&](const std::array<eng::Vec3, 3>& t) {
        if (!spans(t, 2, z - band, z + band) || !spans(t, 0, -half_middle + 1e-6f, half_middle - 1e-6f))
            return;
        for (const eng::Vec3& p : t) {
            top = found ? std::max(top, p.y) : p.y;
            found = true;
        }
    });
    return found ? top : bounds.max.y;
}

float CarModels::top_under(const eng::Node& root, float x0, float x1, float z0, float z1,
                           const eng::Bounds3& bounds) {
    bool found = false;
    float top = 0.0f;
    each_triangle(body_and_details(root), [&](const std::array<eng::Vec3, 3>& t) {
        if (!spans(t, 0, x0, x1) || !spans(t, 2, z0, z1)) return;
        for (const eng::Vec3& p : t) top = found ? std::max(top, p.y) : p.y;
        found = true;
    });
    return found ? top : bounds.max.y;
}

float CarModels::body_side(const eng::Node& root, float y, float z, const eng::Bounds3& bounds) {
    const float half_width = 0.5f * bounds.size().x;
    std::vector<Placed> flank = measured_meshes(root, "Body");
    if (flank.empty()) flank = measured_meshes(root, "Details");
    float widest = 0.0f;
    each_triangle(flank, [&](const std::array<eng::Vec3, 3>& t) {
        if (!spans(t, 1, y - 0.08f, y + 0.08f) || !spans(t, 2, z - 0.3f, z + 0.3f)) return;
        for (const eng::Vec3& p : t) widest = std::max(widest, std::abs(p.x));
    });
    return widest > 0.05f ? widest : half_width;
}

}  // namespace pf
