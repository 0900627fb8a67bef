/*
 * Checks how a 3D node's local position, rotation and scale combine with those of its parents into
 * a global transform, and how the cached result is renewed when a parent moves or changes. The
 * tests build small node chains by hand, without a scene tree, set local values and compare what
 * the global getters return. Angles are in radians and forward is local minus z.
 */
#include "engine/scene/node3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kHalfPi = float(std::numbers::pi / 2);

// Compares each component within an absolute tolerance, because the sine and cosine of a float
// quarter turn leave small residues where the exact answer is zero.
void expect_vec_near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Node3D, GlobalTransformFollowsTheParentChain) {
    Node3D table("Table");
    auto* car = table.add<Node3D>("Car");
    auto* wheel = car->add<Node3D>("Wheel");
    table.set_position({10, 0, 0});
    car->set_rotation({0, kHalfPi, 0});  // yaw a quarter turn: local -z points to global -x
    // The yaw turns this offset into (-1, 0, 0), so with the table at x = 10 the wheel lands at 10
    // - 1 = 9.
    wheel->set_position({0, 0, -1});
    expect_vec_near(wheel->global_position(), {9, 0, 0});
    table.set_position({0, 5, 0});  // a parent's move reaches cached children
    expect_vec_near(wheel->global_position(), {-1, 5, 0});
    expect_vec_near(car->forward(), {-1, 0, 0});
    expect_vec_near(wheel->to_local({-1, 5, 0}), {0, 0, 0});
    expect_vec_near(car->to_global({0, 0, -2}), {-2, 5, 0});
}

TEST(Node3D, ReparentingRefreshesTheCache) {
    Node3D a("A"), b("B");
    a.set_position({1, 0, 0});
    b.set_position({0, 0, 7});
    auto* c = a.add<Node3D>("C");
    expect_vec_near(c->global_position(), {1, 0, 0});
    b.add_child(a.remove_child(c));
    expect_vec_near(c->global_position(), {0, 0, 7});
}

TEST(Node3D, PlainNodeParentStartsANewSpace) {
    Node3D top("Top");
    top.set_position({3, 3, 3});
    auto* plain = top.add<Node>("Plain");
    auto* inner = plain->add<Node3D>("Inner");
    inner->set_position({1, 0, 0});
    expect_vec_near(inner->global_position(), {1, 0, 0});
    // The plain node cuts the chain for visibility as it does for position, so hiding top does not
    // reach inner.
    top.visible = false;
    EXPECT_TRUE(inner->is_visible_in_tree());
}

TEST(Node3D, SetGlobalTransformUnderARotatedParent) {
    Node3D parent("P");
    parent.set_rotation({0, kHalfPi, 0});
    parent.set_scale({2, 2, 2});
    auto* child = parent.add<Node3D>("C");
    // Solved back through the parent: local (0, 0.5, 2) doubles to (0, 1, 4), which the yaw turns
    // into (4, 1, 0).
    child->set_global_position({4, 1, 0});
    expect_vec_near(child->global_position(), {4, 1, 0});
    expect_vec_near(parent.scale(), {2, 2, 2});
}

TEST(Node3D, EulerRoundTrip) {
    // One rotation can be written as several sets of angles. These cases keep x within a quarter
    // turn while y and z go beyond it, and the getter must return the very set that was stored,
    // unmixed with the uneven scale.
    const Vec3 cases[] = {{0.3f, -1.2f, 0.7f}, {-0.5f, 2.5f, -0.1f}, {0, 0, 0}, {1.2f, 0.4f, -2.0f}};
    for (const auto& e : cases) {
        Node3D n;
        n.set_scale({1, 2, 3});
        n.set_rotation(e);
        expect_vec_near(n.rotation(), e);
        expect_vec_near(n.scale(), {1, 2, 3});
    }
}

TEST(Node3D, LookAtTurnsMinusZToTheTarget) {
    struct Case {
        Vec3 from, target, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -5}, {0, 1, 0}},
        {{1, 2, 3}, {4, 2, 3}, {0, 1, 0}},
        {{0, 0, 0}, {0, 10, 0}, {0, 1, 0}},  // up parallel to the view: another up is used
        {{0, 0, 0}, {1, -1, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Node3D n;
        n.set_position(c.from);
        n.look_at(c.target, c.up);
        expect_vec_near(n.forward(), safe_normalize(c.target - c.from));
        // A zero or parallel up vector gives a zero cross product, and normalizing that naively
        // would fill the basis with NaN.
        EXPECT_FALSE(std::isnan(n.basis()[0].x));
    }
    Node3D same;
    same.look_at({0, 0, 0});
    EXPECT_EQ(same.basis(), Mat3(1.0f)) << "looking at its own position changes nothing";
}

}  // namespace
}  // namespace eng
