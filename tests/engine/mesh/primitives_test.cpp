/*
 * Compares generated meshes with a table that pairs each one with its expected bounds and a
 * function giving the outward direction at a point. One test runs the same vertex, triangle and
 * bounds checks over the whole table, so a shape added there is covered without further code.
 * Separate tests take counts below the minimum, cap triangles, tangents, and boxes that are
 * transformed and merged.
 */
#include "engine/mesh/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace eng {
namespace {

// How a shape's outward direction is found at a point on it.
using Outward = std::function<Vec3(const Vec3&)>;

// Suits solids where some inner point c sees the whole surface. The direction is not normalised,
// as the callers use only the sign of its dot product. c is captured by value because the function
// outlives this call.
Outward from_point(Vec3 c) {
    return [c](const Vec3& p) { return p - c; };
}

struct ShapeCase {
    std::string name;
    MeshData mesh;
    Bounds3 bounds;
    Outward outward;
};

// sin 60 degrees. Ring vertices at 0, 60 and 120 degrees from the z axis have x = 0, 0.866 r and
// 0.866 r, so no vertex reaches x = r.
constexpr float S60 = 0.8660254f;

std::vector<ShapeCase> shape_cases() {
    SphereShape hemi;
    hemi.radius = 0.4f;
    hemi.height = 0.3f;
    hemi.hemisphere = true;
    hemi.radial_segments = 6;
    hemi.rings = 3;
    SphereShape low;  // the snowflake: radius 0.08, height 0.16, 6 segments, 3 rings
    low.radius = 0.08f;
    low.height = 0.16f;
    low.radial_segments = 6;
    low.rings = 3;
    CylinderShape ringed;
    ringed.top_radius = 0.45f;
    ringed.bottom_radius = 0.32f;
    ringed.height = 7.5f;
    ringed.radial_segments = 8;
    ringed.rings = 3;
    // Measures from the nearest point on the tube's centre circle, whose radius 0.75 lies midway
    // between 0.5 and 1.0. At (0.5, 0, 0) this gives (-0.25, 0, 0): on the inner side, outward
    // means toward the axis.
    const auto torus_out = [](const Vec3& p) {
        const Vec3 ring = safe_normalize(Vec3(p.x, 0, p.z)) * 0.75f;
        return p - ring;
    };
    // Measures from the nearest point of the inner axis. Height 2 less a radius of 0.5 at each end
    // leaves y from -0.5 to 0.5, so (0, 1, 0) gives (0, 0.5, 0).
    const auto capsule_out = [](const Vec3& p) { return p - Vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0); };
    const auto up = [](const Vec3&) { return Vec3(0, 1, 0); };
    const auto front = [](const Vec3&) { return Vec3(0, 0, 1); };
    // A reference point must lie strictly inside its solid. The hemisphere's flat side is at y =
    // 0, so measuring from the origin would give its base triangles a dot product of 0; hence y =
    // 0.1. The cone's point is a quarter of its height above the base, and the prism's a third of
    // its height above the lower edge.
    return {
        {"box", box_mesh({2, 1, 0.5f}), Bounds3::from_min_max({-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}),
         from_point({})},
        {"cylinder", cylinder_mesh(0.9f, 0.9f, 0.5f, 12),
         Bounds3::from_min_max({-0.9f, -0.25f, -0.9f}, {0.9f, 0.25f, 0.9f}), from_point({})},
        {"tapered ringed cylinder", cylinder_mesh(ringed),
         Bounds3::from_min_max({-0.45f, -3.75f, -0.45f}, {0.45f, 3.75f, 0.45f}), from_point({})},
        {"cone", cone_mesh(1.0f, 2.0f, 12), Bounds3::from_min_max({-1, -1, -1}, {1, 1, 1}),
         from_point({0, -0.5f, 0})},
        {"sphere", sphere_mesh(0.4f, 8, 3), Bounds3::from_min_max(Vec3(-0.4f), Vec3(0.4f)), from_point({})},
        // Six segments reach z = +-r but x only r sin 60 degrees.
        {"low sphere", sphere_mesh(low),
         Bounds3::from_min_max({-0.08f * S60, -0.08f, -0.08f}, {0.08f * S60, 0.08f, 0.08f}), from_point({})},
        {"hemisphere", sphere_mesh(hemi),
         Bounds3::from_min_max({-0.4f * S60, 0, -0.4f}, {0.4f * S60, 0.3f, 0.4f}), from_point({0, 0.1f, 0})},
        {"torus", torus_mesh(0.5f, 1.0f, 12, 8), Bounds3::from_min_max({-1, -0.25f, -1}, {1, 0.25f, 1}),
         torus_out},
        {"plane", plane_mesh({90, 90}, 3, 2), Bounds3::from_min_max({-45, 0, -45}, {45, 0, 45}), up},
        {"quad", quad_mesh({0.18f, 0.12f}), Bounds3::from_min_max({-0.09f, -0.06f, 0}, {0.09f, 0.06f, 0}),
         front},
        {"prism", prism_mesh({0.45f, 0.32f, 0.04f}),
         Bounds3::from_min_max({-0.225f, -0.16f, -0.02f}, {0.225f, 0.16f, 0.02f}),
         from_point({0, -0.16f / 3, 0})},
        {"capsule", capsule_mesh(0.5f, 2.0f, 8, 6),
         Bounds3::from_min_max({-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}), capsule_out},
    };
}

TEST(Primitives, WellFormedWithOutwardNormalsAndCcwFaces) {
    for (const ShapeCase& c : shape_cases()) {
        SCOPED_TRACE(c.name);
        // Fatal, because the next line takes surface 0. A failure here also ends the loop, so
        // later shapes go unchecked.
        ASSERT_EQ(c.mesh.surfaces.size(), 1u);
        const SurfaceData& s = c.mesh.surfaces[0];
        EXPECT_TRUE(s.valid());  // every index in range, attributes as long as positions
        ASSERT_EQ(s.normals.size(), s.positions.size());
        ASSERT_EQ(s.uvs.size(), s.positions.size());
        ASSERT_GT(s.triangle_count(), 0u);
        for (size_t i = 0; i < s.positions.size(); ++i) {
            EXPECT_NEAR(glm::length(s.normals[i]), 1.0f, 1e-4f);
            // The small negative margin lets rounding through where normal and outward direction
            // are at right angles.
            EXPECT_GE(glm::dot(s.normals[i], c.outward(s.positions[i])), -1e-5f) << "vertex " << i;
            EXPECT_GE(s.uvs[i].x, 0.0f);
            EXPECT_LE(s.uvs[i].x, 1.0f);
            EXPECT_GE(s.uvs[i].y, 0.0f);
            EXPECT_LE(s.uvs[i].y, 1.0f);
        }
        for (size_t t = 0; t < s.indices.size(); t += 3) {
            const Vec3 a = s.positions[s.indices[t]], b = s.positions[s.indices[t + 1]],
                       d = s.positions[s.indices[t + 2]];
            // The cross product is left unnormalised, with a length of twice the triangle's area.
            // A collapsed triangle gives 0 and so fails the strict comparison below as well.
            const Vec3 face = glm::cross(b - a, d - a);
            // Counter-clockwise seen from outside: the face's own normal points outward.
            EXPECT_GT(glm::dot(face, c.outward((a + b + d) / 3.0f)), 0.0f) << "triangle " << t / 3;
        }
        const Bounds3 got = c.mesh.bounds();
        EXPECT_NEAR(glm::length(got.min - c.bounds.min), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(got.max - c.bounds.max), 0.0f, 1e-4f);
    }
}

TEST(Primitives, CountsBelowMinimumStillMakeAShape) {
    // Zero and negative counts go in, and a capsule of height 0.1 that is shorter than its own
    // diameter of 1. Only a valid, non-empty result is required, not a particular count.
    for (const MeshData& m : {cylinder_mesh(1, 1, 1, 0), sphere_mesh(1, -5, -5), torus_mesh(0.5f, 1, 0, 0),
                              capsule_mesh(0.5f, 0.1f, 1, 0), plane_mesh({1, 1}, -4, -4)}) {
        EXPECT_TRUE(m.surfaces[0].valid()) << m.name;
        EXPECT_GT(m.triangle_count(), 0u) << m.name;
    }
    // A cylinder of radius 0 at both ends has no area left to draw but stays valid.
    EXPECT_TRUE(cylinder_mesh(0, 0, 1, 6).surfaces[0].valid());
}

TEST(Primitives, ConeHasNoTopCapAndCapsGoOnlyWhereAsked) {
    CylinderShape open;
    open.cap_top = open.cap_bottom = false;
    open.radial_segments = 6;
    const size_t open_tris = cylinder_mesh(open).triangle_count();
    // Six segments of two triangles each make 12. One cap adds a triangle per segment, which gives
    // the 18 below.
    EXPECT_EQ(open_tris, 12u);
    open.cap_bottom = true;
    EXPECT_EQ(cylinder_mesh(open).triangle_count(), 18u);
    EXPECT_EQ(cone_mesh(1, 1, 6).triangle_count(), 12u);  // side (tip triangles collapse away) + base
}

TEST(MeshData, TangentsFollowUAndStayPerpendicular) {
    // Taken by value, since elements of a braced list are const and compute_tangents writes into
    // the surface.
    for (MeshData m : {plane_mesh({2, 2}, 1, 1), box_mesh(Vec3(1)), sphere_mesh(0.5f, 8, 3)}) {
        SurfaceData& s = m.surfaces[0];
        compute_tangents(s);
        ASSERT_EQ(s.tangents.size(), s.positions.size()) << m.name;
        for (size_t i = 0; i < s.tangents.size(); ++i) {
            const Vec3 t(s.tangents[i]);
            EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f) << m.name;
            EXPECT_NEAR(glm::dot(t, s.normals[i]), 0.0f, 1e-4f) << m.name;
            // w holds only a sign, so it is compared exactly, while the direction gets a
            // tolerance.
            EXPECT_EQ(std::abs(s.tangents[i].w), 1.0f);
        }
        EXPECT_TRUE(s.valid());
    }
    MeshData plane = plane_mesh({2, 2});
    compute_tangents(plane.surfaces[0]);
    EXPECT_NEAR(plane.surfaces[0].tangents[0].x, 1.0f, 1e-5f);  // u grows along +x
}

TEST(Bounds3, TransformedAndMerged) {
    Bounds3 b = Bounds3::from_min_max({-1, 0, -2}, {1, 1, 2});
    Transform t;
    // A quarter turn about y swaps the horizontal extents: z from -2 to 2 becomes x, and x from -1
    // to 1 becomes z. With the origin at 10, x then runs from 8 to 12.
    t.basis = Mat3(glm::mat3_cast(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0))));
    t.origin = {10, 0, 0};
    const Bounds3 moved = b.transformed(t);
    EXPECT_NEAR(moved.min.x, 8.0f, 1e-5f);
    EXPECT_NEAR(moved.max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(moved.max.z, 1.0f, 1e-5f);
    // Merging two empty boxes must stay empty, and the first real box merged in must come out
    // unchanged.
    Bounds3 none;
    none.merge(Bounds3{});
    EXPECT_TRUE(none.empty);
    none.merge(b);
    EXPECT_EQ(none, b);
    EXPECT_TRUE(b.contains({0, 0.5f, 0}));
    EXPECT_FALSE(b.contains({0, 1.5f, 0}));
}

}  // namespace
}  // namespace eng
