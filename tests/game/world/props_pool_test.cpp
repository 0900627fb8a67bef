/*
 * Checks the pool table from Props::build_table("pool"): its node order, pockets, rails, cloth,
 * balls and drawing, both with and without a model file. The cloth tests work on a grid of 26 rows
 * by 44 columns of half-unit cells and compute for themselves which cells a pocket opens, then
 * compare that with ray hits and with the collision boxes. Rays and steps go through PoolWorld,
 * which owns the tree and leaves the balls out of its rays. The model test points PF_ASSET_DIR at
 * a temporary folder while the table is being built and clears it straight after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/area_3d.h"
#include "engine/physics/collision_object_3d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/world/props.h"
#include "world_test_util.h"

namespace pf {
namespace {

using test::child_names;
using test::NINE;

// The expected value goes through Color::hex too, so both sides are in the same colour
// representation. Alpha is not compared.
void expect_hex(const eng::Color& got, uint32_t hex, const std::string& what) {
    const eng::Color want = eng::Color::hex(hex);
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

// Leaves height out, so a point on the cloth can be compared with a pocket centre whatever the
// pocket's y is.
float horizontal_distance(const eng::Vec3& a, const eng::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A pool table inside a tree whose physics world has stepped once.
struct PoolWorld {
    eng::SceneTree tree;
    eng::Node3D* table = nullptr;
    PoolWorld() {
        // The tree owns the table from here on. The cast only restores the Node3D type, which
        // add_child returns as a plain Node.
        table = static_cast<eng::Node3D*>(tree.root()->add_child(Props::build_table("pool")));
        tree.step_physics_only(1);
    }
    // Straight down through the top; the balls are looked through.
    eng::RayHit down(float x, float z) {
        eng::RayQuery q{{x, 5, z}, {x, -5, z}, {}};
        // The list is gathered afresh on each call, so a ball that has left the tree is never
        // referred to. Without the filter a ray at Ball1's spot would stop at the ball's top, two
        // radii above the cloth.
        for (const auto& c : table->find_child("Obstacles", false)->children())
            if (auto* b = dynamic_cast<eng::CollisionObject3D*>(c.get()))
                q.filter.exclude.push_back(&b->physics_object());
        return tree.ext<eng::PhysicsWorld>().ray_cast(q);
    }
};

// ---------------------------------------------------------------- the tree

TEST(PoolTable, TreeOrderAndTheBallsUnderObstacles) {
    auto table = Props::build_table("pool");
    // Pins the order of the direct children: six fixed nodes, six cushions, six pockets and three
    // closing nodes, 21 in total.
    std::vector<std::string> want = {"WorldEnvironment", "Sun",         "Fill",
                                     "SunBeams",         "TableVisual", "Tabletop"};
    for (int i = 0; i < 6; ++i) want.push_back("Cushion" + std::to_string(i));
    for (int i = 0; i < 6; ++i) want.push_back("Pocket" + std::to_string(i));
    for (const char* n : {"Room", "Obstacles", "SpawnPoints"}) want.push_back(n);
    EXPECT_EQ(child_names(*table), want);

    // The order is that of placement, not of number: the rack row by row, which puts Ball8 between
    // Ball4 and Ball5, then the two loose balls and the cue ball last.
    const std::vector<std::string> balls = {"Ball1", "Ball2", "Ball3", "Ball4", "Ball8",
                                            "Ball5", "Ball6", "Ball7", "Ball0"};
    EXPECT_EQ(child_names(*table->find_child("Obstacles", false)), balls);

    // Only the pool table has pockets and balls.
    auto kitchen = Props::build_table("kitchen");
    // These searches go below the direct children, since balls sit under "Obstacles", so a null
    // result rules them out anywhere in the kitchen.
    EXPECT_EQ(kitchen->find_child("Pocket0"), nullptr);
    EXPECT_EQ(kitchen->find_child("Ball0"), nullptr);
}

TEST(PoolTable, PocketsAreTriggerCylindersWithTheirRadius) {
    auto table = Props::build_table("pool");
    for (int i = 0; i < 6; ++i) {
        auto* pocket = dynamic_cast<eng::Area3D*>(table->find_child("Pocket" + std::to_string(i), false));
        ASSERT_NE(pocket, nullptr) << i;
        // Pocket number i must stand exactly at POCKETS[i]. The match is exact, so reordering that
        // array renames the pockets.
        EXPECT_EQ(pocket->position(), Props::POCKETS[size_t(i)]) << i;
        EXPECT_TRUE(pocket->is_in_group("pocket")) << i;
        // The radius is stored on the node, so code that meets a pocket can read its size without
        // knowing the table's constants.
        EXPECT_DOUBLE_EQ(pocket->get_meta("radius").as_float(), Props::POCKET_R) << i;
        EXPECT_EQ(pocket->shape_count(), 1) << i;
    }
}

TEST(PoolTable, RailsStandOnTheClothAndStopShortOfThePockets) {
    auto table = Props::build_table("pool");
    for (int i = 0; i < 6; ++i) {
        auto* rail =
            dynamic_cast<eng::StaticBody3D*>(table->find_child("Cushion" + std::to_string(i), false));
        ASSERT_NE(rail, nullptr) << i;
        EXPECT_TRUE(rail->is_in_group("cushion"));
        EXPECT_FLOAT_EQ(rail->bounce(), 0.55f);
        EXPECT_FLOAT_EQ(rail->friction(), 0.4f);
        EXPECT_EQ(rail->shape_count(), 1);
    }
    // A second table is built here, as the one above was never put in a tree and cannot answer
    // rays.
    PoolWorld w;
    struct Case {
        const char* what;
        float x, z;
        bool rail;
    };
    // The rows marked false lie in line with a rail but next to a pocket, where the rail has to be
    // interrupted. They may hit something else or nothing, as long as it is not a cushion.
    const Case cases[] = {
        {"far long rail", 5.3f, -6.975f, true},
        {"near long rail", -5.3f, 6.975f, true},
        {"short rail", 11.475f, 0.0f, true},
        {"gap at the side pocket", 0.0f, -6.975f, false},
        {"gap at a corner pocket", 11.475f, 5.6f, false},
        {"gap along the long edge", 10.0f, -6.975f, false},
    };
    for (const Case& c : cases) {
        eng::RayHit hit = w.down(c.x, c.z);
        // rfind with start position 0 is a prefix test, so it matches Cushion0 to Cushion5. The
        // hit is tested first, because a miss has no collider to name.
        EXPECT_EQ(hit && hit.collider->name().rfind("Cushion", 0) == 0, c.rail) << c.what;
        if (c.rail && hit) {
            EXPECT_NEAR(hit.point.y, Props::POOL_CUSHION_H, 1e-3f) << c.what;
        }
    }
}

// ---------------------------------------------------------------- the cloth

TEST(PoolCloth, ElevenBoxesLeaveEveryCellNearAPocketOpen) {
    auto table = Props::build_table("pool");
    auto* cloth = dynamic_cast<eng::StaticBody3D*>(table->find_child("Tabletop", false));
    ASSERT_NE(cloth, nullptr);
    EXPECT_TRUE(cloth->is_in_group("tabletop"));
    EXPECT_FLOAT_EQ(cloth->friction(), 1.0f);
    // The count is exact on purpose: open cells split the cloth into as few as eleven pieces, and
    // a change in how cells are merged shows up here first.
    EXPECT_EQ(cloth->shape_count(), 11);

    // Every cell centre: covered exactly when it is at least the pocket radius from all pockets.
    PoolWorld w;
    int open = 0;
    for (int r = 0; r < 26; ++r) {
        for (int c = 0; c < 44; ++c) {
            // Turns column and row into the cell's centre. The grid covers x -11 to 11 and z -6.5
            // to 6.5, so column 0 gives x -10.75, column 43 gives x 10.75 and row 0 gives z -6.25.
            const float x = -11.0f + 0.5f * (c + 0.5f), z = -6.5f + 0.5f * (r + 0.5f);
            bool near_pocket = false;
            for (const eng::Vec3& p : Props::POCKETS)
                near_pocket = near_pocket || horizontal_distance({x, 0, z}, p) < Props::POCKET_R;
            // Adds 1 for an open cell. Counting here guards against a changed pocket radius or
            // position, which would alter the rule and the cloth together and still pass the cell
            // by cell comparison.
            open += near_pocket;
            eng::RayHit hit = w.down(x, z);
            const bool cloth_hit = hit && hit.collider->name() == "Tabletop";
            EXPECT_EQ(cloth_hit, !near_pocket) << x << ", " << z;
            if (cloth_hit) {
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
            }
        }
    }
    // Of the 1144 cells 56 are open, which leaves 1088 solid ones.
    EXPECT_EQ(open, 56);
}

// The cloth's boxes meet edge to edge: none overlaps another (two contacts where one is due), they cover
// exactly the solid cells' area, and rays beside every seam, a hair either side of each cell border, find
// the top wherever both neighbouring cells are solid, so no crack opens that a wheel or ball could drop
// through.
TEST(PoolCloth, BoxesMeetWithoutOverlapOrGapAtEverySeam) {
    auto table = Props::build_table("pool");
    auto* cloth = dynamic_cast<eng::StaticBody3D*>(table->find_child("Tabletop", false));
    ASSERT_NE(cloth, nullptr);
    // A reference into the body's own shape list, so the table has to stay alive until the end of
    // the test.
    const auto& slots = cloth->physics_object().shapes();
    // The same rule as in the test above: a cell is solid when its centre is at least the pocket
    // radius from all pockets, and a centre at exactly that distance still counts as solid.
    auto solid = [](int r, int c) {
        const float x = -11.0f + 0.5f * (c + 0.5f), z = -6.5f + 0.5f * (r + 0.5f);
        for (const eng::Vec3& p : Props::POCKETS)
            if (horizontal_distance({x, 0, z}, p) < Props::POCKET_R) return false;
        return true;
    };
    float area = 0.0f;
    for (size_t i = 0; i < slots.size(); ++i) {
        const eng::Vec3 half = slots[i].shape.half_extents, at = slots[i].local.origin;
        // The box centre plus its half height is its top, which must be at y 0 for every box, or
        // wheels and balls would meet a step at the seams.
        EXPECT_NEAR(at.y + half.y, 0.0f, 1e-5f) << "box " << i << " top";
        // Half extents are half the side lengths, so the area seen from above is 2 * half.x times
        // 2 * half.z.
        area += 4.0f * half.x * half.z;
        // Running j only up to i compares each pair once and never a box with itself.
        for (size_t j = 0; j < i; ++j) {
            const eng::Vec3 oh = slots[j].shape.half_extents, o = slots[j].local.origin;
            // The sum of the half extents minus the distance between centres is how far two boxes
            // reach into each other along an axis. Half widths of 1 and 0.5 with centres 1.5 apart
            // give 0, which is touching. Boxes overlap only when both axes are positive, and
            // neighbours along an edge are positive on just one.
            const float dx = half.x + oh.x - std::abs(at.x - o.x), dz = half.z + oh.z - std::abs(at.z - o.z);
            EXPECT_FALSE(dx > 1e-4f && dz > 1e-4f) << "boxes " << j << " and " << i << " overlap";
        }
    }
    int solid_cells = 0;
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 44; ++c) solid_cells += solid(r, c);
    // A cell measures 0.5 by 0.5, so 1088 solid cells make an area of 272. Since no boxes overlap,
    // an equal area means that none of it is counted twice to hide a gap.
    EXPECT_NEAR(area, 0.25f * float(solid_cells), 1e-3f);

    PoolWorld w;
    constexpr float HAIR = 0.01f;
    for (int r = 0; r < 26; ++r) {
        for (int c = 0; c < 44; ++c) {
            // Open cells are skipped, as the test before this one has already shown that rays
            // there miss the cloth.
            if (!solid(r, c)) continue;
            const float x0 = -11.0f + 0.5f * c, z0 = -6.5f + 0.5f * r;
            // Four probes sit 0.01 inside the cell's corners. The cell that starts at (0, 0) is
            // probed at 0.01 and 0.49, and its left neighbour at -0.01, so a seam is tested from
            // both sides with rays 0.02 apart.
            const eng::Vec2 probes[] = {{x0 + HAIR, z0 + HAIR},
                                        {x0 + 0.5f - HAIR, z0 + HAIR},
                                        {x0 + HAIR, z0 + 0.5f - HAIR},
                                        {x0 + 0.5f - HAIR, z0 + 0.5f - HAIR}};
            for (const eng::Vec2& p : probes) {
                // The probe is a two-part vector, so its y is the z coordinate on the table.
                eng::RayHit hit = w.down(p.x, p.y);
                ASSERT_TRUE(hit && hit.collider->name() == "Tabletop") << p.x << ", " << p.y;
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(PoolCloth, RaysThroughPocketsMissTheTopAndBesideThemHitTheCloth) {
    PoolWorld w;
    struct Case {
        const char* what;
        float x, z;
        bool cloth;
    };
    // The opening follows whole cells, not the exact circle. The point (0.9, -5.75) lies in the
    // cell centred at x 0.75, about 1.13 from the side pocket at (0, -6.6), and is open. The point
    // (1.6, -5.75) lies in the cell centred at x 1.75, about 1.95 away, and is solid.
    const Case cases[] = {
        {"corner pocket centre", -10.55f, -6.05f, false},
        {"side pocket beyond the edge still opens the cloth", 0.0f, -6.25f, false},
        {"side pocket, second row", 0.9f, -5.75f, false},
        {"beside the side pocket", 1.6f, -5.75f, true},
        {"beside a corner pocket", -8.9f, -6.0f, true},
        {"the middle", 0.0f, 0.0f, true},
        {"a long edge row between pockets", 5.0f, -6.25f, true},
    };
    for (const Case& c : cases) {
        eng::RayHit hit = w.down(c.x, c.z);
        const bool cloth = hit && hit.collider->name() == "Tabletop";
        EXPECT_EQ(cloth, c.cloth) << c.what;
        // The failure message may read the collider, because the expectation can only fail when
        // something was hit.
        if (!c.cloth) {
            // Nothing of the top is there: the ray falls to the room's floor, or hits nothing at all.
            EXPECT_TRUE(!hit || hit.point.y < -1.0f) << c.what << " hit " << hit.collider->name();
        }
    }
}

// ---------------------------------------------------------------- the balls

TEST(PoolBalls, RackAndLooseBallsWithTheirBodies) {
    auto table = Props::build_table("pool");
    struct Case {
        int number;
        eng::Vec3 position;
        uint32_t color;
    };
    // The spacing is in ball radii. Neighbours in a row stand 2.02 radii apart and rows 1.74, so
    // Ball1 and Ball2 are about 2.01 radii apart, the root of 1.74 squared plus 1.01 squared.
    // Anything below 2 would start the balls inside each other, and the solver would push the rack
    // apart.
    const float row = 0.87f * 2 * Props::BALL_R, gap = 2.02f * Props::BALL_R, y = Props::BALL_R;
    const Case cases[] = {
        {1, {4.2f, y, 0}, 0xf5c518},
        {2, {4.2f + row, y, -gap / 2}, 0x1f4fbf},
        {3, {4.2f + row, y, gap / 2}, 0xd8312a},
        {4, {4.2f + 2 * row, y, -gap}, 0x6a2f9e},
        {8, {4.2f + 2 * row, y, 0}, 0x141414},
        {5, {4.2f + 2 * row, y, gap}, 0xf07a1a},
        {6, {-2.2f, y, -3.4f}, 0x1f8f4a},
        {7, {1.6f, y, 4.0f}, 0x7a1f1f},
        {0, {-4.6f, y, 0.3f}, 0xf6efe0},
    };
    for (const Case& c : cases) {
        const std::string name = "Ball" + std::to_string(c.number);
        // Searches the whole table, since the balls are under "Obstacles" and not direct children.
        auto* ball = dynamic_cast<eng::RigidBody3D*>(table->find_child(name));
        ASSERT_NE(ball, nullptr) << name;
        EXPECT_NEAR(glm::length(ball->position() - c.position), 0.0f, 1e-5f) << name;
        EXPECT_TRUE(ball->is_in_group("billiard_ball")) << name;
        EXPECT_FLOAT_EQ(ball->mass(), 0.6f) << name;
        EXPECT_FLOAT_EQ(ball->linear_damping(), 0.45f) << name;
        EXPECT_FLOAT_EQ(ball->angular_damping(), 0.6f) << name;
        // Continuous collision keeps a fast ball from passing through a rail or the cloth between
        // two steps.
        EXPECT_TRUE(ball->ccd()) << name;
        EXPECT_TRUE(ball->physics_interpolation) << name;
        EXPECT_FLOAT_EQ(ball->bounce(), 0.6f) << name;
        EXPECT_FLOAT_EQ(ball->friction(), 0.3f) << name;
        EXPECT_EQ(ball->shape_count(), 1) << name;
        EXPECT_NE(ball->collision_layer(), 0u) << name;
        EXPECT_NE(ball->collision_mask(), 0u) << name;
        expect_hex(Props::ball_color(c.number), c.color, name);

        // One mesh a ball, on the layer the blob shadows leave alone; the spot is white, except on the cue
        // ball, which has none.
        ASSERT_EQ(ball->child_count(), 1u) << name;
        auto* mesh = dynamic_cast<eng::MeshInstance3D*>(ball->child(0));
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->layers(), 2u) << name;
        ASSERT_EQ(mesh->mesh()->surfaces().size(), 1u) << name;
        const auto& s = mesh->mesh()->surfaces()[0];
        // Finds the highest vertex and its colour by a scan over the mesh. The start value lies
        // below the ball's top, and of several vertices at the same height the first one is kept.
        float top = -1.0f;
        eng::Color top_color;
        for (size_t i = 0; i < s.positions.size(); ++i)
            if (s.positions[i].y > top) top = s.positions[i].y, top_color = s.colors[i];
        if (c.number == 0) {
            EXPECT_NEAR(top, Props::BALL_R, 1e-3f) << "no spot on the cue ball";
        } else {
            // The highest point must belong to the spot and stick out by less than 0.02. At or
            // below the radius the ball's own surface would cover its middle.
            EXPECT_GT(top, Props::BALL_R) << name << ": the spot shows above the ball, not as a ring";
            EXPECT_LT(top, Props::BALL_R + 0.02f) << name;
            expect_hex(top_color, 0xf6efe0, name + " spot");
        }
    }
    // Neighbours in the rack just fail to touch.
    auto pos = [&](const char* n) { return static_cast<eng::Node3D*>(table->find_child(n))->position(); };
    EXPECT_GT(glm::length(pos("Ball1") - pos("Ball2")), 2 * Props::BALL_R);
    EXPECT_GT(glm::length(pos("Ball4") - pos("Ball8")), 2 * Props::BALL_R);
    // Numbers without a colour of their own must fall back to the cue ball's colour rather than
    // fail, both above the range and below zero.
    expect_hex(Props::ball_color(9), 0xf6efe0, "any other number is the cue ball's colour");
    expect_hex(Props::ball_color(-1), 0xf6efe0, "negative numbers too");
}

// One ball is driven over a pocket while another is left alone, so the same run shows that the
// hole is open and that the cloth around it still carries a ball.
TEST(PoolBalls, RestOnTheClothAndOneRolledOverAPocketDropsThroughTheHole) {
    PoolWorld w;
    auto* rack = dynamic_cast<eng::RigidBody3D*>(w.table->find_child("Ball8"));
    auto* cue = dynamic_cast<eng::RigidBody3D*>(w.table->find_child("Ball0"));
    ASSERT_TRUE(rack && cue);
    // Towards the side pocket at (0, 0, -6.6): the hole is wide enough for the ball to fall.
    cue->teleport(eng::Transform{eng::Mat3(1.0f), {0.0f, Props::BALL_R, -4.0f}});
    // The ball starts 2.6 units from the pocket centre and heads straight for it at 5 units per
    // second, so it arrives after roughly half a second, well within the 120 steps.
    cue->set_linear_velocity({0.0f, 0.0f, -5.0f});
    // The lowest height is tracked during the run, because the ball may bounce back up after its
    // fall. Starting at 1.0 is above the cloth, so only a real drop can bring it below -1.0.
    float lowest = 1.0f;
    for (int i = 0; i < 120; ++i) {
        w.tree.step_physics_only(1);
        lowest = std::min(lowest, cue->global_position().y);
    }
    EXPECT_LT(lowest, -1.0f) << "the cue ball fell through the pocket";
    EXPECT_NEAR(rack->global_position().y, Props::BALL_R, 0.02f) << "an untouched ball rests on the cloth";
}

TEST(PoolBalls, ABallFarBelowTheTableFreesItself) {
    PoolWorld w;
    // Only a plain pointer. Once the ball has freed itself it must not be used again, so the last
    // checks look it up by name.
    auto* ball = dynamic_cast<eng::RigidBody3D*>(w.table->find_child("Ball6"));
    ASSERT_NE(ball, nullptr);
    // Just above the line it stays; once below it, it is gone from the tree after the step.
    ball->teleport(eng::Transform{eng::Mat3(1.0f), {30.0f, -11.0f, 0.0f}});
    // Without gravity the ball stays where it is put. Otherwise it would sink during the step and
    // the first check would not be about y -11.
    ball->set_gravity_scale(0.0f);
    w.tree.step_physics_only(1);
    // Fatal, because the next line still uses the ball. The two heights place the limit somewhere
    // between -11 and -12.5.
    ASSERT_NE(w.table->find_child("Ball6"), nullptr);
    ball->teleport(eng::Transform{eng::Mat3(1.0f), {30.0f, -12.5f, 0.0f}});
    w.tree.step_physics_only(2);
    EXPECT_EQ(w.table->find_child("Ball6"), nullptr);
    // Another ball must still be there, so the removal concerns the fallen ball alone.
    EXPECT_NE(w.table->find_child("Ball7"), nullptr);
}

// ---------------------------------------------------------------- the model

TEST(PoolTable, DrawnInAFewMeshesWithoutAModel) {
    auto table = Props::build_table("pool");
    auto* visual = table->find_child("TableVisual", false);
    ASSERT_NE(visual, nullptr);
    // Counts surfaces rather than meshes, as a surface is what gets its own material and so its
    // own draw.
    size_t surfaces = 0;
    for (const auto& c : visual->children())
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(c.get())) surfaces += mi->mesh()->surfaces().size();
    EXPECT_LE(surfaces, 5u) << "felt, rails, pocket discs and frame in a handful of draws";
    EXPECT_GE(surfaces, 3u);
}

// A model of one triangle drawn twice: once in "Felt", once in "PocketHole".
void write_two_material_glb(const std::filesystem::path& path) {
    // Three positions of three floats take 36 bytes. Three 16-bit indices follow at offset 36 and
    // take 6, and 2 bytes of padding bring the buffer to 44, a multiple of four. Both primitives
    // share these accessors and differ only in their material.
    const std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Table","mesh":0}],)"
        R"("materials":[{"name":"Felt"},{"name":"PocketHole"}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0},)"
        R"({"attributes":{"POSITION":0},"indices":1,"material":1}]}],"buffers":[{"byteLength":44}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    test::write_triangle_glb(path, json);
}

TEST(PoolTable, AModelGetsBlackPocketHolesAndTheSameCollision) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pf_pool_model";
    write_two_material_glb(dir / "models" / "table_pool.glb");
    // Set before the build, since that is when the model is looked for. A failed call stops the
    // test here instead of checking a table built without the model.
    ASSERT_EQ(setenv("PF_ASSET_DIR", dir.c_str(), 1), 0);
    auto table = Props::build_table("pool");
    unsetenv("PF_ASSET_DIR");
    // The files are gone before any check runs, so whatever the table needs from the model must
    // have been loaded during the build.
    std::filesystem::remove_all(dir);

    eng::Node* model = table->find_child("Model", false);
    ASSERT_NE(model, nullptr);
    // The model takes the place of the drawing made in code. Having both would draw the table
    // twice.
    EXPECT_EQ(table->find_child("TableVisual", false), nullptr);
    std::vector<eng::MeshInstance3D*> meshes;
    std::vector<eng::Node*> pending = {model};
    // Walks the model's nodes with a list instead of recursion, starting with the model node
    // itself, so a mesh is found at whatever depth the loader puts it.
    while (!pending.empty()) {
        eng::Node* n = pending.back();
        pending.pop_back();
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) meshes.push_back(mi);
        for (const auto& c : n->children()) pending.push_back(c.get());
    }
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0]->mesh()->surfaces().size(), 2u);
    // Surfaces keep the order of the primitives in the file, so 0 is "Felt" and 1 is "PocketHole".
    const eng::MaterialRef felt = meshes[0]->active_material(0), hole = meshes[0]->active_material(1);
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->shading, eng::ShadingMode::Unshaded);
    EXPECT_EQ(hole->cull, eng::CullMode::Disabled);
    EXPECT_NEAR(hole->albedo.r, 0.01f, 1e-4f);
    // The felt may have no material at all, so that is tested before its shading is read.
    EXPECT_TRUE(!felt || felt->shading == eng::ShadingMode::Lit) << "other surfaces keep their material";

    auto* cloth = dynamic_cast<eng::StaticBody3D*>(table->find_child("Tabletop", false));
    ASSERT_NE(cloth, nullptr);
    // The same eleven boxes as without a model: collision comes from code and does not follow the
    // drawn shape.
    EXPECT_EQ(cloth->shape_count(), 11);
    std::vector<eng::Node*> below = {model};
    int colliders = 0;
    while (!below.empty()) {
        eng::Node* n = below.back();
        below.pop_back();
        // The comparison yields a bool and adds 1 for a node that can collide. A collider in the
        // model would lie over the open pockets and could stop balls from falling.
        colliders += dynamic_cast<eng::CollisionObject3D*>(n) != nullptr;
        for (const auto& c : n->children()) below.push_back(c.get());
    }
    EXPECT_EQ(colliders, 0) << "the model never collides";
    EXPECT_NE(table->find_child("Pocket5", false), nullptr);
}

}  // namespace
}  // namespace pf
