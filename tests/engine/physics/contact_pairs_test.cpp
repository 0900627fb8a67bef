// The world's quicker contact tests (lone-shape compounds, sphere against box) must give what Bullet's
// general tests give.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/offset_shape_pair.h"
#include "scene_helpers.h"

namespace eng {
namespace {

// A bare Bullet world as the physics world builds it, with or without the lone-shape test.
struct RawWorld {
    // Members are destroyed in reverse order, so the bodies go before their shapes, and the world
    // goes before the solver, broadphase, dispatcher and configuration it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The dispatcher keeps only a pointer to this, so it has to live as long as pairs are being
    // created.
    btCompoundCollisionAlgorithm::CreateFunc compound_pair;
    std::unique_ptr<phys::OffsetShapePairs> offset_pairs;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(bool lone_shape_test) {
        // Bullet's default configuration uses a different algorithm for two compounds. Both worlds
        // replace it with the same one, so the lone-shape test is the only difference between
        // them.
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                               &compound_pair);
        if (lone_shape_test)
            offset_pairs = std::make_unique<phys::OffsetShapePairs>(dispatcher, &compound_pair);
        world.setGravity(btVector3(0, -9.8f, 0));
    }
    ~RawWorld() {
        // The bodies are destroyed before the world, and the world's destructor goes through the
        // objects it still holds, so they must be taken out first.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    // Takes ownership and hands back a plain pointer. Bullet never deletes shapes, so a shape used
    // by bodies or compounds has to be kept here.
    btCollisionShape* keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    // A compound holding `parts` (each shape at its offset from the body's centre of mass).
    btCollisionShape* compound(const std::vector<std::pair<btCollisionShape*, btVector3>>& parts) {
        // The compound only points to its children, which is why one child can sit in several
        // compounds and also be used alone.
        auto c = std::make_unique<btCompoundShape>(true, int(parts.size()));
        for (const auto& [shape, offset] : parts)
            c->addChildShape(btTransform(btQuaternion::getIdentity(), offset), shape);
        return keep(std::move(c));
    }
    // A mass of zero makes a static body, and its inertia stays zero. The transform is set before
    // the body is added so that the broadphase gets its box at the right place. Sleeping is turned
    // off so that bodies at rest go on being solved to the last step.
    btRigidBody* body(btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.2f;
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(at);
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
};

// Angles are in radians. The tilt is multiplied on the right, so it turns about the body's own x
// axis and the yaw then turns the result about the vertical.
btTransform placed(const btVector3& origin, float yaw = 0.0f, float tilt = 0.0f) {
    btQuaternion q(btVector3(0, 1, 0), yaw);
    q *= btQuaternion(btVector3(1, 0, 0), tilt);
    return btTransform(q, origin);
}

// Table, cars, loose pieces: every pairing of lone-shape compounds, several-shape compounds and plain
// shapes, driven into one another for five seconds.
void build_pile(RawWorld& w) {
    // The box is half a unit thick either way and sits 0.5 below the body's origin, so the table's
    // surface is at y = 0. It must stay the first body, because the cars are later found by index.
    btCollisionShape* top = w.keep(std::make_unique<btBoxShape>(btVector3(11, 0.5f, 6.5f)));
    w.body(w.compound({{top, btVector3(0, -0.5f, 0)}}), 0.0f, placed(btVector3(0, 0, 0)));
    btCollisionShape* car_box = w.keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.8f)));
    // Even cars start at z = -2 and move towards +z, odd ones start at z = 2 and move towards -z,
    // so they head for each other's side and meet near the middle.
    for (int i = 0; i < 4; ++i) {
        btCollisionShape* car = w.compound({{car_box, btVector3(0, 0.42f, 0.05f)}});
        btRigidBody* b =
            w.body(car, 2.0f, placed(btVector3(-4.5f + 3.0f * i, 0.1f, i % 2 ? 2.0f : -2.0f), 0.7f * i));
        b->setLinearVelocity(btVector3(i % 2 ? 1.5f : -1.0f, 0, i % 2 ? -3.5f : 3.0f));
        b->setAngularVelocity(btVector3(0, 1.5f - i, 0));
    }
    btCollisionShape* ball = w.keep(std::make_unique<btSphereShape>(0.3f));
    btCollisionShape* offset_ball = w.compound({{ball, btVector3(0.1f, 0.2f, 0)}});
    btCollisionShape* brick = w.keep(std::make_unique<btBoxShape>(btVector3(0.3f, 0.2f, 0.4f)));
    // Two children make this the compound that is not a lone shape, so both worlds also meet the
    // general case. Ball and brick are used here as children and below as plain shapes.
    btCollisionShape* dumbbell = w.compound({{brick, btVector3(0, 0, -0.4f)}, {ball, btVector3(0, 0, 0.5f)}});
    for (int i = 0; i < 3; ++i) {
        w.body(ball, 0.4f, placed(btVector3(-2.0f + 2.0f * i, 1.5f + 0.4f * i, 0.3f)));
        w.body(offset_ball, 0.4f, placed(btVector3(-1.0f + 2.0f * i, 2.5f, -0.5f)));
        w.body(brick, 0.6f, placed(btVector3(-3.0f + 3.0f * i, 2.0f, 1.0f), 0.4f * i, 0.3f));
        w.body(dumbbell, 0.8f, placed(btVector3(-2.5f + 2.5f * i, 3.0f, -1.2f), 0.9f * i, 0.2f));
    }
}

void push_cars(RawWorld& w) {
    // Bodies 1 to 4 are the cars, as build_pile adds them right after the table. Bullet clears
    // forces at the end of a simulation call, so this push has to be repeated before every step.
    for (size_t i = 1; i <= 4; ++i) {
        btRigidBody* car = w.bodies[i].get();
        btVector3 to_middle = -car->getWorldTransform().getOrigin();
        to_middle.setY(0);
        // A car standing right at the middle has no direction to push in, and normalizing a zero
        // vector would give NaN.
        if (to_middle.length2() > 1e-6f) car->applyCentralForce(to_middle.normalized() * 30.0f);
    }
}

TEST(LoneShapeTest, MovesEverythingExactlyAsTheCompoundTestDoes) {
    RawWorld plain(false), quick(true);
    build_pile(plain);
    build_pile(quick);
    int contacts_seen = 0;
    for (int step = 0; step < 300; ++step) {
        push_cars(plain);
        push_cars(quick);
        // Zero substeps makes Bullet take exactly one step of the given length, with no
        // interpolation, so both worlds advance in lockstep.
        plain.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        quick.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        int plain_points = 0, quick_points = 0;
        for (int m = 0; m < plain.dispatcher.getNumManifolds(); ++m)
            plain_points += plain.dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        for (int m = 0; m < quick.dispatcher.getNumManifolds(); ++m)
            quick_points += quick.dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        // Comparing on each step names the first one where the worlds part, long before the final
        // positions would show it.
        ASSERT_EQ(plain_points, quick_points) << "step " << step;
        contacts_seen += quick_points;
    }
    // Over 300 steps this asks for more than 10 contact points a step on average, so two worlds
    // that agree only because nothing touched cannot pass.
    EXPECT_GT(contacts_seen, 3000);  // the pile really touched itself all along
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
        const btTransform& a = plain.bodies[i]->getWorldTransform();
        const btTransform& b = quick.bodies[i]->getWorldTransform();
        for (int k = 0; k < 3; ++k) {
            // Equality is exact on purpose: in a pile like this a difference in the last bit soon
            // grows, so the quicker test has to give the same numbers, not just close ones.
            EXPECT_EQ(a.getOrigin()[k], b.getOrigin()[k]) << "body " << i;
            for (int j = 0; j < 3; ++j) EXPECT_EQ(a.getBasis()[k][j], b.getBasis()[k][j]) << "body " << i;
        }
    }
}

// One contact between a ball and a turned box, seen from the box: distance, normal (box to ball) and the
// point on the box's surface. `points` is 0 when the pair has no contact.
struct BallOnBox {
    int points = 0;
    float distance = 0;
    btVector3 normal{0, 0, 0};
    btVector3 on_box{0, 0, 0};
};

// Adds up the points of all manifolds but reads the geometry from the first point of the last one
// that has any. That suits worlds holding just one pair.
BallOnBox read_contact(btDispatcher& dispatcher, const btCollisionObject* box) {
    BallOnBox out;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
        out.points += mf->getNumContacts();
        if (!mf->getNumContacts()) continue;
        const btManifoldPoint& p = mf->getContactPoint(0);
        // Bullet may store the pair either way round, and its normal lies on the second body and
        // points to the first. With the box second it already points from box to ball; otherwise
        // it is turned around and the point is read from the other side.
        bool box_is_b = mf->getBody1() == box;
        out.distance = p.getDistance();
        out.normal = box_is_b ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        out.on_box = box_is_b ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
    }
    return out;
}

const btVector3 BOX_HALF(1.0f, 0.5f, 1.5f);
// The box is moved and turned about two axes, so a mix-up between local and world space shows up
// in the normal or the contact point.
const btTransform BOX_AT = placed(btVector3(0.5f, 1.0f, -0.3f), 0.6f, 0.25f);

// Bullet's general convex test, in a collision-only world.
BallOnBox general_test(const btVector3& ball_local, float radius, bool ball_first) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape box_shape(BOX_HALF);
    btSphereShape ball_shape(radius);
    btCollisionObject box, ball;
    box.setCollisionShape(&box_shape);
    box.setWorldTransform(BOX_AT);
    ball.setCollisionShape(&ball_shape);
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), BOX_AT * ball_local));
    // The order of adding is varied because it can decide which object comes first in the pair.
    world.addCollisionObject(ball_first ? &ball : &box);
    world.addCollisionObject(ball_first ? &box : &ball);
    world.performDiscreteCollisionDetection();
    BallOnBox out = read_contact(dispatcher, &box);
    // Both objects are destroyed before the world, so they have to leave it here.
    world.removeCollisionObject(&ball);
    world.removeCollisionObject(&box);
    return out;
}

// The physics world's own test.
BallOnBox world_test(const btVector3& ball_local, float radius, bool ball_first) {
    test::Scene s;
    Transform box_at = phys::from_bt(BOX_AT);
    Transform ball_at = test::at(phys::from_bt(BOX_AT * ball_local));
    PhysicsBody* box = nullptr;
    auto add_box = [&] {
        // The shape is given its full size, hence the doubled half extents. The body is created at
        // the origin and then gets its whole pose, rotation included.
        box = &s.body(BodyMode::Static, Shape::box(phys::from_bt(BOX_HALF * 2.0f)), Vec3(0));
        box->set_transform(box_at);
    };
    auto add_ball = [&] { s.body(BodyMode::Dynamic, Shape::sphere(radius), ball_at.origin); };
    if (ball_first) {
        add_ball();
        add_box();
    } else {
        add_box();
        add_ball();
    }
    // Only detection is run, not a simulation step, so gravity cannot move the dynamic ball before
    // the contact is read.
    s.world.bt().performDiscreteCollisionDetection();
    return read_contact(*s.world.bt().getDispatcher(), box->bt());
}

TEST(SphereOnBox, AgreesWithTheGeneralConvexTest) {
    struct Case {
        std::string name;
        btVector3 ball;  // in the box's frame
        float radius;
        int points;
    };
    // Resting on the top puts the centre at 0.5 + 0.25 - 0.01, an overlap of 0.01. On the edge the
    // centre is 0.07 out on two axes, about 0.1 away, so the overlap is about 0.15. A gap of 0.002
    // still yields a point, as Bullet reports contacts slightly before touching, while 0.1 is too
    // far. With the centre inside, the nearest face is the top, 0.4 away.
    const float r = 0.25f;
    const Case cases[] = {
        {"resting_on_the_top", {0.3f, 0.5f + r - 0.01f, 0.2f}, r, 1},
        {"pressed_into_a_side", {1.0f + r - 0.1f, 0.0f, 0.4f}, r, 1},
        {"on_an_edge", {1.07f, 0.57f, 0.0f}, r, 1},
        {"on_a_corner", {1.05f, 0.55f, 1.55f}, 0.15f, 1},
        {"just_apart", {-0.4f, -0.5f - r - 0.002f, -0.6f}, r, 1},
        {"centre_inside", {0.2f, 0.1f, 0.3f}, 0.3f, 1},
        {"well_apart", {0.0f, 0.5f + r + 0.1f, 0.0f}, r, 0},
    };
    for (const Case& c : cases) {
        for (bool ball_first : {true, false}) {
            std::string what = c.name + (ball_first ? " (ball first)" : " (box first)");
            BallOnBox want = general_test(c.ball, c.radius, ball_first);
            BallOnBox got = world_test(c.ball, c.radius, ball_first);
            // The general test is held to the table first, so a wrong expectation is not mistaken
            // for a fault in the quicker test.
            ASSERT_EQ(want.points, c.points) << what;
            ASSERT_EQ(got.points, want.points) << what;
            if (!got.points) continue;
            // The general test is iterative, so small tolerances are allowed here. A dot product
            // of 0.999 lets the normals differ by about 2.5 degrees.
            EXPECT_NEAR(got.distance, want.distance, 2e-3f) << what;
            EXPECT_GT(got.normal.dot(want.normal), 0.999f) << what;
            EXPECT_NEAR((got.on_box - want.on_box).length(), 0.0f, 5e-3f) << what;
        }
    }
}

}  // namespace
}  // namespace eng
