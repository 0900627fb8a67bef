/*
 * Collects coloured left and right edge points into one surface, as separate quads or as a strip
 * whose neighbours share vertices. Both ways go through push(), which stamps the current normal,
 * so set_normal() affects only vertices added later. An open strip expects its previous pair to be
 * the last two vertices, so end_strip() belongs before any add_segment().
 */
#include "engine/mesh/ribbon_builder.h"

namespace eng {

RibbonBuilder::RibbonBuilder(std::string material_name) {
    surface_.name = "ribbon";
    surface_.material_name = std::move(material_name);
}

void RibbonBuilder::clear() {
    surface_.clear();
    // The next strip point must not reach back to l - 2 in a surface that is now empty.
    strip_open_ = false;
    ++version_;
}

uint32_t RibbonBuilder::push(const Vec3& p, const Color& c, float u, float v) {
    surface_.positions.push_back(p);
    surface_.normals.push_back(normal_);
    surface_.colors.push_back(c);
    surface_.uvs.emplace_back(u, v);
    return static_cast<uint32_t>(surface_.positions.size() - 1);
}

void RibbonBuilder::add_segment(const RibbonPoint& a, const RibbonPoint& b) {
    const uint32_t i0 = push(a.left, a.color, 0, 0);
    const uint32_t i1 = push(a.right, a.color, 1, 0);
    const uint32_t i2 = push(b.right, b.color, 1, 1);
    const uint32_t i3 = push(b.left, b.color, 0, 1);
    surface_.indices.insert(surface_.indices.end(), {i0, i1, i2, i0, i2, i3});
    ++version_;
}

void RibbonBuilder::add_strip_point(const RibbonPoint& p) {
    const Vec3 mid = (p.left + p.right) * 0.5f;
    // The running length becomes v, so a texture keeps its scale however the points are spaced:
    // gaps of 2 and 3 give v = 0, 2, 5.
    if (strip_open_)
        strip_length_ += glm::length(mid - strip_last_mid_);
    else
        strip_length_ = 0.0f;
    const uint32_t l = push(p.left, p.color, 0, strip_length_);
    const uint32_t r = push(p.right, p.color, 1, strip_length_);
    // The first point of a strip adds vertices but no triangle, so empty() can still be true after
    // it.
    if (strip_open_) {
        // Previous pair is l - 2, r - 2 (a.left, a.right); this pair is b.
        surface_.indices.insert(surface_.indices.end(), {l - 2, r - 2, r, l - 2, r, l});
    }
    strip_open_ = true;
    strip_last_mid_ = mid;
    ++version_;
}

void RibbonBuilder::end_strip() {
    strip_open_ = false;
}

MeshData RibbonBuilder::to_mesh() const {
    MeshData m;
    m.name = "ribbon";
    if (!surface_.indices.empty()) m.surfaces.push_back(surface_);
    return m;
}

}  // namespace eng
