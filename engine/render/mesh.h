// A drawable mesh: surfaces of indexed triangles with their default materials. The GPU copy is made on
// first draw and refreshed whenever the version changes (dynamic meshes such as ribbons bump it each frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace eng {

struct MeshSurface {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty: flat up
    std::vector<Vec2> uvs;      // empty: zero
    std::vector<Color> colors;  // empty: white
    std::vector<uint32_t> indices;
    std::string material_name;
    MaterialRef material;  // null: the default white lit material
};

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;
    void expand(const Vec3& p);
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// Opaque per-renderer data attached to a mesh (buffers); released with the mesh.
struct GpuMeshCache {
    virtual ~GpuMeshCache() = default;
};

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::vector<MeshSurface> surfaces) { set_surfaces(std::move(surfaces)); }

    const std::vector<MeshSurface>& surfaces() const { return surfaces_; }
    void set_surfaces(std::vector<MeshSurface> surfaces);
    void set_surface_material(size_t index, MaterialRef material);
    const Aabb& bounds() const { return bounds_; }
    // One surface's own bounds: within a mesh that merges a whole room, a surface's reach can be far
    // smaller than the mesh's.
    const Aabb& surface_bounds(size_t index) const { return surface_bounds_[index]; }
    uint64_t version() const { return version_; }
    // For the renderer only.
    std::unique_ptr<GpuMeshCache>& gpu_cache() const { return gpu_; }

  private:
    std::vector<MeshSurface> surfaces_;
    Aabb bounds_;
    std::vector<Aabb> surface_bounds_;
    uint64_t version_ = 0;
    mutable std::unique_ptr<GpuMeshCache> gpu_;
};

using MeshRef = std::shared_ptr<Mesh>;

// A unit box (size 1) centred on the origin, with per-face normals and UVs; enough for tests and overlays.
MeshRef make_box_mesh(Vec3 size = Vec3(1.0f));
// A quad in the XY plane facing +Z, centred (labels, sprites, particles).
MeshRef make_quad_mesh(Vec2 size = Vec2(1.0f));

}  // namespace eng

#include "engine/mesh/mesh_data.h"

namespace eng {

// Triangle surfaces of mesh data (lines and points are skipped); materials are left to the caller.
std::vector<MeshSurface> surfaces_from(const MeshData& data);
MeshRef make_mesh(const MeshData& data);
// Replaces the geometry of `mesh` from data rewritten every frame (ribbons, trails), keeping the materials
// already set on its surfaces; the renderer rewrites the GPU buffers in place when the size is unchanged.
void update_mesh(Mesh& mesh, const MeshData& data);

}  // namespace eng
