/*
 * Furnishes tables by id through Props::build_table and checks what ends up under their
 * "Obstacles" node: names, node kinds, hazard values, collision, ramps, loose bodies and snowfall.
 * Tests that only read the tree work on the bare table that build_table returns. Tests that cast
 * rays or step physics go through LiveTable, which puts the table in a scene tree and steps once
 * before handing out results. Child order is part of the contract, because the kinds test matches
 * children to expectations by index. Expected positions and heights are world units with the table
 * top at y 0.
 */
#include "game/world/props_furnish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/particle_emitter_3d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/world/hazards/balloons.h"
#include "game/world/hazards/slip_patch.h"
#include "game/world/hazards/wasp.h"
#include "game/world/props.h"
#include "world_test_util.h"

namespace pf {
namespace {

using test::child_names;
using test::NINE;

// Looks among the table's direct children only. The returned reference points into the table, so
// the caller must keep the table alive for as long as it uses the result.
const eng::Node& obstacles_of(const eng::Node3D& table) {
    const eng::Node* o = table.find_child("Obstacles", false);
    EXPECT_NE(o, nullptr);
    return *o;
}

// A table inside a scene whose physics has stepped once, so its bodies answer queries.
struct LiveTable {
    // The tree takes ownership of the built table, and the member keeps a plain pointer to it that
    // stays good as long as this struct lives.
    explicit LiveTable(const std::string& id) {
        table = tree.root()->add_child(Props::build_table(id));
        tree.step_physics_only(1);
    }
    eng::PhysicsWorld& world() { return tree.ext<eng::PhysicsWorld>(); }
    // Casts from y 8 to y -5 with an empty filter, so the answer is the first collider met from
    // above and whatever lies beneath it stays hidden. A miss gives a RayHit that tests false,
    // which callers check before reading the collider.
    eng::RayHit down(float x, float z) { return world().ray_cast({{x, 8, z}, {x, -5, z}, {}}); }
    // Paths are relative to "Obstacles", so item("Mug") looks up "Obstacles/Mug".
    eng::Node* item(const std::string& path) { return table->get_node("Obstacles/" + path); }
    eng::SceneTree tree;
    eng::Node* table = nullptr;
};

// ---------------------------------------------------------------- what stands on each table

TEST(PropsFurnish, EachTableHoldsItsItemsInOrder) {
    struct Case {
        std::string id;
        std::vector<std::string> items;
    };
    // An id that names no table, such as "no_such_table", is expected to be furnished exactly like
    // the kitchen instead of failing or staying empty.
    const Case cases[] = {
        {"kitchen", {"Mug", "FruitBowl", "Book"}},
        {"no_such_table", {"Mug", "FruitBowl", "Book"}},
        {"", {"Mug", "FruitBowl", "Book"}},
        {"desk", {"PencilCup", "Notebook", "RulerRamp", "Eraser", "Paper"}},
        {"picnic", {"Lemonade", "BreadBasket", "Frisbee", "WindGusts", "Acorns", "Wasp1", "Wasp2"}},
        {"workbench",
         {"Hammer", "ScrewTin", "Screwdriver", "PaintCan", "PlankRamp", "ViseBase", "Vise", "Nuts"}},
        {"birthday", {"Cake", "GiftRed", "GiftBlue", "GiftGreen", "Cream1", "Cream2", "Balloons"}},
        {"christmas",
         {"Turkey", "Centerpiece", "Candle", "Candle2", "Snow", "Snow2", "Ornaments", "Cracker", "Snowfall"}},
        {"bathroom",
         {"Sink", "Towels", "SoapPump", "ToothCup", "SoapBar", "Soap", "Soap2", "RubberDuck", "Bubbles"}},
        {"carousel", {"LazySusan", "Candle", "Candle2"}},
    };
    for (const Case& c : cases) {
        // Held in a local because obstacles_of returns a reference into it. The second build below
        // is a temporary, which lives just long enough for its names to be compared.
        auto table = Props::build_table(c.id);
        EXPECT_EQ(child_names(obstacles_of(*table)), c.items) << c.id;
        // Twins get the same names in every build.
        EXPECT_EQ(child_names(obstacles_of(*Props::build_table(c.id))), c.items) << c.id;
    }
}

// The kinds are told apart by node type, group and metadata, not by name, so a renamed item keeps
// its kind.
enum class Kind { Obstacle, Ramp, Loose, Decoration, Hazard, Snowfall };

// The order of the checks decides the kind. A body is classed as a body before the hazard metadata
// is looked at, so a node counts as Hazard only when it is neither emitter nor rigid or static
// body itself. What matches nothing, such as the desk's Paper or the picnic's Frisbee, is a
// Decoration.
Kind kind_of(const eng::Node& n) {
    if (dynamic_cast<const eng::ParticleEmitter3D*>(&n)) return Kind::Snowfall;
    if (dynamic_cast<const eng::RigidBody3D*>(&n)) return Kind::Loose;
    if (dynamic_cast<const eng::StaticBody3D*>(&n))
        return n.is_in_group("ramp") ? Kind::Ramp : Kind::Obstacle;
    if (n.has_meta(Props::HAZARD_META)) return Kind::Hazard;
    return Kind::Decoration;
}

// The pool table is missing from the item lists of the other tests because its obstacles are
// balls. Their names and order are pinned in the pool table's own tests, so group membership is
// enough here.
TEST(PropsFurnish, ThePoolTableHoldsOnlyItsBalls) {
    auto table = Props::build_table("pool");
    for (const auto& c : obstacles_of(*table).children())
        EXPECT_TRUE(c->is_in_group("billiard_ball")) << c->name();
}

// The kinds are listed in the same order as the item names in the first test. Inserting an item
// into a table means adding an entry at the same place in both lists.
TEST(PropsFurnish, ItemsAreOfTheirKindAndOnlyLooseOnesAreHazardBodies) {
    struct Case {
        std::string id;
        std::vector<Kind> kinds;
    };
    using K = Kind;
    const Case cases[] = {
        {"kitchen", {K::Obstacle, K::Obstacle, K::Obstacle}},
        {"desk", {K::Obstacle, K::Obstacle, K::Ramp, K::Obstacle, K::Decoration}},
        {"picnic", {K::Obstacle, K::Obstacle, K::Decoration, K::Hazard, K::Hazard, K::Hazard, K::Hazard}},
        {"workbench",
         {K::Obstacle, K::Obstacle, K::Obstacle, K::Obstacle, K::Ramp, K::Obstacle, K::Hazard, K::Hazard}},
        {"birthday", {K::Obstacle, K::Loose, K::Loose, K::Loose, K::Hazard, K::Hazard, K::Hazard}},
        {"christmas",
         {K::Obstacle, K::Obstacle, K::Obstacle, K::Obstacle, K::Hazard, K::Hazard, K::Hazard, K::Hazard,
          K::Snowfall}},
        {"bathroom",
         {K::Obstacle, K::Obstacle, K::Obstacle, K::Obstacle, K::Loose, K::Hazard, K::Hazard, K::Hazard,
          K::Hazard}},
        {"carousel", {K::Hazard, K::Obstacle, K::Obstacle}},
    };
    for (const Case& c : cases) {
        auto table = Props::build_table(c.id);
        const eng::Node& o = obstacles_of(*table);
        // Must be fatal: the loop below uses the child index to read c.kinds, and a longer child
        // list would read past its end.
        ASSERT_EQ(o.child_count(), int(c.kinds.size())) << c.id;
        for (int i = 0; i < o.child_count(); ++i) {
            const eng::Node& n = *o.child(i);
            const std::string what = c.id + "/" + n.name();
            EXPECT_EQ(kind_of(n), c.kinds[i]) << what;
            const bool loose = c.kinds[i] == K::Loose;
            // Both groups mark the loose bodies alone. In the bathroom the SoapBar belongs to
            // them, while the Soap patches, whose kind is Hazard, must stay out of both.
            EXPECT_EQ(n.is_in_group("hazard"), loose) << what;
            EXPECT_EQ(n.is_in_group("hazard_body"), loose) << what;
        }
    }
}

// Compares the behaviour name stored as metadata, the position and, where a key is given, one
// value the builder sets. It also checks the C++ type, since a plain node could carry the right
// metadata and still do nothing.
TEST(PropsFurnish, HazardNodesCarryTheirBehaviourAndTheValuesSetOnThem) {
    struct Case {
        std::string table, path, behaviour;
        eng::Vec3 position;
        std::string key;  // a value the builder sets, or "" for none
        eng::Variant value;
    };
    const Case cases[] = {
        {"picnic", "WindGusts", "wind_gusts", {0, 0, 0}, "", {}},
        {"picnic", "Acorns", "acorn_drop", {0, 0, 0}, "", {}},
        {"picnic", "Wasp1", "wasp", {-9.5f, 2.2f, -5.5f}, "", {}},
        {"picnic", "Wasp2", "wasp", {9.5f, 2.4f, 5.0f}, "start_delay_extra", 5.0},
        {"workbench", "Vise", "vise", {0, 0, 0}, "", {}},
        {"workbench", "Nuts", "nut_roller", {0, 0, 0}, "", {}},
        {"birthday", "Cream1", "cream_patch", {-3.6f, 0, 3.4f}, "", {}},
        {"birthday", "Cream2", "cream_patch", {4.2f, 0, -3.6f}, "", {}},
        {"birthday", "Balloons", "balloons", {0, 0, 0}, "", {}},
        {"christmas", "Snow", "slip_patch", {-4.0f, 0, -3.6f}, "radius", 1.7},
        {"christmas", "Snow2", "slip_patch", {4.0f, 0, 3.6f}, "kind", std::string("snow")},
        {"christmas", "Ornaments", "xmas_ornaments", {0, 0, 0}, "", {}},
        {"christmas", "Cracker", "cracker", {0, 0, 0}, "", {}},
        {"bathroom", "Soap", "slip_patch", {-4.2f, 0, 3.6f}, "radius", 1.6},
        {"bathroom", "Soap2", "slip_patch", {4.3f, 0, -3.3f}, "kind", std::string("soap")},
        {"bathroom", "RubberDuck", "duck", {0, 0, 0}, "", {}},
        {"bathroom", "Bubbles", "bubbles", {0, 0, 0}, "", {}},
        {"carousel", "LazySusan", "carousel", {0, 0, 0}, "", {}},
    };
    // The table is rebuilt for each row, so rows are independent and two rows on the same table,
    // such as Snow and Snow2, may check different values.
    for (const Case& c : cases) {
        auto table = Props::build_table(c.table);
        auto* n = table->get_node_as<eng::Node3D>("Obstacles/" + c.path);
        const std::string what = c.table + "/" + c.path;
        ASSERT_NE(n, nullptr) << what;
        // The expected name is wrapped in a Variant so that type and text are compared together
        // with the stored metadata.
        EXPECT_EQ(n->get_meta(Props::HAZARD_META), eng::Variant(c.behaviour)) << what;
        EXPECT_LT(glm::length(n->position() - c.position), 1e-5f) << what;
        EXPECT_NE(dynamic_cast<HazardBase*>(n), nullptr) << what << " is a real hazard";
        // The key selects which member is read and how the Variant is unpacked: delay and radius
        // as real numbers, kind as a string. A new key needs its own branch here, because a key
        // that matches none is not compared with anything.
        if (c.key == "start_delay_extra") {
            auto* wasp = dynamic_cast<Wasp*>(n);
            ASSERT_NE(wasp, nullptr) << what;
            EXPECT_DOUBLE_EQ(wasp->start_delay_extra, c.value.as_real()) << what;
        } else if (c.key == "radius" || c.key == "kind") {
            auto* patch = dynamic_cast<SlipPatch*>(n);
            ASSERT_NE(patch, nullptr) << what;
            if (c.key == "radius")
                EXPECT_DOUBLE_EQ(patch->radius, c.value.as_real()) << what;
            else
                EXPECT_EQ(patch->kind, c.value.as_string()) << what;
        }
    }
    // Wasp1 has no key in the list above, so its delay is checked here. Only Wasp2 gets the extra
    // 5.0, which keeps the two from starting together.
    auto table = Props::build_table("picnic");
    auto* first = dynamic_cast<Wasp*>(table->get_node("Obstacles/Wasp1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->start_delay_extra, 0.0) << "the first wasp keeps its own default delay";
}

// ---------------------------------------------------------------- collision

TEST(PropsFurnish, ObstaclesAndRampsCollideOnTheDefaultLayerWithCodeMadeShapes) {
    // Lists the number of shapes and the kind of the first one. Later shapes are only counted, so
    // the order in which a builder adds shapes matters: the Lemonade must begin with a cylinder.
    struct Case {
        std::string table, name;
        int shapes;
        eng::ShapeKind first;
    };
    using S = eng::ShapeKind;
    const Case cases[] = {
        {"kitchen", "Mug", 1, S::Cylinder},    {"kitchen", "Book", 1, S::Box},
        {"desk", "RulerRamp", 1, S::Box},      {"picnic", "Lemonade", 3, S::Cylinder},
        {"workbench", "Hammer", 2, S::Box},    {"workbench", "ViseBase", 1, S::Box},
        {"workbench", "PlankRamp", 1, S::Box}, {"christmas", "Turkey", 2, S::Cylinder},
        {"bathroom", "Sink", 2, S::Cylinder},  {"carousel", "Candle2", 1, S::Cylinder},
        {"birthday", "GiftRed", 1, S::Box},    {"bathroom", "SoapBar", 1, S::Box},
    };
    // GiftRed and SoapBar are rigid bodies, yet they go through the same checks as the static
    // obstacles. That is why the lookup asks for CollisionObject3D, which covers both.
    for (const Case& c : cases) {
        auto table = Props::build_table(c.table);
        auto* body = table->get_node_as<eng::CollisionObject3D>("Obstacles/" + c.name);
        const std::string what = c.table + "/" + c.name;
        ASSERT_NE(body, nullptr) << what;
        EXPECT_EQ(body->shape_count(), c.shapes) << what;
        EXPECT_EQ(body->physics_object().shapes()[0].shape.kind, c.first) << what;
        EXPECT_EQ(body->collision_layer(), 1u) << what;
        EXPECT_EQ(body->collision_mask(), 1u) << what;
    }
}

// Each row drops one ray and names the collider it should meet first and at what height. Parts
// that are only drawn let the ray through to the Tabletop at height 0.
TEST(PropsFurnish, RaysFindTheCollisionNotTheDrawing) {
    struct Case {
        std::string table, what;
        float x, z;
        std::string collider;
        float height;
    };
    // Coordinates are written as the item's centre plus an offset to the part probed. The mug
    // stands at x -6.5 and its handle is probed 1.3 to the left, at x -7.8, where the ray must
    // reach the table top.
    const Case cases[] = {
        {"kitchen", "mug top", -6.5f, -0.5f, "Mug", 2.0f},
        {"kitchen", "mug handle is drawn only", -6.5f - 1.3f, -0.5f, "Tabletop", 0.0f},
        {"kitchen", "book cover", -1.2f, 4.6f, "Book", 0.7f},
        {"desk", "notebook top", -3.4f, 4.3f, "Notebook", 0.6f},
        {"workbench", "hammer head collides though it is not drawn", -2.6f + 1.53f, -4.8f - 0.42f, "Hammer",
         0.65f},
        {"workbench", "paint can lid under the plank's high end", -4.4f - 0.3f, 4.8f, "PaintCan", 1.16f},
        {"workbench", "vise base past the end of the top", 11.9f, 0.0f, "ViseBase", 1.5f},
        {"picnic", "second lemonade cup", -6.4f + 1.6f, -0.3f - 1.0f, "Lemonade", 0.9f},
        {"christmas", "turkey bird", 0.0f, 0.0f, "Turkey", 1.55f},
        {"christmas", "turkey platter rim", 1.6f, 0.0f, "Turkey", 0.3f},
        {"bathroom", "sink tap", 0.0f, -4.75f - 1.65f, "Sink", 2.3f},
        {"desk", "paper is only drawn", 5.5f, -3.2f, "Tabletop", 0.0f},
        {"picnic", "frisbee is only a marker", -0.8f, 4.7f, "Tabletop", 0.0f},
    };
    for (const Case& c : cases) {
        LiveTable t(c.table);
        eng::RayHit hit = t.down(c.x, c.z);
        // Fatal, because the next lines read the collider, which a miss does not have.
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit.collider->name(), c.collider) << c.what;
        EXPECT_NEAR(hit.point.y, c.height, 0.02f) << c.what;
    }
}

TEST(PropsFurnish, NothingGetsUnderARampsBoard) {
    // A car that got under the plank's high end jammed there for good: the space under each board is
    // solid, and belongs to the object the board leans on.
    struct Case {
        // The object is the item that must fill the space under the board, not the ramp. The
        // ramp's own name is worked out from it at the end of the loop.
        std::string table, object;
        float x_from, x_to, z, under;  // x range under the board, its middle z, a height below the board
    };
    const Case cases[] = {
        {"workbench", "PaintCan", -3.4f, -1.0f, 4.8f, 0.25f},
        {"desk", "Notebook", -2.0f, 0.4f, 4.3f, 0.08f},
    };
    for (const Case& c : cases) {
        LiveTable t(c.table);
        // Samples the length under the board every 0.4 units, for the PaintCan at x -3.4, -3.0,
        // -2.6 and so on. A ray crosses 3 units either side of the middle, from z 1.8 to z 7.8, so
        // it starts and ends outside the board. Meeting the ramp first, or nothing at all, would
        // mean there is an opening.
        for (float x = c.x_from; x <= c.x_to; x += 0.4f) {
            // From the side, across the board's width, just above the top.
            eng::RayHit hit = t.world().ray_cast({{x, c.under, c.z - 3.0f}, {x, c.under, c.z + 3.0f}, {}});
            ASSERT_TRUE(hit) << c.table << " x " << x;
            EXPECT_EQ(hit.collider->name(), c.object) << c.table << " x " << x;
        }
        // From above the board is still what a car drives on.
        EXPECT_EQ(t.down(0.5f * (c.x_from + c.x_to), c.z).collider->name(),
                  c.object == "PaintCan" ? "PlankRamp" : "RulerRamp");
    }
}

TEST(PropsFurnish, RampsRiseFromTheTopOntoTheirObject) {
    // x_high and x_low are the board's two ends, with the high end at the smaller x. The rise is
    // the height of the object's top and thick is the board's thickness.
    struct Case {
        std::string table, ramp;
        float x_high, x_low, z, rise, thick;
    };
    const Case cases[] = {
        {"desk", "RulerRamp", -2.1f, 2.05f, 4.3f, 0.6f, 0.12f},
        {"workbench", "PlankRamp", -3.95f, 0.69f, 4.8f, 1.16f, 0.16f},
    };
    for (const Case& c : cases) {
        LiveTable t(c.table);
        // Starts above any height the board can have, so the first sample passes the "lower than
        // the last" check.
        float last = 10.0f;
        // Walking down the board from its high end, every ray lands on it, above the top, lower each time.
        for (int i = 0; i <= 8; ++i) {
            // Nine samples run from 0.05 inside the high end to 0.05 inside the low end. For the
            // RulerRamp that is x -2.05 at i 0 and x 2.0 at i 8. Sampling exactly on an edge could
            // hit or miss by rounding.
            const float x = c.x_high + 0.05f + (c.x_low - 0.1f - c.x_high) * float(i) / 8.0f;
            eng::RayHit hit = t.down(x, c.z);
            ASSERT_TRUE(hit) << c.ramp << " x " << x;
            EXPECT_EQ(hit.collider->name(), c.ramp) << c.ramp << " x " << x;
            EXPECT_GT(hit.point.y, 0.0f) << c.ramp << " x " << x;
            EXPECT_LT(hit.point.y, last) << c.ramp << " x " << x;
            // Kept after the loop too, where it holds the height near the low edge and must be
            // under 0.1, a step small enough to count as reaching the table top.
            last = hit.point.y;
        }
        // The board's high end lies on the object's top; the low edge reaches the table top.
        const float high = t.down(c.x_high + 0.02f, c.z).point.y;
        // Together these bounds put the surface between the object's top and one board thickness
        // above it, with 0.03 of slack below. For the RulerRamp the height must lie between 0.57
        // and 0.72, for the PlankRamp between 1.13 and 1.32.
        EXPECT_GT(high, c.rise - 0.03f) << c.ramp;
        EXPECT_LT(high, c.rise + c.thick) << c.ramp;
        EXPECT_LT(last, 0.1f) << c.ramp;
        // Just past the low edge, at x 2.2 for the ruler and x 0.84 for the plank, the ray must
        // find the table again, so the board ends where the case says.
        EXPECT_EQ(t.down(c.x_low + 0.15f, c.z).collider->name(), "Tabletop") << c.ramp;
    }
    // Nothing else is a ramp.
    for (const std::string& id : NINE) {
        auto table = Props::build_table(id);
        int ramps = 0;
        table->visit_descendants(true, [&](eng::Node* n) {
            // The group test is a bool and adds 1 for a ramp and 0 otherwise.
            ramps += n->is_in_group("ramp");
            return true;
        });
        EXPECT_EQ(ramps, (id == "desk" || id == "workbench") ? 1 : 0) << id;
    }
}

// Casts a three by three grid of rays, one unit apart, around each spawn point. The first collider
// below has to be the Tabletop, so an obstacle, a loose body or a ramp reaching into that square
// fails the test.
TEST(PropsFurnish, NothingStandsOnTheFourSpawnPoints) {
    for (const std::string& id : NINE) {
        LiveTable t(id);
        eng::Node* points = t.table->find_child("SpawnPoints", false);
        ASSERT_NE(points, nullptr);
        for (const auto& p : points->children()) {
            // This position is relative to the SpawnPoints node but is used as a world position
            // for the rays. That holds while neither SpawnPoints nor the table is moved from the
            // origin.
            const eng::Vec3 at = static_cast<eng::Node3D&>(*p).position();
            // A car's footprint, whichever way it turns.
            for (float dx : {-1.0f, 0.0f, 1.0f})
                for (float dz : {-1.0f, 0.0f, 1.0f}) {
                    eng::RayHit hit = t.down(at.x + dx, at.z + dz);
                    ASSERT_TRUE(hit) << id << " " << p->name();
                    EXPECT_EQ(hit.collider->name(), "Tabletop") << id << " " << p->name() << " " << dx << dz;
                }
        }
    }
}

// ---------------------------------------------------------------- loose objects

TEST(PropsFurnish, LooseObjectsRestOnTheTopAndMoveWhenPushed) {
    // half_height is the distance from the body's centre to its underside, so a body at rest on
    // the top has its centre at exactly that y.
    struct Case {
        std::string table, name;
        float mass, friction, half_height;
    };
    const Case cases[] = {
        {"birthday", "GiftRed", 1.0f, 0.7f, 0.55f},
        {"birthday", "GiftBlue", 1.0f, 0.7f, 0.5f},
        {"birthday", "GiftGreen", 0.9f, 0.7f, 0.65f},
        {"bathroom", "SoapBar", 0.6f, 0.06f, 0.2f},
    };
    for (const Case& c : cases) {
        LiveTable t(c.table);
        auto* body = dynamic_cast<eng::RigidBody3D*>(t.item(c.name));
        ASSERT_NE(body, nullptr) << c.name;
        EXPECT_FLOAT_EQ(body->mass(), c.mass) << c.name;
        EXPECT_FLOAT_EQ(body->friction(), c.friction) << c.name;
        EXPECT_TRUE(body->physics_interpolation) << c.name;
        // A second, untouched table gives the start height, because LiveTable has already stepped
        // once and its body may have begun to fall. GiftRed, with a half height of 0.55, must
        // start at y 0.56. The small gap keeps it from starting inside the top.
        const auto built = Props::build_table(c.table);
        EXPECT_NEAR(built->get_node_as<eng::Node3D>("Obstacles/" + c.name)->position().y,
                    c.half_height + 0.01f, 1e-4f)
            << c.name << " starts just above the top";

        // Left alone it settles where it stands instead of falling through or jumping.
        const eng::Vec3 start = body->position();
        // Sixty steps are about one second, since half a second is 30 steps.
        t.tree.step_physics_only(60);
        EXPECT_NEAR(body->position().y, c.half_height, 0.03f) << c.name;
        // Measures sideways drift only. The small drop onto the top is covered by the height check
        // before it.
        EXPECT_LT(glm::length(eng::Vec2(body->position().x - start.x, body->position().z - start.z)), 0.05f)
            << c.name;

        // A car-sized shove slides it along.
        const eng::Vec3 before = body->position();
        // Scaling the impulse by the mass gives every body the same speed change of 3 units per
        // second, whatever it weighs. In the 20 steps that follow, a third of a second, it could
        // travel 1 unit without friction, so the 0.3 asked for leaves room for the gifts' stronger
        // grip.
        body->apply_central_impulse({0.0f, 0.0f, 3.0f * c.mass});
        t.tree.step_physics_only(20);
        EXPECT_GT(body->position().z - before.z, 0.3f) << c.name;
    }
    // The soap's slipperiness is its own: the gifts keep the ordinary grip.
    LiveTable bath("bathroom");
    EXPECT_FLOAT_EQ(static_cast<eng::RigidBody3D*>(bath.item("SoapBar"))->bounce(), 0.05f);
    LiveTable party("birthday");
    EXPECT_FLOAT_EQ(static_cast<eng::RigidBody3D*>(party.item("GiftRed"))->bounce(), 0.15f);
}

// ---------------------------------------------------------------- visuals and snow

TEST(PropsFurnish, WithoutModelsEveryItemDrawsItsStandInExceptTheFrisbee) {
    // Builds without any model present, so what is counted is the geometry made in code. Hazards
    // and the snowfall are skipped, as the rule of one mesh per item does not cover them.
    for (const std::string& id : NINE) {
        auto table = Props::build_table(id);
        for (const auto& item : obstacles_of(*table).children()) {
            const std::string what = id + "/" + item->name();
            if (kind_of(*item) == Kind::Hazard || kind_of(*item) == Kind::Snowfall) continue;
            if (item->name() == "Frisbee") {
                EXPECT_EQ(item->child_count(), 0) << what;
                continue;
            }
            // One mesh per item keeps the draw count down: its look or its single collision shape.
            ASSERT_EQ(item->child_count(), 1) << what;
            EXPECT_NE(dynamic_cast<eng::MeshInstance3D*>(item->child(0)), nullptr) << what;
        }
    }
}

TEST(PropsFurnish, SnowfallHidesBehindTheBackWallWithFlakesByQuality) {
    // The flake count has two levels: qualities 0 and 1 give 24, qualities 2 and 3 give 64.
    struct Case {
        int quality, amount;
    };
    for (const Case& c : {Case{0, 24}, Case{1, 24}, Case{2, 64}, Case{3, 64}})
        EXPECT_EQ(snowfall_params(c.quality).amount, c.amount) << c.quality;

    // LiveTable adds no Game service to its tree, so there are no settings to read and the emitter
    // keeps its low count.
    LiveTable t("christmas");
    auto* snow = dynamic_cast<eng::ParticleEmitter3D*>(t.item("Snowfall"));
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->params().amount, 24) << "no game settings: the default quality";
    EXPECT_FALSE(snow->cast_shadows);
    EXPECT_NE(snow->mesh, nullptr);
    EXPECT_NEAR(snow->position().z, -23.45f, 1e-4f);
    EXPECT_NEAR(snow->position().y, Props::FLOOR_Y + 24.6f, 1e-4f);
    const eng::EmitterParams& p = snow->params();
    // Running the emitter ahead by one whole lifetime fills the air with flakes of every age
    // before the first frame.
    EXPECT_DOUBLE_EQ(p.preprocess, p.lifetime) << "already falling when first shown";
    // With no gravity a flake keeps its starting speed, so the furthest it can fall is the highest
    // speed times the lifetime. That product is what the floor check below uses.
    EXPECT_EQ(p.gravity, eng::Vec3(0.0f));
    // Flakes stay behind the wall (z -22, half a metre thick) and never reach the room's floor.
    const float lowest = p.initial_velocity_max * float(p.lifetime);
    // The wall's back face is at z -22 minus half its thickness of 0.5, which is -22.25. The
    // emitter's centre is at z -23.45, so its half depth must stay under 1.2 or flakes would show
    // in the room.
    EXPECT_LT(-23.45f + p.box_extents.z, -22.25f);
    // FLOOR_Y cancels out on both sides. What is tested is that the half height of the box plus
    // the longest fall stays below 24.6.
    EXPECT_GT(Props::FLOOR_Y + 24.6f - p.box_extents.y - lowest, Props::FLOOR_Y);
}

TEST(PropsFurnish, SnowfallTakesTheGamesQualityWhenTheTableJoinsTheScene) {
    // Quality 0 must give the low count through real settings as well, not only through the
    // default used when there is no game.
    for (const auto& [quality, amount] : {std::pair{0, 24}, std::pair{2, 64}, std::pair{3, 64}}) {
        eng::SceneTree tree;
        auto* game = static_cast<Game*>(
            tree.add_service(std::make_unique<Game>(std::make_unique<ScratchPlatform>("props_furnish"))));
        // Has to be set before the table joins the tree, because joining is the moment at which
        // the emitter takes the quality.
        game->settings().quality = quality;
        auto table = Props::build_table("christmas");
        // The pointer is taken before the table is moved into the tree. Moving hands over
        // ownership without moving the node, so the pointer stays good for the checks.
        auto* snow = table->get_node_as<eng::ParticleEmitter3D>("Obstacles/Snowfall");
        tree.root()->add_child(std::move(table));
        EXPECT_EQ(snow->params().amount, amount) << quality;
        // Changing the flake count must leave the running ahead alone: it stays at 7 seconds for
        // either count.
        EXPECT_DOUBLE_EQ(snow->params().preprocess, 7.0) << quality;
    }
}

// A broad check over the ids in NINE: it builds each table, runs it and looks at every rigid body
// found, including those that hazards create below their own node.
TEST(PropsFurnish, EveryTableBuildsAndSteps) {
    for (const std::string& id : NINE) {
        LiveTable t(id);
        t.tree.step_physics_only(30);
        // Nothing loose has fallen off or flown away in the first half second.
        t.table->visit_descendants(true, [&](eng::Node* n) {
            // Balloons are rigid bodies too, so they are picked out by their metadata first.
            // Otherwise they would fail the upper limit of 1.0 meant for bodies that rest on the
            // table.
            if (auto* b = dynamic_cast<eng::RigidBody3D*>(n); b && b->has_meta(Balloons::META)) {
                // Balloons float, sinking slowly from their start height of 1.3 until the hazard wakes.
                EXPECT_GT(b->position().y, 1.0f) << id << "/" << n->name();
                EXPECT_LE(b->position().y, 1.3f) << id << "/" << n->name();
            } else if (b) {
                // The top is at y 0, so a centre at or below 0 has dropped through or off the
                // edge. The limit of 1.0 lies above the resting centre of the tallest gift, 0.65,
                // and catches a body thrown upwards.
                EXPECT_GT(b->position().y, 0.0f) << id << "/" << n->name();
                EXPECT_LT(b->position().y, 1.0f) << id << "/" << n->name();
            }
            return true;
        });
    }
}

}  // namespace
}  // namespace pf
