/*
 * Checks how CarModels measures a car body from its vertices and how it merges many parts into one
 * mesh. Most cases use a small tree of two point clouds, "Body" and "Details", each moved by its
 * own node, so that every expected number can be worked out by hand. The bounds are computed first
 * and then handed to the deck and flank queries, which fall back on them when no vertex fits. The
 * merge test stands apart and builds its own tree of boxes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {
namespace {

// The mesh has positions only, without indices or normals, which is enough for measuring. An empty
// list still gives a mesh with one surface, but that surface has no vertices.
eng::MeshRef points(std::vector<eng::Vec3> ps) {
    eng::MeshSurface s;
    s.positions = std::move(ps);
    return std::make_shared<eng::Mesh>(std::vector<eng::MeshSurface>{std::move(s)});
}

// A body as a model file gives it: "Body" and "Details" meshes, each placed by its own node.
struct BodyParts {
    eng::Node3D root{"CarModel_test"};
    eng::MeshInstance3D* body = nullptr;
    eng::MeshInstance3D* details = nullptr;
    BodyParts() {
        // The tree owns both nodes, and body and details only point into it. Raised by 0.2, these
        // vertices lie between y 0.3 and 0.8.
        body = root.add<eng::MeshInstance3D>("Body", points({{-0.5f, 0.1f, -1.0f},
                                                             {0.5f, 0.1f, 1.0f},
                                                             {0.1f, 0.6f, -0.9f},
                                                             {0.45f, 0.4f, 0.0f},
                                                             {0.03f, 0.3f, 0.6f}}));
        body->set_position({0, 0.2f, 0});
        details = root.add<eng::MeshInstance3D>(
            "Details", points({{-0.2f, 0.0f, 0.0f}, {0.2f, 0.5f, 0.4f}, {0.12f, 0.02f, 0.1f}}));
        details->set_position({0, 0.6f, 0});
    }
};
// Inheriting the parts lets tests use root, body and details directly. Each test gets a new
// fixture, so moving or removing a part does not affect the next test.
struct ModelBody : ::testing::Test, BodyParts {};

TEST_F(ModelBody, BoundsMergeBodyAndDetailsPlacedByTheirNodes) {
    eng::Bounds3 b = CarModels::body_bounds(root);
    // The lower edge comes from Body, 0.1 + 0.2 = 0.3, and the upper edge from Details, 0.5 + 0.6
    // = 1.1.
    EXPECT_EQ(b.min, eng::Vec3(-0.5f, 0.3f, -1.0f));
    EXPECT_EQ(b.max, eng::Vec3(0.5f, 1.1f, 1.0f));
    // Turned details are boxed after the turn.
    details->set_rotation({0, 3.14159265f / 2, 0});
    // After the quarter turn Details spans x 0 to 0.4 and z -0.2 to 0.2. That lies within Body, so
    // Body alone sets these two edges.
    EXPECT_NEAR(CarModels::body_bounds(root).max.x, 0.5f, 1e-5f);
    EXPECT_NEAR(CarModels::body_bounds(root).min.z, -1.0f, 1e-5f);
}

TEST_F(ModelBody, BoundsFallBackWhenNeitherPartIsAMeshWithVertices) {
    struct Case {
        const char* what;
        std::function<void(BodyParts&)> change;
    };
    const Case cases[] = {
        {"meshes removed",
         [](BodyParts& f) {
             f.body->set_mesh(nullptr);
             f.details->set_mesh(nullptr);
         }},
        {"meshes without vertices",
         [](BodyParts& f) {
             f.body->set_mesh(points({}));
             f.details->set_mesh(points({}));
         }},
    };
    for (const Case& c : cases) {
        // Fresh parts for each row, so that one change does not carry over into the next.
        BodyParts f;
        c.change(f);
        EXPECT_EQ(CarModels::body_bounds(f.root), CarModels::default_bounds()) << c.what;
    }
    eng::Node3D plain("CarModel_plain");
    plain.add<eng::Node3D>("Body")->add<eng::MeshInstance3D>("Parts", points({{5, 5, 5}}));
    // A plain "Body" (a code-built car) is measured by the meshes it holds.
    eng::Bounds3 held = CarModels::body_bounds(plain);
    // A single vertex gives a box of zero size, which must still count as measured and not as
    // empty.
    EXPECT_EQ(held.min, eng::Vec3(5.0f));
    EXPECT_EQ(held.max, eng::Vec3(5.0f));
    eng::Node3D bare("CarModel_bare");
    bare.add<eng::Node3D>("Body");
    EXPECT_EQ(CarModels::body_bounds(bare), CarModels::default_bounds()) << "a plain Body without meshes";
    EXPECT_EQ(CarModels::default_bounds().min, eng::Vec3(-0.45f, 0.2f, -0.85f));
    EXPECT_NEAR(glm::distance(CarModels::default_bounds().size(), eng::Vec3(0.9f, 0.9f, 1.7f)), 0.0f, 1e-6f);
}

TEST_F(ModelBody, DeckHeightIsTheHighestMiddleVertexNearZ) {
    eng::Bounds3 b = CarModels::body_bounds(root);  // width 1.0: the middle is |x| < 0.35
    struct Case {
        float z;
        float expected;
    };
    const Case cases[] = {
        {-0.9f, 0.8f},   // (0.1, 0.6, -0.9) of Body, raised 0.2
        {-0.8f, 0.8f},   // still within the band of 0.12
        {0.05f, 0.62f},  // Details' (0.12, 0.02, 0.1) raised 0.6; Body's (0.45, 0.4, 0) is too far out
        {0.62f, 0.5f},   // Body's (0.03, 0.3, 0.6)
        {-0.4f, 1.1f},   // nothing within the band: the top of the bounds
    };
    // Every vertex in the band and near the middle competes, and the highest wins. At z = 0.05 the
    // Details vertices at heights 0.6 and 0.62 both qualify, which gives 0.62. At z = 0.62 the
    // Details vertex at height 1.1 is 0.22 away, outside the band, so Body's 0.5 stands.
    for (const Case& c : cases) EXPECT_NEAR(CarModels::deck_height(root, c.z, b), c.expected, 1e-5f) << c.z;
    // A band of 0.45 around -0.5 reaches back to -0.95 and takes in the vertex at z = -0.9, which
    // the default band would miss.
    EXPECT_NEAR(CarModels::deck_height(root, -0.5f, b, 0.45f), 0.8f, 1e-5f) << "a wider band";
}

TEST_F(ModelBody, SideIsTheWidestNearbyVertexOfTheBody) {
    eng::Bounds3 b = CarModels::body_bounds(root);
    // The arguments after the root are height and z. Body's vertex ends up at height 0.4 + 0.2 =
    // 0.6 and is 0.1 away in z.
    EXPECT_NEAR(CarModels::body_side(root, 0.6f, 0.1f, b), 0.45f, 1e-5f);  // (0.45, 0.4, 0) raised
    EXPECT_NEAR(CarModels::body_side(root, 0.5f, 0.6f, b), 0.5f, 1e-5f)    // only |x| 0.03: too narrow
        << "a sliver falls back to half the width";
    EXPECT_NEAR(CarModels::body_side(root, 2.0f, 0.0f, b), 0.5f, 1e-5f) << "nothing there";
    // Without "Body" the flank is measured on "Details".
    root.remove_child(body);
    // The node has left the tree, so the pointer must not be used again.
    body = nullptr;
    // The bounds are measured anew, because the earlier box still included Body and would give the
    // wrong half width.
    eng::Bounds3 only_details = CarModels::body_bounds(root);
    // Only (0.12, 0.62, 0.1) is near in both height and z. The vertex at x = -0.2 is 0.35 away in
    // z and the one at x = 0.2 is far too high; either of them would give 0.2.
    EXPECT_NEAR(CarModels::body_side(root, 0.62f, 0.35f, only_details), 0.12f, 1e-5f);
}

TEST(CarModelsMerge, OneSurfacePerMaterialWithPartsPlacedRelativeToTheHolder) {
    eng::Node3D holder("Holder");
    holder.set_position({100, 0, 0});  // the holder's own placement is not baked in
    auto red = CarModels::mat(eng::Color::hex(0xff0000));
    auto blue = CarModels::mat(eng::Color::hex(0x0000ff));
    // The red boxes sit at different depths of the tree and must still end up in one surface. The
    // second lies at (0, 3, -5) once its group is added in.
    CarModels::box(&holder, {1, 1, 1}, {2, 0, 0}, red);
    auto* group = holder.add<eng::Node3D>("Group");
    group->set_position({0, 3, 0});
    CarModels::box(group, {1, 1, 1}, {0, 0, 0}, blue, {0, 0, 90});
    CarModels::box(group, {2, 2, 2}, {0, 0, -5}, red);
    CarModels::box(&holder, {1, 1, 1}, {-9, 0, 0}, blue)->hide();

    eng::MeshRef mesh = CarModels::merged_mesh(holder);
    ASSERT_EQ(mesh->surfaces().size(), 2u);
    const eng::MeshSurface& r = mesh->surfaces()[0];
    const eng::MeshSurface& b = mesh->surfaces()[1];
    EXPECT_EQ(r.material, red);
    EXPECT_EQ(b.material, blue);
    // A box has 24 vertices and 36 indices, four vertices for each face so that normals stay flat.
    // Two red boxes make 48 and 72.
    EXPECT_EQ(r.positions.size(), 48u);
    EXPECT_EQ(r.indices.size(), 72u);
    EXPECT_EQ(r.normals.size(), r.positions.size());
    EXPECT_EQ(r.uvs.size(), r.positions.size());
    EXPECT_EQ(b.positions.size(), 24u) << "the hidden box is left out";
    for (uint32_t i : r.indices) EXPECT_LT(i, r.positions.size());
    eng::Aabb bb;
    for (const auto& p : r.positions) bb.expand(p);
    // The first red box spans x 1.5 to 2.5 and y and z -0.5 to 0.5. The second spans x -1 to 1, y
    // 2 to 4 and z -6 to -4. Had the holder's 100 been baked in, x would start at 99.
    EXPECT_EQ(bb.min, eng::Vec3(-1, -0.5f, -6));
    EXPECT_EQ(bb.max, eng::Vec3(2.5f, 4, 0.5f));
    // The blue box turned 90 degrees about z: its +x face now faces +y.
    for (size_t i = 0; i < b.positions.size(); ++i) {
        eng::Vec3 n = b.normals[i];
        eng::Vec3 centre_to_face = b.positions[i] - eng::Vec3(0, 3, 0);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Each face of a unit box is 0.5 from its centre along its own normal. A normal left
        // unturned would give -0.5 at some corners.
        EXPECT_NEAR(glm::dot(n, centre_to_face), 0.5f, 1e-5f) << "normals turned with the part";
    }
    EXPECT_EQ(mesh->bounds().max.y, 4.0f);
}

}  // namespace
}  // namespace pf
