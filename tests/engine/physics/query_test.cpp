/*
 * Checks ray casts and sphere and point overlaps directly on a physics world, without a scene
 * tree. The fixture lays out a few fixed objects, and its tests run tables of queries that name
 * the object each should find. The later ray tests have no hand-made answers: they compare
 * ray_cast with a second way of finding the hit, first Bullet's rayTest and then an exact test of
 * every object. Queries run straight after the objects are placed; only the lifetime test steps a
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/fast_ray.h"
#include "scene_helpers.h"

namespace eng {
namespace {

using test::at;
using test::Scene;

// A floor (layer 1), a box standing on it at the origin (layer 1), a trigger above the box and a
// layer-2 ball off to the side.
struct QueryScene : testing::Test {
    // Owns the world and the objects. The pointers below are borrowed from it and stay good as
    // more objects are added, since each object is held by its own unique_ptr.
    Scene s;
    PhysicsBody* floor = nullptr;
    PhysicsBody* box = nullptr;
    PhysicsArea* trigger = nullptr;
    PhysicsBody* ball = nullptr;

    void SetUp() override {
        floor = &s.floor();
        box = &s.body(BodyMode::Static, Shape::box({1, 1, 1}), {0, 0.5f, 0});
        // Spans heights 2 to 3 with a gap down to the box's top at 1, so a ray falling at x = 0
        // meets the trigger, the box and the floor in that order.
        trigger = &s.area(Shape::box({2, 1, 2}), {0, 2.5f, 0});
        ball = &s.body(BodyMode::Static, Shape::sphere(0.5f), {4, 0.5f, 0}, 2, 2);
    }
};

TEST_F(QueryScene, RayHitsTheNearestWithItsNormal) {
    struct Case {
        std::string name;
        Vec3 from, to;
        const PhysicsObject* expected;
        Vec3 point, normal;
    };
    // The first ray crosses the trigger unhindered, as the default filter leaves areas out. The
    // last one is at x = 30, far past the floor's edge at 11. The ball is hit although it is on
    // layer 2, so the default mask covers that layer.
    const Case cases[] = {
        {"down_onto_box", {0, 5, 0}, {0, -1, 0}, box, {0, 1, 0}, {0, 1, 0}},
        {"sideways_into_box", {-3, 0.5f, 0}, {3, 0.5f, 0}, box, {-0.5f, 0.5f, 0}, {-1, 0, 0}},
        {"down_beside_box", {2, 5, 2}, {2, -1, 2}, floor, {2, 0, 2}, {0, 1, 0}},
        {"onto_ball", {4, 5, 0}, {4, -1, 0}, ball, {4, 1, 0}, {0, 1, 0}},
        {"into_the_void", {30, 5, 0}, {30, -5, 0}, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        RayHit hit = s.world.ray_cast({c.from, c.to, {}});
        EXPECT_EQ(hit.object, c.expected) << c.name;
        // A miss has no point or normal to compare.
        if (!hit) continue;
        EXPECT_NEAR(glm::distance(hit.point, c.point), 0.0f, 0.02f) << c.name;
        // The dot product is near 1 only if the normal has the right direction and unit length.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.name;
    }
}

TEST_F(QueryScene, RayFilterSkipsExcludedMaskedAndAreas) {
    struct Case {
        std::string name;
        QueryFilter filter;
        const PhysicsObject* expected;
    };
    QueryFilter skip_box;
    skip_box.exclude = {box};
    QueryFilter skip_both;
    skip_both.exclude = {box, floor};
    QueryFilter areas_too;
    areas_too.collide_with_areas = true;
    QueryFilter areas_only;
    areas_only.collide_with_areas = true;
    areas_only.collide_with_bodies = false;
    QueryFilter layer2;
    layer2.mask = 2;
    // One ray serves all the cases, so only the filter decides. With areas let in, the trigger at
    // 3 is nearer than the box at 1. The layer 2 case finds nothing because the ball stands at x =
    // 4, off the ray.
    const Case cases[] = {
        {"bodies_skip_the_trigger", {}, box},        {"excluded_box", skip_box, floor},
        {"everything_excluded", skip_both, nullptr}, {"areas_too", areas_too, trigger},
        {"areas_only", areas_only, trigger},         {"other_layer", layer2, nullptr},
    };
    for (const Case& c : cases) {
        RayQuery q{{0, 5, 0}, {0, -1, 0}, c.filter};
        EXPECT_EQ(s.world.ray_cast(q).object, c.expected) << c.name;
    }
}

TEST_F(QueryScene, BadRaysHitNothing) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Start and end are the same, so the ray has no direction, though the point itself is a valid
    // one.
    EXPECT_FALSE(s.world.ray_cast({{0, 5, 0}, {0, 5, 0}, {}}));
    EXPECT_FALSE(s.world.ray_cast({{nan, 5, 0}, {0, -1, 0}, {}}));
}

TEST_F(QueryScene, SphereOverlapFindsSolidsAndHonoursTheFilter) {
    struct Case {
        std::string name;
        Vec3 center;
        float radius;
        QueryFilter filter;
        std::vector<const PhysicsObject*> expected;
    };
    QueryFilter no_box;
    no_box.exclude = {box};
    QueryFilter areas;
    areas.collide_with_areas = true;
    areas.collide_with_bodies = false;
    // The lowest point of the sphere decides the cases near the table: 0.6 - 0.3 = 0.3 is free,
    // 0.2 - 0.3 = -0.1 touches. On the box it reaches down to 0.8, into the box but well above the
    // floor.
    const Case cases[] = {
        {"free_spot_above_table", {-5, 0.6f, 3}, 0.3f, {}, {}},
        {"touching_table", {-5, 0.2f, 3}, 0.3f, {}, {floor}},
        {"on_the_box", {0, 1.2f, 0}, 0.4f, {}, {box}},
        {"box_excluded", {0, 1.2f, 0}, 0.4f, no_box, {}},
        {"in_the_trigger", {0, 2.5f, 0}, 0.2f, areas, {trigger}},
        {"ball_and_floor", {4, 0.2f, 0}, 0.4f, {}, {floor, ball}},
    };
    for (const Case& c : cases) {
        OverlapQuery q{c.center, c.radius, c.filter};
        std::vector<const PhysicsObject*> got;
        for (const OverlapHit& h : s.world.overlap_sphere(q)) got.push_back(h.object);
        // Compares the order too: the floor comes before the ball, as they were added.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(QueryScene, PointOverlap) {
    EXPECT_EQ(s.world.overlap_point({0, 0.5f, 0}, {}).size(), 1u);
    // This point lies in the gap between the box's top at 1 and the trigger's bottom at 2.
    EXPECT_TRUE(s.world.overlap_point({0, 1.5f, 0}, {}).empty());
    QueryFilter areas;
    areas.collide_with_areas = true;
    EXPECT_EQ(s.world.overlap_point({0, 2.5f, 0}, areas).size(), 1u);
    // The last argument limits the number of results, so 0 gives none even though the point is
    // inside the box.
    EXPECT_EQ(s.world.overlap_point({0, 0.5f, 0}, {}, 0).size(), 0u);
}

TEST_F(QueryScene, ObjectsOutliveTheirWorldSafely) {
    auto body = std::make_unique<PhysicsBody>();
    body->add_shape(Shape::sphere(0.2f));
    {
        PhysicsWorld w;
        w.add(*body);
        w.step();
        EXPECT_EQ(body->world(), &w);
    }
    // The world ended first and must have cleared the body's pointer to it, or the next call would
    // reach into a dead world.
    EXPECT_EQ(body->world(), nullptr);
    body->set_collision_layer(4);  // no world to tell
    // The body can join another world afterwards. This time the body, a local, ends before the
    // world, which belongs to the fixture.
    s.world.add(*body);
    EXPECT_TRUE(s.world.contains(*body));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The quick box and sphere tests must agree with Bullet's own ray test on every shape.
TEST(RayAgreement, MatchesBulletOnEveryShape) {
    struct Case {
        std::string name;
        Shape shape;
        Transform local;
        Vec3 scale;
    };
    Transform turned{glm::mat3_cast(glm::angleAxis(0.6f, glm::normalize(Vec3(1, 2, 0.5f)))),
                     Vec3(0.2f, 0, 0)};
    const Case cases[] = {
        {"box", Shape::box({1, 2, 3}), {}, Vec3(1)},
        {"turned_box", Shape::box({1, 2, 3}), turned, Vec3(1)},
        {"scaled_box", Shape::box({1, 1, 1}), {}, Vec3(2, 1, 1.5f)},
        {"sphere", Shape::sphere(0.8f), {}, Vec3(1)},
        {"scaled_sphere", Shape::sphere(0.5f), {}, Vec3(1.5f)},
        {"compound", Shape::box({1, 0.5f, 2}), turned, Vec3(1)},
        {"cylinder", Shape::cylinder(0.7f, 1.5f), {}, Vec3(1)},
        {"capsule", Shape::capsule(0.4f, 1.6f), {}, Vec3(1)},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        PhysicsBody body(BodyMode::Static);
        body.add_shape(c.shape, c.local);
        // A second shape makes the body a compound, whose parts have to be tested one by one for
        // the nearest hit.
        if (c.name == "compound") body.add_shape(Shape::sphere(0.4f), test::at({0, 0.8f, 0}));
        body.set_shape_scale(c.scale);
        // Turned and moved off the origin, so that mixing up local and world space would show.
        body.set_transform(Transform{glm::mat3_cast(glm::angleAxis(0.3f, Vec3(0, 1, 0))), Vec3(1, 2, 3)});
        world.add(body);
        int hits = 0;
        for (int i = 0; i < 24; ++i) {
            float a = i * 0.9f, b = i * 0.37f;
            // Starts on a sphere of radius 6 round the body's centre and ends on the far side,
            // shifted by at most 0.3 an axis. For i = 0 that is from (7, 2, 3) to (-5, 2.3, 3),
            // which passes the centre at a distance of about 0.15.
            Vec3 from = Vec3(1, 2, 3) +
                        6.0f * Vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            Vec3 to = Vec3(1, 2, 3) +
                      0.3f * Vec3(std::sin(i * 1.3f), std::cos(i * 0.7f), std::sin(i * 2.1f)) -
                      (from - Vec3(1, 2, 3));
            RayHit ours = world.ray_cast({from, to, {}});
            btCollisionWorld::ClosestRayResultCallback theirs(phys::to_bt(from), phys::to_bt(to));
            world.bt().rayTest(theirs.m_rayFromWorld, theirs.m_rayToWorld, theirs);
            ASSERT_EQ(bool(ours), theirs.hasHit()) << c.name << " ray " << i;
            if (!ours) continue;
            ++hits;
            // Where a compound's box and sphere meet, Bullet's approximate cast may pick the other
            // surface a little way off: compare points loosely there, and normals elsewhere.
            bool seams = c.name == "compound";
            EXPECT_NEAR(glm::distance(ours.point, phys::from_bt(theirs.m_hitPointWorld)), 0.0f,
                        seams ? 0.03f : 0.02f)
                << c.name << " ray " << i;
            if (!seams) {
                // A dot product above 0.98 allows about 11 degrees between the two normals.
                EXPECT_GT(glm::dot(ours.normal, glm::normalize(phys::from_bt(theirs.m_hitNormalWorld))),
                          0.98f)
                    << c.name << " ray " << i;
            }
        }
        // Guards against a test that passes because nearly all rays miss: more than half of the 24
        // must hit.
        EXPECT_GT(hits, 12) << c.name;
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A ray finds the same nearest object whether the world is small enough to look at every object or
// large enough to walk the broadphase: the one an exact test of every object in turn finds.
TEST(RayAgreement, SameNearestObjectInSmallAndLargeWorlds) {
    for (int count : {6, 90}) {
        PhysicsWorld world;
        std::vector<std::unique_ptr<PhysicsBody>> bodies;
        for (int i = 0; i < count; ++i) {
            auto b = std::make_unique<PhysicsBody>(i % 4 == 3 ? BodyMode::Dynamic : BodyMode::Static);
            b->add_shape(i % 3 == 0 ? Shape::sphere(0.4f + 0.05f * (i % 4))
                                    : Shape::box({0.8f, 0.6f + 0.1f * (i % 5), 0.9f}));
            // Ten columns 2 apart and rows 1.5 apart: object 23 is in column 3 of row 2, at x = -3
            // and z = -3.
            float x = -9.0f + 2.0f * float(i % 10), z = -6.0f + 1.5f * float(i / 10);
            b->set_transform(Transform{glm::mat3_cast(glm::angleAxis(0.4f * i, Vec3(0, 1, 0))),
                                       Vec3(x, 0.3f * float(i % 3), z)});
            world.add(*b);
            bodies.push_back(std::move(b));
        }
        int hits = 0;
        for (int i = 0; i < 80; ++i) {
            // Aimed near one object from a few metres off, so it passes others on the way.
            Vec3 aim = bodies[size_t(i * 7) % bodies.size()]->transform().origin +
                       0.5f * Vec3(std::sin(i * 1.3f), std::cos(i * 0.7f), std::sin(i * 2.1f));
            Vec3 from =
                aim + Vec3(4.0f * std::cos(i * 0.9f), 1.0f + 0.05f * float(i % 9), 4.0f * std::sin(i * 0.9f));
            // The aim is the middle of the ray, which goes on as far behind it as it came.
            Vec3 to = aim + (aim - from);
            RayHit ours = world.ray_cast({from, to, {}});
            const PhysicsObject* nearest = nullptr;
            phys::RayShapeHit best;
            for (const auto& b : bodies) {
                bool known = true;
                // best is carried from one object to the next, so a later object replaces nearest
                // only with a closer hit.
                if (phys::fast_ray_test(b->bt()->getCollisionShape(), b->bt()->getWorldTransform(),
                                        phys::to_bt(from), phys::to_bt(to), best, known))
                    nearest = b.get();
            }
            std::string what = std::to_string(count) + " objects, ray " + std::to_string(i);
            ASSERT_EQ(ours.object, nearest) << what;
            if (!nearest) continue;
            ++hits;
            // Both sides should come from the same arithmetic, so they may differ by no more than
            // a few float steps.
            EXPECT_FLOAT_EQ(ours.fraction, best.fraction) << what;
        }
        EXPECT_GT(hits, 50) << count;
    }
}

}  // namespace
}  // namespace eng
