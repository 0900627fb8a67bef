/*
 * Runs the physics nodes inside a real scene tree and compares their positions, signals and query
 * results with values worked out by hand. The fixture gives every test its own tree with a static
 * table, plus helpers that add a box and run an exact number of steps. Handlers are lambdas that
 * count into locals of the test, so they are connected before the steps that should fire them.
 * Tests about frame time go through advance instead, and two tests build a separate tree for each
 * case so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/area_3d.h"
#include "engine/physics/drawn_transform.h"
#include "engine/physics/physics_tree.h"
#include "engine/physics/ray_cast_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

// A tree with a 22 x 13 table whose top is at height 0.
struct TreeScene : testing::Test {
    SceneTree tree;
    StaticBody3D* table = nullptr;

    void SetUp() override {
        table = tree.root()->add<StaticBody3D>("Table");
        // The shape is 1 thick and centred at -0.5, so its upper face is at -0.5 + 0.5 = 0.
        table->add_shape(Shape::box({22, 1, 13}), Transform{Mat3(1.0f), Vec3(0, -0.5f, 0)});
    }
    // The tree owns the new node and the pointer is only borrowed: it ends when remove_child's
    // result is dropped. pos is the centre, so a default box rests on the table at y = 0.5.
    RigidBody3D* box(const Vec3& pos, const Vec3& size = Vec3(1)) {
        auto* b = tree.root()->add<RigidBody3D>("Box");
        b->add_shape(Shape::box(size));
        b->set_position(pos);
        return b;
    }
    void steps(int n) { tree.step_physics_only(n); }
};

TEST_F(TreeScene, WorldIsTheTreeExtensionAndStepsWithTheTree) {
    RigidBody3D* b = box({0, 3, 0});
    EXPECT_EQ(b->physics_world(), &tree.ext<PhysicsWorld>());
    // 180 steps of 1/60 s are three seconds, time enough to fall from 3 and settle.
    steps(180);
    EXPECT_NEAR(b->global_position().y, 0.5f, 0.02f);
    EXPECT_EQ(tree.ext<PhysicsWorld>().step_count(), 180u);
}

TEST_F(TreeScene, PausedTreeHoldsTheWorldStill) {
    RigidBody3D* b = box({0, 3, 0});
    tree.paused = true;
    // Each frame is worth one whole step, so without the pause the box would fall for half a
    // second.
    for (int i = 0; i < 30; ++i) tree.advance(1.0 / 60);
    EXPECT_FLOAT_EQ(b->global_position().y, 3.0f);
}

TEST_F(TreeScene, BodyEnteredOncePerNewContact) {
    RigidBody3D* b = box({0, 1, 0});
    b->set_contact_monitor(true);
    b->set_max_contacts_reported(6);
    std::vector<Node*> entered;
    int exited = 0;
    b->body_entered.connect([&](Node* n) { entered.push_back(n); });
    b->body_exited.connect([&](Node*) { ++exited; });
    steps(120);  // falls, bounces a little, rests
    // Stops the test here on a wrong count, as entered[0] must not be read from an empty vector. A
    // resting box can touch at several points and still counts the table once.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], table);
    EXPECT_FALSE(b->get_contacts().empty());
    EXPECT_LE(b->get_contacts().size(), 6u);
    // The normal points out of the table towards the box that reports it, hence +y.
    EXPECT_NEAR(b->get_contacts()[0].normal.y, 1.0f, 0.01f);
    // Lifts the box clear of the table, which ends the first contact (one exit), and lets it land
    // again (a second entry).
    b->teleport(Transform{Mat3(1.0f), Vec3(0, 2, 0)});
    steps(120);
    EXPECT_EQ(entered.size(), 2u);
    EXPECT_EQ(exited, 1);
}

TEST_F(TreeScene, ContactNeedsMonitorAndRoom) {
    struct Case {
        bool monitor;
        int max;
        int expected;
    };
    // Both settings are needed: the monitor without room for a contact hears nothing, and neither
    // does room without the monitor.
    for (Case c : {Case{true, 1, 1}, Case{false, 4, 0}, Case{true, 0, 0}}) {
        RigidBody3D* b = box({0, 1, 0});
        b->set_contact_monitor(c.monitor);
        b->set_max_contacts_reported(c.max);
        int entered = 0;
        b->body_entered.connect([&](Node*) { ++entered; });
        steps(60);
        EXPECT_EQ(entered, c.expected);
        EXPECT_LE(int(b->get_contacts().size()), c.max);
        // The next case starts its box in the same place, where it would overlap this one, now
        // resting at 0.5.
        tree.root()->remove_child(b);
    }
}

TEST_F(TreeScene, PreStepVelocityGivesTheClosingSpeedOfANewContact) {
    RigidBody3D* a = box({-3, 3, 0});
    RigidBody3D* b = box({3, 3, 0});
    a->set_gravity_scale(0);
    b->set_gravity_scale(0);
    a->set_contact_monitor(true);
    a->set_max_contacts_reported(4);
    a->set_linear_velocity({6, 0, 0});
    b->set_linear_velocity({-6, 0, 0});
    float closing = 0;
    a->body_entered.connect([&](Node* n) {
        // The speeds kept from before the step give 6 - (-6) = 12. The current ones are changed by
        // the hit itself, so they can't tell how hard it was.
        if (n == b) closing = (a->pre_step_linear_velocity() - b->pre_step_linear_velocity()).x;
    });
    // The centres are 6 apart and the boxes 1 wide, so a gap of 5 closes at 12 a second: they meet
    // after about 25 steps.
    steps(60);
    EXPECT_NEAR(closing, 12.0f, 0.01f);  // after the hit the two dead boxes nearly stop
    EXPECT_LT(a->linear_velocity().x - b->linear_velocity().x, 1.0f);
}

TEST_F(TreeScene, HandlerMayFreeTheBodiesItHears) {
    RigidBody3D* a = box({0, 1, 0});
    RigidBody3D* c = box({0, 2.5f, 0});
    for (RigidBody3D* b : {a, c}) {
        b->set_contact_monitor(true);
        b->set_max_contacts_reported(2);
    }
    int heard = 0;
    // The node is destroyed while its own signal is being sent. The handler counts first and
    // touches nothing of the node after the removal.
    a->body_entered.connect([&](Node*) {
        ++heard;
        tree.root()->remove_child(a);  // leaves at once; ownership drops here
    });
    // Compares the pointers without reading through a, which may be gone by now.
    c->body_entered.connect([&](Node* n) {
        if (n == a) ++heard;
    });
    steps(120);
    // Only a's landing on the table is certain; c may never touch a before it leaves, so the count
    // has just a lower bound.
    EXPECT_GE(heard, 1);
    EXPECT_EQ(tree.ext<PhysicsWorld>().object_count(), 2);  // table and c
}

TEST_F(TreeScene, AreaReportsEntryAndExitOnceEach) {
    auto* area = tree.root()->add<Area3D>("Goal");
    area->add_shape(Shape::box({2, 2, 2}));
    area->set_position({0, 1, 0});
    RigidBody3D* ball = tree.root()->add<RigidBody3D>("Ball");
    ball->add_shape(Shape::sphere(0.3f));
    ball->set_position({-5, 1, 0});
    ball->set_gravity_scale(0);
    ball->set_linear_velocity({5, 0, 0});
    int in = 0, out = 0;
    // Adds 1 for the ball and 0 for another node, so only the ball is counted.
    area->body_entered.connect([&](Node* n) { in += n == ball; });
    area->body_exited.connect([&](Node* n) { out += n == ball; });
    // At 5 a second the ball touches the zone at x = -1.3 after about 45 steps, is at its middle
    // after 60 and is clear of it at 1.3 after about 76.
    steps(60);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 0);
    ASSERT_EQ(area->overlapping_bodies().size(), 1u);
    EXPECT_EQ(area->overlapping_bodies()[0], ball);
    steps(60);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(area->overlapping_bodies().empty());
}

TEST_F(TreeScene, AreaKeepsARestingBodyAndForgetsOneThatLeaves) {
    auto* area = tree.root()->add<Area3D>("Zone");
    // The cylinder is 0.8 high and raised by half of that, so it stands on the table and the
    // resting box stays in it.
    area->add_shape(Shape::cylinder(1.35f, 0.8f), Transform{Mat3(1.0f), Vec3(0, 0.4f, 0)});
    RigidBody3D* b = box({0, 0.5f, 0});
    int out = 0;
    area->body_exited.connect([&](Node* n) { out += n == b; });
    steps(300);  // long enough for the box to fall asleep
    EXPECT_TRUE(b->is_sleeping());
    // Falling asleep must not count as leaving.
    EXPECT_EQ(area->overlapping_bodies().size(), 1u);
    EXPECT_EQ(out, 0);
    // Keeping the returned owner holds the box alive, so the area has to forget it because it left
    // the tree, not because it was destroyed.
    auto owned = tree.root()->remove_child(b);
    EXPECT_EQ(out, 0);  // gone, not exited: no game code runs in the middle of a tree change
    EXPECT_TRUE(area->overlapping_bodies().empty());
}

// Neither an area nor a static body moves by itself, so their test is only repeated once code has placed
// one of them again: each placement must still be seen, after any number of quiet steps. The block stays
// within the ball's bounds throughout, so the two stay one pair and only the test can tell.
TEST_F(TreeScene, AreaSeesAStaticBlockThatCodeMovesInAndOut) {
    struct Case {
        const char* what;
        bool move_area;
        Vec3 inside, outside;  // the new place of the one that moves
    };
    // Outside, the block's nearest corner is (0.75, 0.75) from the sphere's centre, a distance of
    // 1.06 against a radius of 1. Inside, either move makes that (0.4, 0.4), or 0.57.
    for (const Case& c : {Case{"the block moves", false, {0.5f, 1.5f, 0}, {0.85f, 1.85f, 0}},
                          Case{"the area moves", true, {0.35f, 1.35f, 0}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        SceneTree t;
        auto* area = t.root()->add<Area3D>("Zone");
        area->add_shape(Shape::sphere(1));
        area->set_position({0, 1, 0});
        auto* block = t.root()->add<StaticBody3D>("Block");
        block->add_shape(Shape::box({0.2f, 0.2f, 0.2f}));
        block->set_position({0.85f, 1.85f, 0});
        // The cast gives the two choices a common type, as pointers to an area and to a static
        // body don't convert to each other.
        Node3D* moved = c.move_area ? static_cast<Node3D*>(area) : block;
        int in = 0, out = 0;
        area->body_entered.connect([&](Node* n) { in += n == block; });
        area->body_exited.connect([&](Node* n) { out += n == block; });
        t.step_physics_only(30);
        EXPECT_EQ(in, 0);
        moved->set_position(c.inside);
        t.step_physics_only(30);
        EXPECT_EQ(in, 1);
        EXPECT_EQ(area->overlapping_bodies().size(), 1u);
        moved->set_position(c.outside);
        t.step_physics_only(30);
        EXPECT_EQ(out, 1);
        EXPECT_TRUE(area->overlapping_bodies().empty());
    }
}

TEST_F(TreeScene, AreasOnlySeeMonitorableAreas) {
    struct Case {
        bool a_monitorable, b_monitorable;
        int a_sees, b_sees;
    };
    // What an area sees depends on the other's flag, not its own: in the second case A still can't
    // see B, though B sees A.
    for (Case c : {Case{true, true, 1, 1}, Case{true, false, 0, 1}, Case{false, false, 0, 0}}) {
        SceneTree t;
        auto* a = t.root()->add<Area3D>("A");
        auto* b = t.root()->add<Area3D>("B");
        a->add_shape(Shape::sphere(1));
        b->add_shape(Shape::sphere(1));
        b->set_position({0.5f, 0, 0});
        a->set_monitorable(c.a_monitorable);
        b->set_monitorable(c.b_monitorable);
        int a_sees = 0, b_sees = 0;
        a->area_entered.connect([&](Node*) { ++a_sees; });
        b->area_entered.connect([&](Node*) { ++b_sees; });
        t.step_physics_only(3);
        // The first two checks state the rule and the next two the counts from the table, so a
        // wrong row in the table fails as well.
        EXPECT_EQ(a_sees, c.b_monitorable ? 1 : 0);
        EXPECT_EQ(b_sees, c.a_monitorable ? 1 : 0);
        EXPECT_EQ(a_sees, c.a_sees);
        EXPECT_EQ(b_sees, c.b_sees);
    }
}

TEST_F(TreeScene, MonitoringSwitchedOnReportsWhatIsInside) {
    auto* area = tree.root()->add<Area3D>("Zone");
    area->add_shape(Shape::box({4, 2, 4}));
    area->set_monitoring(false);
    RigidBody3D* b = box({0, 0.5f, 0});
    int in = 0;
    area->body_entered.connect([&](Node* n) { in += n == b; });
    steps(10);
    EXPECT_EQ(in, 0);
    // The box has been inside all along and crosses no border now, so the entry must come from the
    // switch alone.
    area->set_monitoring(true);
    steps(2);
    EXPECT_EQ(in, 1);
}

TEST_F(TreeScene, AnimatablePlatformCarriesAndPushes) {
    auto* platform = tree.root()->add<AnimatableBody3D>("Platform");
    platform->add_shape(Shape::box({3, 0.2f, 3}));
    platform->set_position({-6, 0.1f, 0});
    RigidBody3D* rider = box({-6, 0.7f, 0});
    // Stands in the platform's way: it drops to the table and fills heights 0 to 0.6, while the
    // platform fills 0 to 0.2.
    RigidBody3D* pushed = box({-2, 0.5f, 0}, {0.6f, 0.6f, 0.6f});
    steps(20);
    for (int i = 0; i < 120; ++i) {
        // 120 moves of 2/60 add up to 4, which takes the platform from -6 to -2 and its front edge
        // to -0.5.
        platform->set_position(platform->position() + Vec3(2.0f / 60, 0, 0));
        steps(1);
    }
    // The velocity comes from the distance moved in a step: 2/60 in 1/60 s is 2.
    EXPECT_NEAR(platform->linear_velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rider->global_position().x, -2.0f, 0.2f);
    EXPECT_GT(pushed->global_position().x, -0.5f);
    // A jump of 10 in one step must not be read as motion, or the platform would seem to move at
    // 600 a second.
    platform->teleport(Transform{Mat3(1.0f), Vec3(8, 0.1f, 0)});
    steps(1);
    EXPECT_NEAR(platform->linear_velocity().x, 0.0f, 1e-4f);
}

TEST_F(TreeScene, RayTurnsWithItsBodyAndSkipsIt) {
    RigidBody3D* car = box({0, 0.5f, 0}, {1.9f, 0.9f, 3});
    auto* ray = car->add<RayCast3D>("Ray");
    ray->set_position({0, 0.35f, 0});
    // The target is relative to the ray node, which sits inside the car at height 0.85. The ray
    // ends at -0.05, just far enough to reach the table.
    ray->target_position = {0, -0.9f, 0};
    steps(2);
    ASSERT_TRUE(ray->is_colliding());
    EXPECT_EQ(ray->get_collider(), table);
    EXPECT_NEAR(ray->get_collision_point().y, 0.0f, 0.03f);
    EXPECT_NEAR(ray->get_collision_normal().y, 1.0f, 1e-4f);
    // On its back the ray points up into the air.
    car->set_gravity_scale(0);
    // Half a turn puts the ray's start at 3 - 0.35 = 2.65 and its end at 3.55. It runs through the
    // car's own box, which must be skipped.
    car->teleport(Transform{glm::mat3_cast(glm::angleAxis(3.14159f, Vec3(0, 0, 1))), Vec3(0, 3, 0)});
    // No step follows the teleport, so without this call the ray would still hold the table from
    // the last step.
    ray->force_raycast_update();
    EXPECT_FALSE(ray->is_colliding());
}

TEST_F(TreeScene, RayForgetsAFreedCollider) {
    RigidBody3D* b = box({0, 0.5f, 0});
    b->set_gravity_scale(0);
    auto* ray = tree.root()->add<RayCast3D>("Ray");
    ray->set_position({0, 3, 0});
    ray->target_position = {0, -5, 0};
    steps(1);
    EXPECT_EQ(ray->get_collider(), b);
    tree.root()->remove_child(b);  // destroyed here
    // No new cast has run yet, so the ray must drop its stored hit by itself and not hand out a
    // dangling pointer.
    EXPECT_EQ(ray->get_collider(), nullptr);
    steps(1);
    EXPECT_EQ(ray->get_collider(), table);
}

TEST_F(TreeScene, DrawnMotionIsSmoothedBetweenSteps) {
    RigidBody3D* b = box({0, 5, 0});
    b->set_gravity_scale(0);
    auto* child = b->add<Node3D>("Mesh");
    child->set_position({0, 1, 0});
    steps(1);
    b->set_linear_velocity({6, 0, 0});
    tree.advance(1.0 / 60);  // one step: x goes 0 -> 0.1
    tree.advance(0.5 / 60);  // half a step left in the accumulator
    ASSERT_NEAR(tree.physics_interpolation_fraction(), 0.5, 1e-6);
    EXPECT_NEAR(b->global_position().x, 0.1f, 1e-4f);
    // The drawn place is halfway between 0 and 0.1, while the physics position above is already
    // the full 0.1.
    EXPECT_NEAR(b->drawn_transform().origin.x, 0.05f, 1e-4f);
    // The child has no body of its own and follows its parent's drawn place; its y is 5 + 1 = 6.
    EXPECT_NEAR(drawn_global_transform(*child).origin.x, 0.05f, 1e-4f);
    EXPECT_NEAR(drawn_global_transform(*child).origin.y, 6.0f, 1e-4f);
    // Either switch, on the node or on the world, is enough to draw the plain physics position.
    // Each is turned back on so that the other is tested alone.
    b->physics_interpolation = false;
    EXPECT_NEAR(b->drawn_transform().origin.x, 0.1f, 1e-4f);
    b->physics_interpolation = true;
    tree.ext<PhysicsWorld>().set_interpolation_enabled(false);
    EXPECT_NEAR(b->drawn_transform().origin.x, 0.1f, 1e-4f);
    tree.ext<PhysicsWorld>().set_interpolation_enabled(true);
    b->teleport(Transform{Mat3(1.0f), Vec3(4, 5, 0)});  // a jump is never smeared
    // The fraction is still 0.5, so a blend of 0.1 and 4 would show 2.05.
    EXPECT_NEAR(b->drawn_transform().origin.x, 4.0f, 1e-4f);
}

TEST_F(TreeScene, MovingTheNodeTeleportsTheBody) {
    RigidBody3D* b = box({0, 0.5f, 0});
    steps(10);
    b->set_global_position({5, 3, 1});
    steps(1);
    EXPECT_NEAR(b->global_position().x, 5.0f, 1e-4f);
    // Gravity has already acted for one step, so the body is a little below where it was put.
    EXPECT_LT(b->global_position().y, 3.0f);
    // A NaN placement is refused: the body stays where it was.
    b->set_global_position({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    steps(1);
    EXPECT_TRUE(std::isfinite(b->global_position().x));
    EXPECT_NEAR(b->global_position().x, 5.0f, 1e-3f);
}

TEST_F(TreeScene, ScaledParentScalesStaticShapes) {
    auto* parent = tree.root()->add<Node3D>("Table2");
    parent->set_scale(Vec3(2));
    parent->set_position({0, 10, 0});
    auto* block = parent->add<StaticBody3D>("Block");
    // The parent's scale makes this a block from 9 to 11. Unscaled it would end at 10.5 and the
    // falling box would rest at 11.
    block->add_shape(Shape::box({1, 1, 1}));
    RigidBody3D* b = box({0, 13, 0});
    steps(180);
    EXPECT_NEAR(b->global_position().y, 11.5f, 0.03f);  // top of a 2 m block at 10
}

// A platform turned a little every step must keep its shape's scale: each scale change takes the body out
// of the world and back, and a turning basis splits into a scale a float step off now and then.
TEST_F(TreeScene, ShapesFollowRealScaleChangesOnly) {
    struct Case {
        const char* name;
        float turn;  // radians a step
        float grow;  // scale added a step
        float expected;
    } cases[] = {{"turning every step", 0.0123f, 0.0f, 1.0f},
                 {"scaled at once", 0.0f, 0.5f, 1.5f},
                 {"growing slowly while turning", 0.0123f, 2e-5f, 1.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* platform = tree.root()->add<AnimatableBody3D>("Platform");
        platform->add_shape(Shape::cylinder(3.0f, 0.3f));
        platform->set_position({0, 0.15f, 0});
        steps(1);
        // The large change is made in a single step. The slow one needs 500, as 500 * 2e-5 gives
        // the expected 1.01.
        const int n = c.grow > 0.1f ? 1 : 500;
        int changes = 0;
        Vec3 last = platform->physics_object().shape_scale();
        for (int i = 0; i < n; ++i) {
            platform->set_rotation({0.0f, c.turn * float(i + 1), 0.0f});
            // The turning case never sets a scale, so a change seen there can only come from
            // rounding in the turned basis.
            if (c.grow > 0.0f) platform->set_scale(Vec3(1.0f + c.grow * float(i + 1)));
            steps(1);
            // Compared exactly, since even the smallest new scale costs a trip out of the world
            // and back.
            if (platform->physics_object().shape_scale() != last) ++changes;
            last = platform->physics_object().shape_scale();
        }
        // The shape may lag behind the node a little: 1.5e-4 is about seven steps of slow growth.
        EXPECT_NEAR(last.x, c.expected, 1.5e-4f);
        if (c.grow == 0.0f) {
            EXPECT_EQ(changes, 0);
        } else if (c.grow < 0.1f) {
            // Fewer than 100 changes in 500 steps means that, on average, one change covers more
            // than five steps of growth.
            EXPECT_LT(changes, 100) << "a change each step while growing";
        }
        // The step after the request lets the platform go before the next case puts its own in the
        // same place.
        platform->queue_free();
        steps(1);
    }
}

TEST_F(TreeScene, FrozenBodyHoldsAndThawsOnRequest) {
    RigidBody3D* b = box({0, 3, 0});
    b->set_freeze(true);
    steps(30);
    EXPECT_FLOAT_EQ(b->global_position().y, 3.0f);
    // The mode is changed while the body is already frozen and must take effect without a thaw.
    b->set_freeze_mode(RigidBody3D::FreezeMode::Kinematic);
    b->set_position({1, 3, 0});
    steps(1);
    // Moving 1 in a step of 1/60 s reads as 60 a second, as for an animatable body.
    EXPECT_NEAR(b->linear_velocity().x, 60.0f, 0.01f);
    b->set_freeze(false);
    steps(30);
    EXPECT_LT(b->global_position().y, 3.0f);
}

}  // namespace
}  // namespace eng
