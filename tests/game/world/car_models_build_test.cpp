/*
 * Builds cars and the preview turntable in code and compares the node trees with hand-written
 * numbers or with the layout functions. Most tests go through CarModels::build, look nodes up by
 * name and read positions, mesh bounds or materials. The EveryCar suite runs its checks once per
 * entry of CARS, with ids gathered by all_ids; the other tests pin single cars, an id without a
 * design, and the mirrored pairs of BodyBuilder. The numbers hold in the car's own space, where y
 * = 0 is the ground, -z the front and -x the left.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/core/catalog.h"
#include "game/world/car_models.h"
#include "game/world/car_models_design.h"
#include "world_test_util.h"

namespace pf {
namespace {

using test::child_names;

// The cast gives null for a missing name and for a node of another type alike, so one ASSERT_NE
// covers both.
eng::Node3D* node3d(const eng::Node& root, const char* name) {
    return dynamic_cast<eng::Node3D*>(root.find_child(name));
}

// Every mesh drawn for one node: its one mesh child (code-built parts are merged).
const eng::MeshInstance3D* only_mesh(const eng::Node& n) {
    const eng::MeshInstance3D* found = nullptr;
    int meshes = 0;
    n.visit_descendants(true, [&](eng::Node* c) {
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(c)) {
            found = mi;
            ++meshes;
        }
        return true;
    });
    // No mesh and several meshes both give null. A caller that asserts non-null therefore also
    // checks that the parts were merged into exactly one mesh.
    return meshes == 1 ? found : nullptr;
}

TEST(CarModelsBuild, RallyWithoutModelFileFollowsTheContract) {
    auto car = CarModels::build("rally");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->name(), "CarModel_rally");
    // Whole vectors are compared, so an extra child, a missing wheel or a changed order fails as
    // well as a wrong name.
    EXPECT_EQ(child_names(*car),
              (std::vector<std::string>{"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}));
    // Worked out by hand from the rally's layout: half track 0.5 gives x = -0.5 and 0.5, axle
    // distance 0.55 gives z = -0.55 in front and 0.55 behind, and y equals the radius 0.27 so that
    // the tyre touches y = 0.
    const std::pair<const char*, eng::Vec3> wheels[] = {
        {"WheelFL", {-0.5f, 0.27f, -0.55f}},
        {"WheelFR", {0.5f, 0.27f, -0.55f}},
        {"WheelRL", {-0.5f, 0.27f, 0.55f}},
        {"WheelRR", {0.5f, 0.27f, 0.55f}},
    };
    for (const auto& [name, at] : wheels) {
        eng::Node3D* w = node3d(*car, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_NEAR(glm::distance(w->position(), at), 0.0f, 1e-6f) << name;
    }
}

TEST(CarModelsBuild, UnknownIdGivesTheMagentaBoxOnDefaultWheels) {
    // An id without a design still gives a complete car, with the id kept in its name, so callers
    // get something visible instead of null.
    auto car = CarModels::build("hovercraft");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->name(), "CarModel_hovercraft");
    EXPECT_FALSE(CarModels::has_design("hovercraft"));
    const eng::MeshInstance3D* body = only_mesh(*car->find_child("Body"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->mesh()->surfaces().size(), 1u);
    EXPECT_EQ(body->active_material(0)->albedo, eng::Color::hex(0xff00ff));
    // These bounds leave out node transforms, so a centre at y = 0.5 shows that the part's offset
    // is in the vertices themselves. With a height of 0.4 the box spans y = 0.3 to 0.7.
    const eng::Aabb& box = body->mesh()->bounds();
    EXPECT_NEAR(glm::distance(box.size(), eng::Vec3(0.9f, 0.4f, 1.7f)), 0.0f, 1e-5f);
    EXPECT_NEAR(box.center().y, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(node3d(*car, "WheelRR")->position(), eng::Vec3(0.5f, 0.27f, 0.55f)), 0.0f,
                1e-6f);
}

// The contract every one of the ten cars keeps, however its design looks.
class EveryCar : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCar, HasItsOwnDesignInItsCatalogueColour) {
    const std::string id = GetParam();
    EXPECT_TRUE(CarModels::has_design(id));
    auto car = CarModels::build(id);
    const eng::MeshInstance3D* body = only_mesh(*car->find_child("Body"));
    ASSERT_NE(body, nullptr) << "the body parts are merged into one mesh";
    // The ids come from CARS itself, so the loop below always finds a match and this default
    // colour is never the one compared.
    eng::Color paint;
    for (const CarInfo& c : CARS)
        if (c.id == id) paint = c.color;
    bool painted = false;
    // Holds pointers, not colours: a second surface with the same material object makes insert
    // report false, which means the merge failed to group those parts.
    std::set<const eng::Material*> materials;
    for (size_t s = 0; s < body->mesh()->surfaces().size(); ++s) {
        const eng::Material* m = body->active_material(s).get();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(materials.insert(m).second) << "one surface per material";
        EXPECT_NE(m->albedo, eng::Color::hex(0xff00ff)) << "no magenta placeholder";
        painted |= m->albedo == paint;
    }
    EXPECT_TRUE(painted);
    EXPECT_LE(materials.size(), 9u) << "a car draws in a handful of calls";
}

TEST_P(EveryCar, WheelsStandOnTheGroundOnTheirAxles) {
    const std::string id = GetParam();
    auto car = CarModels::build(id);
    EXPECT_EQ(child_names(*car),
              (std::vector<std::string>{"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}));
    WheelLayout layout = CarModels::wheel_layout(id);
    for (const WheelSpot& spot : CarModels::wheel_spots(layout)) {
        eng::Node3D* w = node3d(*car, spot.name.c_str());
        ASSERT_NE(w, nullptr) << spot.name;
        EXPECT_EQ(w->position(), spot.centre) << spot.name;
        EXPECT_FLOAT_EQ(w->position().y, spot.radius) << spot.name << ": tyre on y = 0";
        // The characters at index 5 and 6 carry the position: in "WheelFL" they are 'F' and 'L',
        // so both z and x must be negative.
        EXPECT_EQ(w->position().z < 0, spot.name[5] == 'F') << spot.name << ": front at -z";
        EXPECT_EQ(w->position().x < 0, spot.name[6] == 'L') << spot.name << ": left at -x";
        // A tyre with its tread, and a rim named as a model file names its rims.
        const auto* tire = dynamic_cast<const eng::MeshInstance3D*>(w->find_child("Tire", false));
        const auto* rim = dynamic_cast<const eng::MeshInstance3D*>(w->find_child("Rim", false));
        ASSERT_TRUE(tire && rim) << spot.name;
        ASSERT_EQ(tire->mesh()->surfaces().size(), 2u) << "tyre and tread";
        ASSERT_EQ(rim->mesh()->surfaces().size(), 1u);
        EXPECT_EQ(rim->mesh()->surfaces()[0].material_name, "Rim");
        // The tyre is the first surface: as tall as the wheel, as wide as the tyre, centred on the axle.
        eng::Aabb tyre;
        // Measured from surface 0 alone, because the bounds of the whole mesh would take in the
        // tread too. The points are relative to the axle, so a wheel of radius 0.3 should reach
        // from -0.3 to 0.3, give or take 0.018.
        for (const eng::Vec3& p : tire->mesh()->surfaces()[0].positions) tyre.expand(p);
        EXPECT_NEAR(tyre.size().x, spot.tyre_width, 1e-5f);
        EXPECT_NEAR(tyre.max.y, spot.radius, 0.06f * spot.radius);
        EXPECT_NEAR(tyre.min.y, -spot.radius, 0.06f * spot.radius);
        // The builder leaves the wheel's sizes for customisation.
        EXPECT_FLOAT_EQ(float(w->get_meta("wb_r").as_real()), spot.radius) << spot.name;
        EXPECT_FLOAT_EQ(float(w->get_meta("wb_w").as_real()), spot.tyre_width) << spot.name;
    }
    // The loop compares wheels with their spots, so an error in the spots themselves would pass
    // there. These lines check the spots against each other: 0 and 1 are the front pair, 2 and 3
    // the rear pair.
    auto spots = CarModels::wheel_spots(layout);
    EXPECT_EQ(spots[0].centre.z, spots[1].centre.z);
    EXPECT_EQ(spots[2].centre.z, spots[3].centre.z);
    EXPECT_EQ(spots[0].centre.x, -spots[1].centre.x);
    EXPECT_EQ(spots[2].centre.x, -spots[3].centre.x);
}

TEST_P(EveryCar, BodyIsToySizedAndAboveTheGround) {
    auto car = CarModels::build(GetParam());
    const eng::Aabb& b = only_mesh(*car->find_child("Body"))->mesh()->bounds();
    EXPECT_GE(b.min.y, 0.1f) << "nothing of the body drags on the table";
    // Takes the flank farthest from x = 0 instead of half the width. A body from -0.7 to 0.5 is
    // only 1.2 wide but gives 0.7 here and fails.
    EXPECT_LE(std::max(-b.min.x, b.max.x), 0.65f);
    EXPECT_LE(b.size().z, 2.15f);
    EXPECT_LE(b.max.y, 2.0f);
    // A code-built body reports its own size, so add-ons and stickers sit on its real surfaces.
    eng::Bounds3 bounds = CarModels::body_bounds(*car);
    EXPECT_NEAR(glm::distance(bounds.min, b.min), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(bounds.max, b.max), 0.0f, 1e-5f);
    const float deck = CarModels::deck_height(*car, 0.0f, bounds);
    EXPECT_GT(deck, bounds.min.y + 0.3f) << "the roof stands above the floor";
    EXPECT_LE(deck, bounds.max.y + 1e-5f);
    // Exactly one surface carries the paint's name, and it carries the car's own colour.
    const eng::MeshInstance3D* body = only_mesh(*car->find_child("Body"));
    int painted = 0;
    for (const eng::MeshSurface& s : body->mesh()->surfaces()) painted += s.material_name == "Paint";
    EXPECT_EQ(painted, 1);
}

TEST_P(EveryCar, RebuildingSharesMeshesButNotNodes) {
    auto a = CarModels::build(GetParam());
    auto b = CarModels::build(GetParam());
    // Meshes are compared by pointer, so the second build must reuse the first one's geometry. A
    // mesh must therefore not be edited in place for one car, since the other shows it too.
    EXPECT_EQ(only_mesh(*a->find_child("Body"))->mesh(), only_mesh(*b->find_child("Body"))->mesh());
    EXPECT_NE(a->find_child("Body"), b->find_child("Body"));
}

std::vector<std::string> all_ids() {
    std::vector<std::string> ids;
    // A car added to CARS gets the whole EveryCar suite through this list.
    for (const CarInfo& c : CARS) ids.emplace_back(c.id);
    return ids;
}
// The id becomes the last part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, which binds the ids in CARS as well.
INSTANTIATE_TEST_SUITE_P(CarModelsBuild, EveryCar, ::testing::ValuesIn(all_ids()),
                         [](const auto& info) { return info.param; });

TEST(CarModelsBuild, WheelLayoutsFollowEachCar) {
    struct Case {
        const char* id;
        // front_axle is a positive distance from the middle of the car, although the front wheels
        // are placed at negative z.
        float front_radius, rear_radius, half_track, front_axle;
    };
    const Case cases[] = {
        {"rally", 0.27f, 0.27f, 0.5f, 0.55f},   {"pickup", 0.33f, 0.33f, 0.5f, 0.58f},
        {"buggy", 0.3f, 0.3f, 0.56f, 0.58f},    {"van", 0.3f, 0.3f, 0.5f, 0.56f},
        {"unknown", 0.27f, 0.27f, 0.5f, 0.55f},
    };
    for (const Case& c : cases) {
        WheelLayout w = CarModels::wheel_layout(c.id);
        EXPECT_FLOAT_EQ(w.front.radius, c.front_radius) << c.id;
        EXPECT_FLOAT_EQ(w.rear.radius, c.rear_radius) << c.id;
        EXPECT_FLOAT_EQ(w.front.half_track, c.half_track) << c.id;
        EXPECT_FLOAT_EQ(w.front.z, c.front_axle) << c.id;
    }
    EXPECT_GT(CarModels::wheel_layout("monster").front.radius, 0.35f) << "huge wheels";
    WheelLayout tractor = CarModels::wheel_layout("tractor");
    EXPECT_GT(tractor.rear.radius, 1.5f * tractor.front.radius) << "big rear wheels";
}

// Children come in pairs, right part first and its left copy next, which is why the loop below
// steps by two.
TEST(CarModelsBuild, PairedPartsAreMirrorImages) {
    // A pair turned about all three axes: the -x copy must be the mirror image, not the same turn moved.
    eng::Node3D body("Body");
    BodyBuilder b(body, eng::Color::hex(0x123456));
    b.box_pair({0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, PAINT, {10, 20, 30});
    b.cyl_pair(0.1f, 0.05f, 0.3f, {0.3f, 0.2f, -0.1f}, DARK, {0, 35, 0});
    ASSERT_EQ(body.child_count(), 4);
    const eng::Mat3 mirror(eng::Vec3(-1, 0, 0), eng::Vec3(0, 1, 0), eng::Vec3(0, 0, 1));
    for (int i = 0; i < 4; i += 2) {
        const eng::Transform& right = static_cast<eng::Node3D*>(body.child(i))->transform();
        const eng::Transform& left = static_cast<eng::Node3D*>(body.child(i + 1))->transform();
        EXPECT_EQ(left.origin, mirror * right.origin);
        // Mirroring on both sides keeps the result a proper rotation; a single mirror would turn
        // the part inside out. For a turn of (10, 20, 30) degrees it amounts to (10, -20, -30):
        // the turn about x stays and the other two change sign.
        eng::Mat3 expected = mirror * right.basis * mirror;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(glm::distance(left.basis[c], expected[c]), 0.0f, 1e-5f) << i;
    }
    EXPECT_EQ(static_cast<eng::MeshInstance3D*>(body.child(0))->item().material_override->albedo,
              eng::Color::hex(0x123456))
        << "paint is the car's colour";
}

TEST(CarModelsBuild, TurntableWithoutModelFileIsThreeWoodenDiscs) {
    auto t = CarModels::build_preview_turntable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "Turntable");
    ASSERT_EQ(t->child_count(), 3);
    float heights[3];
    for (int i = 0; i < 3; ++i) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(t->child(i));
        ASSERT_NE(mi, nullptr);
        heights[i] = mi->mesh()->bounds().size().y;
    }
    EXPECT_NEAR(heights[0], 0.22f, 1e-5f);
    // Half of 0.22 is 0.11, so a disc centred on its node has its top at y = 0, the level on which
    // the wheels stand.
    EXPECT_NEAR(static_cast<eng::Node3D*>(t->child(0))->position().y, -0.11f, 1e-6f);
    EXPECT_NEAR(heights[2], 0.025f, 1e-5f);
    EXPECT_NEAR(static_cast<eng::MeshInstance3D*>(t->child(2))->mesh()->bounds().size().x, 2.2f, 0.01f);
}

}  // namespace
}  // namespace pf
