// A car as a LAN client shows it: frozen, colliding with nothing, dressed once per frame from the host's
// flags, steering and velocity: dust, marks, flame, shield bubble, marker and the horn's cool-down.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/static_body_3d.h"
#include "game/match/car.h"
#include "game/match/car_horn_emote.h"
#include "game/match/skid_marks.h"
#include "match_fixture.h"

using pf::Car;

namespace {

// Feeds cars that are network copies with flags, steering and velocity by hand and checks what
// they show and that they simulate nothing themselves. The fixture adds a slab to a match world
// and records the name of each sound the game emits. A test places a copy with teleport(), calls
// puppet_update() as a client's frame would, and reads the effects; world steps are needed only
// for queued removals and fading. The constant joins the two flags of a car that is in play and in
// sight.
constexpr int SHOWN = Car::PUPPET_ALIVE | Car::PUPPET_VISIBLE;

struct Copies : ::testing::Test {
    pf::test::MatchWorld world;
    std::vector<std::string> sounds;
    void SetUp() override {
        auto* top = world.run.tree.root()->add<eng::StaticBody3D>("Table");
        top->add_shape(eng::Shape::box({22, 1, 13}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
        world.game->sfx_event.connect(
            [this](const std::string& name, const eng::Vec3&, double) { sounds.push_back(name); });
    }
    Car* copy(const std::string& id = "rally", bool human = true) {
        auto c = std::make_unique<Car>();
        c->setup(id, human);
        c->player_index = human ? 1 : -1;
        // Set before add_child, so the car is already a copy when it enters the tree.
        c->net_puppet = true;
        c->set_transform(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.1f, 0)});
        Car* raw = static_cast<Car*>(world.run.tree.root()->add_child(std::move(c)));
        // Headless, the ribbons are off; these tests read what the copy feeds them.
        static_cast<pf::SkidMarks*>(raw->skid_marks())->set_process(true);
        return raw;
    }
    // Counts the points of the first track that were laid as a visible mark; a track also holds
    // points where nothing was marked.
    static int marking_points(Car* c) {
        int n = 0;
        for (const auto& p : static_cast<pf::SkidMarks*>(c->skid_marks())->track(0)) n += p.marking ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(Copies, AreFrozenAndCollideWithNothing) {
    Car* c = copy();
    EXPECT_TRUE(c->freeze());
    EXPECT_EQ(c->freeze_mode(), eng::RigidBody3D::FreezeMode::Kinematic);
    EXPECT_EQ(c->collision_layer(), 0u);
    EXPECT_EQ(c->collision_mask(), 0u);
    EXPECT_FALSE(c->contact_monitor());
    EXPECT_FALSE(c->physics_interpolation);
    EXPECT_EQ(c->device, pf::DEVICE_PUPPET);
    EXPECT_EQ(c->input_source(), nullptr) << "a copy reads no controls";
    // Three units up with full throttle, a simulated car would fall and drive; this one has to
    // hold its place.
    c->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 3, 0)});
    c->throttle_input = 1.0;
    world.run.step_seconds(1.0);
    // No gravity, no driving, no elimination: only the view moves it.
    EXPECT_NEAR(c->global_position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(c->global_position().z, 0.0f, 1e-4f);
    c->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -30, 0)});
    world.run.step_seconds(0.5);
    EXPECT_TRUE(c->alive) << "only the host's flags take a copy out of play";
}

TEST_F(Copies, DustMarksAndFlameFollowTheSample) {
    // A quarter turn about z, which leaves the car's up axis pointing along -x.
    const eng::Mat3 on_side = glm::mat3_cast(glm::angleAxis(float(eng::PI / 2), eng::Vec3(0, 0, 1)));
    struct Case {
        const char* name;
        std::string id;
        int flags;
        eng::Vec3 vel;  // x: sideways, z: -forward
        float height;
        eng::Mat3 basis;
        bool dust, marks, flame;
    };
    const eng::Mat3 up(1.0f);
    // Each row varies one condition against its neighbours. Sliding sideways at 3 or boosting
    // starts marks, boosting at 2.5 is too slow for dust, and a pocket, a tipped car, a height of
    // 0.6 or being out of play stops both.
    const Case cases[] = {
        {"rolling straight", "rally", SHOWN, {0, 0, -5}, 0.1f, up, false, false, false},
        {"sliding", "rally", SHOWN, {3, 0, -5}, 0.1f, up, true, true, false},
        {"boosting fast", "rally", SHOWN | Car::PUPPET_BOOST, {0, 0, -5}, 0.1f, up, true, true, true},
        {"boosting at 2.5: marks, no dust",
         "rally",
         SHOWN | Car::PUPPET_BOOST,
         {0, 0, -2.5f},
         0.1f,
         up,
         false,
         true,
         true},
        {"in a pocket while sliding",
         "rally",
         SHOWN | Car::PUPPET_POCKET,
         {3, 0, -5},
         0.1f,
         up,
         false,
         false,
         false},
        {"on its side while sliding", "rally", SHOWN, {3, 0, -5}, 0.1f, on_side, false, false, false},
        {"in the air while sliding", "rally", SHOWN, {3, 0, -5}, 0.6f, up, false, false, false},
        {"the van boosts without a flame",
         "van",
         SHOWN | Car::PUPPET_BOOST,
         {0, 0, -5},
         0.1f,
         up,
         true,
         true,
         false},
        {"out of play",
         "rally",
         Car::PUPPET_VISIBLE | Car::PUPPET_BOOST,
         {3, 0, -5},
         0.1f,
         up,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car* car = copy(c.id);
        // Velocity comes from the sample and is not worked out from the positions, so it has to be
        // set separately.
        car->net_vel = c.vel;
        // Several updates, each 0.4 further along -z, give the track enough distance to lay
        // points.
        for (int i = 0; i < 6; ++i) {
            car->teleport(eng::Transform{c.basis, eng::Vec3(0, c.height, -0.4f * float(i))});
            car->puppet_update(1.0 / 60, c.flags, 0.0);
        }
        EXPECT_EQ(car->dust_emitting(), c.dust);
        EXPECT_EQ(marking_points(car) > 0, c.marks);
        EXPECT_EQ(car->flame_emitting(), c.flame);
        // The field mirrors the flag even where no flame shows, as for the van or a car out of
        // play.
        EXPECT_EQ(car->boosting, (c.flags & Car::PUPPET_BOOST) != 0);
        car->queue_free();
        world.run.step(1);
    }
}

TEST_F(Copies, OutOfPlayHidesMarkerShadowAndEmoteUntilBack) {
    Car* c = copy();
    // Makes a bubble first, so there is something to hide.
    c->honk();
    ASSERT_NE(c->emote(), nullptr);
    // Visible without alive is a car still falling: its body stays while marker, shadow and bubble
    // go.
    c->puppet_update(1.0 / 60, Car::PUPPET_VISIBLE, 0.0);
    EXPECT_FALSE(c->alive);
    EXPECT_FALSE(c->marker()->visible);
    EXPECT_FALSE(c->blob_shadow()->visible);
    EXPECT_FALSE(c->emote()->visible);
    EXPECT_TRUE(c->visible) << "still falling in sight";
    c->puppet_update(1.0 / 60, 0, 0.0);
    EXPECT_FALSE(c->visible);
    // Bringing both flags back restores everything in one update, and the steering value is passed
    // on unchanged.
    c->puppet_update(1.0 / 60, SHOWN, 0.5);
    EXPECT_TRUE(c->alive);
    EXPECT_TRUE(c->marker()->visible);
    EXPECT_TRUE(c->blob_shadow()->visible);
    EXPECT_EQ(c->steer_input, 0.5);
}

TEST_F(Copies, ShieldBubbleComesAndGoesSilently) {
    Car* c = copy();
    c->puppet_update(1.0 / 60, SHOWN | Car::PUPPET_SHIELD, 0.0);
    ASSERT_NE(c->_shield_mesh, nullptr);
    // The car drops its own pointer when the shield ends while the node lives on to fade, so the
    // test keeps a copy.
    eng::Node3D* bubble = c->_shield_mesh;
    const eng::Vec3 size = bubble->scale();
    c->puppet_update(1.0 / 60, SHOWN | Car::PUPPET_SHIELD, 0.0);
    EXPECT_EQ(c->_shield_mesh, bubble) << "raised once";
    EXPECT_EQ(bubble->scale(), size) << "no pulse on a copy";
    EXPECT_NEAR(bubble->global_position().y, c->global_position().y + 0.55f + float(c->ride_height()), 1e-4f);
    // Taken before the node can be freed, since the bare pointer must not be used after that.
    auto life = bubble->lifetime();
    // Leaves only sounds made from here on, so the pop alone is judged.
    sounds.clear();
    c->puppet_update(1.0 / 60, SHOWN, 0.0);
    EXPECT_EQ(c->_shield_mesh, nullptr);
    // Still valid here because no world step has run since the shield went.
    EXPECT_GT(bubble->scale().x, size.x) << "it grows as it goes";
    world.run.step_seconds(0.3);
    EXPECT_TRUE(life.expired());
    EXPECT_TRUE(sounds.empty()) << "the host sent the pop's sound when there was one";
}

TEST_F(Copies, HornCoolDownRunsOutWithTime) {
    Car* c = copy();
    sounds.clear();
    c->honk();
    // The bubble stands above the car even when the copy lies on its side.
    c->teleport(eng::Transform{glm::mat3_cast(glm::angleAxis(float(eng::PI / 2), eng::Vec3(0, 0, 1))),
                               eng::Vec3(2, 0.3f, 1)});
    // A zero time step moves the bubble into place without using up cool-down, so the full value
    // can be expected below.
    c->puppet_update(0.0, SHOWN, 0.0);
    ASSERT_NE(c->emote(), nullptr);
    // The offset is along the world's up axis, not the car's, which points sideways here.
    EXPECT_LT(glm::length(c->emote()->global_position() - eng::Vec3(2, 0.3f + pf::CarHornEmote::HEIGHT, 1)),
              1e-4f);
    EXPECT_NEAR(c->horn_cooldown(), Car::HORN_COOLDOWN, 1e-9);
    c->puppet_update(0.5, SHOWN, 0.0);
    // Refused while time remains: the timer is neither restarted nor changed, and no sound is
    // added.
    c->honk();
    EXPECT_NEAR(c->horn_cooldown(), Car::HORN_COOLDOWN - 0.5, 1e-9);
    c->puppet_update(0.5, SHOWN, 0.0);
    // Exactly zero: the timer stops there and does not run negative.
    EXPECT_EQ(c->horn_cooldown(), 0.0);
    c->honk();
    int horns = 0;
    for (const std::string& s : sounds) horns += s == "horn" ? 1 : 0;
    // The first and the last honk sounded, the one in between did not.
    EXPECT_EQ(horns, 2);
}
