// Geometry as plain vectors, ready for the renderer to upload: a mesh is a list of surfaces, each with its
// own material name. Front faces wind counter-clockwise seen from outside (OpenGL convention).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/mesh/bounds3.h"

namespace eng {

enum class PrimitiveType { Triangles, Lines, Points };

struct SurfaceData {
    std::string name;
    std::string material_name;
    int material = -1;  // index into the owning model's materials (imported meshes), -1 = none
    PrimitiveType primitive = PrimitiveType::Triangles;

    // One entry per vertex; normals, uvs, colors and tangents are either empty or as long as positions.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<Vec4> tangents;  // xyz tangent, w = handedness of the bitangent
    std::vector<uint32_t> indices;

    size_t vertex_count() const { return positions.size(); }
    size_t triangle_count() const { return primitive == PrimitiveType::Triangles ? indices.size() / 3 : 0; }
    // Attribute lengths agree and every index names a vertex.
    bool valid() const;
    Bounds3 bounds() const;
    void clear();
};

struct MeshData {
    std::string name;
    std::vector<SurfaceData> surfaces;

    Bounds3 bounds() const;
    size_t vertex_count() const;
    size_t triangle_count() const;
};

// Moves positions and turns normals and tangents (by the inverse transpose, so scaled shapes keep true
// normals).
void transform_surface(SurfaceData& surface, const Transform& t);
// Smooth per-vertex normals from the triangles (area weighted); replaces any normals present.
void compute_normals(SurfaceData& surface);
// Tangents along increasing u for normal mapping (needs normals and uvs; does nothing without them).
void compute_tangents(SurfaceData& surface);

}  // namespace eng
