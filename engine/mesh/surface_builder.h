// Appends vertices and triangles to a SurfaceData; the shape generators and hand-made meshes use it.
#pragma once

#include "engine/mesh/mesh_data.h"

namespace eng {

class SurfaceBuilder {
  public:
    explicit SurfaceBuilder(SurfaceData& target) : s_(target) {}

    uint32_t add_vertex(const Vec3& p, const Vec3& n, const Vec2& uv);
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);
    // The triangle wound so that its front faces the way its vertex normals point; generators use it so
    // that every face comes out counter-clockwise from outside whatever order the corners were found in.
    void add_triangle_facing(uint32_t a, uint32_t b, uint32_t c);
    // Corners in order around the quad; two triangles (0, 1, 2) and (0, 2, 3), each facing its normals.
    void add_quad_facing(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A flat quad of four new vertices sharing one normal; uvs (0,0) (1,0) (1,1) (0,1) unless given.
    void add_flat_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);

  private:
    SurfaceData& s_;
};

// A mesh of just this surface, both named name (what the shape generators return).
MeshData single_surface_mesh(const char* name, SurfaceData s);

}  // namespace eng
