// A flat band rebuilt every frame from points that each carry a left and a right edge and a colour
// (skid marks, trails). Clearing keeps the allocation, so a per-frame rebuild does not allocate.
#pragma once

#include <cstdint>

#include "engine/mesh/mesh_data.h"

namespace eng {

struct RibbonPoint {
    Vec3 left{0.0f};
    Vec3 right{0.0f};
    Color color{1, 1, 1, 1};
};

class RibbonBuilder {
  public:
    explicit RibbonBuilder(std::string material_name = {});

    void clear();
    // A quad of its own from a to b: corners a.left, a.right, b.right, b.left, triangles (1st, 2nd, 3rd)
    // and (1st, 3rd, 4th); each corner takes its point's colour. Seen from above with a behind b, the
    // front face points up when left lies left of the way from a to b.
    void add_segment(const RibbonPoint& a, const RibbonPoint& b);
    // A strip sharing the corners of consecutive points; end_strip() starts a new one.
    void add_strip_point(const RibbonPoint& p);
    void end_strip();

    // Normals all point this way (default +y: marks on a floor).
    void set_normal(const Vec3& n) { normal_ = n; }

    const SurfaceData& surface() const { return surface_; }
    bool empty() const { return surface_.indices.empty(); }
    // Grows with every change; the renderer re-uploads when it differs from what it last saw.
    uint64_t version() const { return version_; }
    MeshData to_mesh() const;

  private:
    uint32_t push(const Vec3& p, const Color& c, float u, float v);

    SurfaceData surface_;
    Vec3 normal_{0, 1, 0};
    bool strip_open_ = false;
    float strip_length_ = 0.0f;
    Vec3 strip_last_mid_{0.0f};
    uint64_t version_ = 0;
};

}  // namespace eng
