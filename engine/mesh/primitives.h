// Shapes made in code, each one surface centred on the origin with +y up, outward normals, counter-clockwise
// front faces and UVs running 0..1 (around, then along the height). Counts below their minimum are raised
// to it, so every call gives a drawable mesh.
#pragma once

#include "engine/mesh/mesh_data.h"

namespace eng {

// Per face UVs 0..1.
MeshData box_mesh(const Vec3& size = Vec3(1.0f));

// Axis y. A zero radius at one end makes a cone; caps close the ends that have a radius.
// rings = extra cuts along the height (0 = one band).
struct CylinderShape {
    float top_radius = 0.5f;
    float bottom_radius = 0.5f;
    float height = 1.0f;
    int radial_segments = 16;  // at least 3
    int rings = 0;
    bool cap_top = true;
    bool cap_bottom = true;
};
MeshData cylinder_mesh(const CylinderShape& shape);
MeshData cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments = 16);
MeshData cone_mesh(float radius, float height, int radial_segments = 16);

// rings = latitude cuts between the poles (bands = rings + 1). height stretches it along y (2 x radius is
// round). A hemisphere is the upper half, as tall as `height`, standing on a closed base at y = 0.
struct SphereShape {
    float radius = 0.5f;
    float height = 1.0f;
    int radial_segments = 16;  // at least 3
    int rings = 8;             // at least 1
    bool hemisphere = false;
};
MeshData sphere_mesh(const SphereShape& shape);
MeshData sphere_mesh(float radius, int radial_segments = 16, int rings = 8);

// Ring around the y axis between inner and outer radius; rings go around the axis, ring_segments around
// the tube.
MeshData torus_mesh(float inner_radius = 0.5f, float outer_radius = 1.0f, int rings = 32,
                    int ring_segments = 16);

// Flat in x-z facing +y, split into (subdivide_width + 1) x (subdivide_depth + 1) cells.
MeshData plane_mesh(const Vec2& size = Vec2(2.0f), int subdivide_width = 0, int subdivide_depth = 0);

// Flat in x-y facing +z (sprites, labels, particles).
MeshData quad_mesh(const Vec2& size = Vec2(1.0f));

// Triangle in x-y (base at -y/2, apex at +y/2 placed along x by left_to_right 0..1), extruded along z.
MeshData prism_mesh(const Vec3& size = Vec3(1.0f), float left_to_right = 0.5f);

// Cylinder with hemispherical ends; height is the whole length including the ends (at least 2 x radius).
MeshData capsule_mesh(float radius = 0.5f, float height = 2.0f, int radial_segments = 16, int rings = 8);

}  // namespace eng
