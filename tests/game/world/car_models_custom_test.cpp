// Dressing a body: catalogues and locks, paint and finish on "Paint" surfaces, rims on "Rim" surfaces,
// wheel designs and sizes with the lift the body follows, the accessory rule, add-ons and stickers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/core/catalog.h"
#include "game/world/car_models.h"

namespace pf {
namespace {

using V = eng::Vec3;

// Each test names only the keys it is about. The empty record stands for the stock look, and the
// wheel tests use it to undo a design.
CarCustom record(eng::Dictionary d) {
    return CarCustom{std::move(d)};
}

// Takes a string_view so that literals and the std::string names of WheelSpot both fit; null means
// missing or not a Node3D.
eng::Node3D* node3d(const eng::Node& root, std::string_view name) {
    return dynamic_cast<eng::Node3D*>(root.find_child(name));
}

// A body as a model file gives it: "Body" with a "Paint" and a "Glass" surface, an "Accessory", a
// "Details" child that is not a wheel, and four mesh wheels of radius 0.3 and width 0.2 whose rims are
// "Rim" surfaces.
struct ModelCar {
    eng::Node3D root{"CarModel_test"};
    // The car keeps its own references to these materials, so a test can tell by pointer whether a
    // surface still has the original or a copy, and can read the original afterwards.
    eng::MaterialRef paint = material(eng::Color::hex(0x336699), 1.0f);
    eng::MaterialRef glass = material(eng::Color(1, 1, 1, 1), 1.0f);
    // Roughness 0.25 is the value the rim test expects to find again after recolouring.
    eng::MaterialRef rim = material(eng::Color(1, 1, 1, 1), 0.25f);
    static eng::MaterialRef material(const eng::Color& c, float roughness) {
        auto m = std::make_shared<eng::Material>();
        m->albedo = c;
        m->roughness = roughness;
        return m;
    }
    ModelCar() {
        eng::MeshData box = eng::box_mesh({0.9f, 0.5f, 1.7f});
        std::vector<eng::MeshSurface> s = eng::surfaces_from(box);
        // The second surface repeats the same box, so the mesh has two surfaces to tell apart by
        // name and material while its bounds stay those of one box.
        s.push_back(s[0]);
        // The longer name matters: code-built bodies use plain "Paint", so matching on the exact
        // word would leave this car unpainted and fail the paint test.
        s[0].material_name = "Paint_Body";
        s[0].material = paint;
        s[1].material_name = "Glass";
        s[1].material = glass;
        auto* body = root.add<eng::MeshInstance3D>("Body", std::make_shared<eng::Mesh>(s));
        // With a height of 0.5 the body spans y = 0.3 to 0.8. The roof box and collision tests
        // rely on these two heights.
        body->set_position({0, 0.55f, 0});
        root.add<eng::Node3D>("Accessory");
        std::vector<eng::MeshSurface> w = eng::surfaces_from(eng::cylinder_mesh(0.3f, 0.3f, 0.2f, 12));
        for (eng::Vec3& p : w[0].positions) p = V(p.y, p.x, p.z);  // axle along x: 0.2 wide, 0.6 high
        // Copied after the axes were swapped, so tyre and rim both lie with the axle along x.
        w.push_back(w[0]);
        // The tyre gets no material at all, which is why the rim test expects null for surface 0
        // of a dressed wheel.
        w[0].material_name = "Tyre";
        w[1].material_name = "Rim_Steel";
        w[1].material = rim;
        // All four wheels share this mesh. Dressing has to work on the instances, since a change
        // to the mesh itself would show on every wheel.
        auto wheel_mesh = std::make_shared<eng::Mesh>(w);
        for (const auto& [name, at] :
             std::initializer_list<std::pair<const char*, V>>{{"WheelFL", {-0.5f, 0.3f, -0.6f}},
                                                              {"WheelFR", {0.5f, 0.3f, -0.6f}},
                                                              {"WheelRL", {-0.5f, 0.3f, 0.6f}},
                                                              {"WheelRR", {0.5f, 0.3f, 0.6f}}})
            root.add<eng::MeshInstance3D>(name, wheel_mesh)->set_position(at);
    }
    eng::MeshInstance3D* mesh(const char* name) const {
        return dynamic_cast<eng::MeshInstance3D*>(root.find_child(name));
    }
};

TEST(CarCustomCatalogues, PaintsFinishesAndNamesAsTheGarageShowsThem) {
    ASSERT_EQ(CarModels::PAINTS.size(), 11u);
    EXPECT_EQ(CarModels::PAINTS[0].name, "ROOD");
    EXPECT_EQ(CarModels::PAINTS[10].name, "ZWART");
    EXPECT_EQ(CarModels::PAINTS[5].color, eng::Color::hex(0x2ee6f0));
    EXPECT_EQ(int(CarModels::PAINTS.size()), PAINT_COUNT) << "the lobby's slot paints index this list";
    ASSERT_NE(CarModels::finish("gold"), nullptr);
    EXPECT_EQ(CarModels::finish("chrome")->name, "CHROOM");
    // An unknown id gives null instead of some default finish; the paint test has the matching
    // case, where "mud" leaves the chosen paint showing.
    EXPECT_EQ(CarModels::finish("mud"), nullptr);
    // Both lists must agree: a finish on offer that is_finish_id refuses could be shown but not
    // accepted as an id.
    for (const FinishChoice& f : CarModels::FINISHES) EXPECT_TRUE(is_finish_id(std::string(f.id)));
    EXPECT_EQ(CarModels::RIM_NAMES[4], "NEON");
    // The XL test builds on this factor: a wheel of radius 0.3 grows to 0.42, which lifts the car
    // by 0.12.
    EXPECT_EQ(CarModels::WHEEL_SIZES[3], 1.4f);
    EXPECT_EQ(CarModels::STICKER_NAMES.size(), 6u);
    EXPECT_EQ(CarModels::SPOILER_NAMES[4], "RAKET");
    std::vector<eng::Color> colours = CarModels::paint_colors();
    ASSERT_EQ(colours.size(), 11u);
    EXPECT_EQ(colours[3], CarModels::PAINTS[3].color);
}

TEST(CarCustomCatalogues, RewardsLockTheTopChoiceAndNothingBelowIt) {
    struct Case {
        const char* key;
        int value;
        const char* reward;
    };
    // Rims, stickers and spoilers are tried at the locked number and at the one just below it, so
    // a lock that reaches one step too far fails.
    const Case numbered[] = {
        {"rims", 4, "rims_neon"},
        {"rims", 3, ""},
        {"sticker", 5, "sticker_crown"},
        {"sticker", 4, ""},
        {"spoiler", 4, "spoiler_rocket"},
        {"spoiler", 3, ""},
        {"wheel_type", 4, ""},
        {"wheel_size", 3, ""},
    };
    for (const Case& c : numbered)
        EXPECT_EQ(CarModels::reward_for(c.key, c.value), c.reward) << c.key << ":" << c.value;
    // Finishes are chosen by id and not by number, so this call passes a string as the value.
    EXPECT_EQ(CarModels::reward_for("finish", "gold"), "paint_gold");
    EXPECT_EQ(CarModels::reward_for("finish", "chrome"), "paint_chrome");
    EXPECT_EQ(CarModels::reward_for("finish", "mud"), "");
}

TEST(CarCustomPaint, FinishAndPaintGoOnEveryPaintSurfaceAsCopies) {
    struct Case {
        const char* what;
        eng::Dictionary values;
        eng::Color colour;
        float metal, rough;
    };
    // A known finish wins over the paint: green with chrome gives the chrome colour. With an
    // unknown finish the paint shows, and metallic 0 and roughness 1 are what the model's own
    // material had.
    const Case cases[] = {
        {"finish alone", {{"finish", "gold"}}, eng::Color::hex(0xe9b526), 0.9f, 0.22f},
        {"finish over paint",
         {{"paint", eng::Color::hex(0x00ff00)}, {"finish", "chrome"}},
         eng::Color::hex(0xe4e9ef),
         1.0f,
         0.1f},
        {"unknown finish",
         {{"paint", eng::Color::hex(0x00ff00)}, {"finish", "mud"}},
         eng::Color::hex(0x00ff00),
         0.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        // A new car for each case, so that no copy made for one look is still on the body for the
        // next.
        ModelCar car;
        CarModels::apply_custom(car.root, record(c.values));
        eng::MeshInstance3D* body = car.mesh("Body");
        eng::MaterialRef m = body->active_material(0);
        EXPECT_EQ(m->albedo, c.colour) << c.what;
        EXPECT_FLOAT_EQ(m->metallic, c.metal) << c.what;
        EXPECT_FLOAT_EQ(m->roughness, c.rough) << c.what;
        // car.paint is the material the mesh came with. Writing the new colour into it would
        // recolour every other body that uses the same material.
        EXPECT_EQ(car.paint->albedo, eng::Color::hex(0x336699)) << c.what << ": the model's material is kept";
        EXPECT_EQ(body->active_material(1), car.glass) << c.what << ": glass is no paint";
    }
    // Two bodies of one car in one look share one copy.
    auto a = CarModels::build("rally", record({{"finish", "gold"}}));
    auto b = CarModels::build("rally", record({{"finish", "gold"}}));
    auto paint_of = [](const eng::Node3D& car) {
        // On a dressed code-built car the merged mesh sits in a "Parts" node below "Body", so the
        // lookup takes two steps.
        auto* parts = dynamic_cast<eng::MeshInstance3D*>(car.find_child("Body")->find_child("Parts"));
        for (size_t i = 0; i < parts->mesh()->surfaces().size(); ++i)
            if (parts->mesh()->surfaces()[i].material_name == "Paint") return parts->active_material(i);
        return eng::MaterialRef();
    };
    // Needed before the comparison: two cars without a paint surface would both give null and
    // count as equal.
    ASSERT_NE(paint_of(*a), nullptr);
    EXPECT_EQ(paint_of(*a), paint_of(*b)) << "one copy per look";
}

TEST(CarCustomPaint, RimsRecolourRimSurfacesAndNeonGlows) {
    struct Case {
        int rims;
        bool recoloured;
    };
    // The values go past both ends of the list: 7 is treated as the last rim, 4, while -2 counts
    // as no choice, just like 0.
    for (Case c : {Case{7, true}, Case{2, true}, Case{0, false}, Case{-2, false}}) {
        ModelCar car;
        CarModels::apply_custom(car.root, record({{"rims", c.rims}}));
        eng::MaterialRef m = car.mesh("WheelFL")->active_material(1);
        if (!c.recoloured) {
            // Equal pointers mean that the original material is still in place and not merely a
            // copy that looks the same.
            EXPECT_EQ(m, car.rim) << c.rims;
            continue;
        }
        const int idx = std::min(c.rims, 4);
        EXPECT_EQ(m->albedo, CarModels::RIM_COLORS[idx]) << c.rims;
        EXPECT_FLOAT_EQ(m->metallic, CarModels::RIM_METAL[idx]) << c.rims;
        EXPECT_FLOAT_EQ(m->roughness, 0.25f) << c.rims << ": the model's roughness";
        EXPECT_EQ(m->emission_enabled, idx == 4) << c.rims;
        EXPECT_EQ(car.mesh("WheelFL")->active_material(0), nullptr) << "the tyre keeps its look";
    }
}

TEST(CarCustomWheels, XlOnAWheelOfRadiusPointThreeAndBackToNormal) {
    ModelCar car;
    // Size 3 is the factor 1.4. The radius grows from 0.3 to 0.42, so the axle has to rise by 0.12
    // to keep the tyre on the ground, and the body rises with it.
    CarModels::apply_wheels(car.root, record({{"wheel_size", 3}}));
    eng::Node3D* fl = node3d(car.root, "WheelFL");
    eng::Node3D* rr = node3d(car.root, "WheelRR");
    EXPECT_NEAR(glm::distance(fl->scale(), V(1.4f)), 0.0f, 1e-6f);
    // Inner distance: the tyre's inner face, 0.1 from the wheel's centre; outward by 0.4 of it.
    EXPECT_NEAR(glm::distance(fl->position(), V(-0.5f - 0.04f, 0.3f + 0.12f, -0.6f)), 0.0f, 1e-5f);
    // The inner face stays where it was: before, 0.5 - 0.1 = 0.4; after, the half width is 0.14
    // and 0.54 - 0.14 is 0.4 again. The wheel grows outward only and does not cut into the body.
    EXPECT_NEAR(glm::distance(rr->position(), V(0.5f + 0.04f, 0.3f + 0.12f, 0.6f)), 0.0f, 1e-5f);
    EXPECT_NEAR(node3d(car.root, "Body")->position().y, 0.55f + 0.12f, 1e-5f);
    EXPECT_NEAR(node3d(car.root, "Accessory")->position().y, 0.12f, 1e-5f) << "every other child rises";
    EXPECT_NEAR(car.root.get_meta("wheel_lift").as_real(), 0.12, 1e-5);
    // Size 1 is the factor 1.0. This call must work from the stock pose and not from the XL one,
    // otherwise the wheels would stay at y = 0.42 and x = 0.54.
    CarModels::apply_wheels(car.root, record({{"wheel_size", 1}}));
    EXPECT_NEAR(glm::distance(fl->scale(), V(1.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(fl->position(), V(-0.5f, 0.3f, -0.6f)), 0.0f, 1e-6f);
    EXPECT_NEAR(node3d(car.root, "Body")->position().y, 0.55f, 1e-5f);
    EXPECT_EQ(car.root.get_meta("wheel_lift").as_real(), 0.0);
}

TEST(CarCustomWheels, SmallWheelsLowerTheCarAndNeverMoveInward) {
    ModelCar car;
    CarModels::apply_wheels(car.root, record({{"wheel_size", 0}}));
    // The factor for size 0 is 0.85, so the radius loses 0.15 * 0.3 = 0.045 and the axle comes
    // down to 0.255. The outward rule would give -0.015 here and pull the wheel in to 0.485, but x
    // must stay at 0.5.
    const float drop = 0.15f * 0.3f;
    EXPECT_NEAR(glm::distance(node3d(car.root, "WheelFL")->position(), V(-0.5f, 0.3f - drop, -0.6f)), 0.0f,
                1e-5f);
    EXPECT_NEAR(node3d(car.root, "Body")->position().y, 0.55f - drop, 1e-5f);
    EXPECT_NEAR(car.root.get_meta("wheel_lift").as_real(), -drop, 1e-5);
}

TEST(CarCustomWheels, ADesignReplacesTheStockWheelAndGoesAgainForNone) {
    ModelCar car;
    // Holding this reference lets the last check compare by pointer, after the node itself has had
    // no mesh for a while.
    eng::MeshRef stock = car.mesh("WheelRL")->mesh();
    CarModels::apply_wheels(car.root, record({{"wheel_type", 2}, {"wheel_size", 2}}));
    eng::MeshInstance3D* rl = car.mesh("WheelRL");
    EXPECT_EQ(rl->mesh(), nullptr) << "the model's wheel steps aside";
    ASSERT_NE(rl->find_child("CustomWheel", false), nullptr);
    CarModels::apply_wheels(car.root, record({{"wheel_type", 4}, {"wheel_size", 2}}));
    int custom = 0;
    // Counted instead of looked up, because find_child would succeed just as well with two custom
    // wheels on the node.
    for (const auto& c : rl->children()) custom += c->name() == "CustomWheel";
    EXPECT_EQ(custom, 1) << "an earlier custom wheel is replaced";
    EXPECT_NE(rl->find_child("Dish"), nullptr) << "the monster design's dish";
    CarModels::apply_wheels(car.root, record({}));
    EXPECT_EQ(rl->mesh(), stock);
    EXPECT_EQ(rl->find_child("CustomWheel", false), nullptr);
}

TEST(CarCustomWheels, CodeBuiltWheelsGetDesignsOfTheirOwnSize) {
    for (const CarInfo& info : CARS) {
        const std::string id(info.id);
        // A code-built wheel has its stock look in child nodes, so a design hides "Tire" instead
        // of taking a mesh off the wheel node as it does for a model file.
        auto car = CarModels::build(id, record({{"wheel_type", 2}}));
        for (const WheelSpot& spot : CarModels::wheel_spots(CarModels::wheel_layout(id))) {
            eng::Node3D* w = node3d(*car, spot.name);
            auto* cw = w->find_child("CustomWheel", false);
            ASSERT_NE(cw, nullptr) << id << " " << spot.name;
            EXPECT_FALSE(node3d(*w, "Tire")->visible) << id << ": no stock tread pokes through";
            // The new tyre reaches as far down as the stock one, so it stands on the ground.
            const auto* parts = dynamic_cast<eng::MeshInstance3D*>(cw->find_child("Parts"));
            ASSERT_NE(parts, nullptr);
            // Measured from the axle: with the axle at 0.3 and a lowest point of -0.3 the sum is
            // 0. The wheel's scale can be left out because this record sets no wheel_size.
            const float low = parts->mesh()->bounds().min.y;
            EXPECT_NEAR(w->position().y + low, 0.0f, 0.12f * spot.radius) << id << " " << spot.name;
        }
        // Built after the dressed car on purpose: builds share meshes, but hiding the tyre on one
        // car must not reach the next.
        auto plain = CarModels::build(id);
        EXPECT_TRUE(node3d(*node3d(*plain, "WheelFL"), "Tire")->visible);
    }
}

TEST(CarCustomWheels, TheSameRecordTwiceChangesNothingMore) {
    ModelCar car;
    const CarCustom rec = record({{"wheel_type", 1}, {"wheel_size", 3}, {"rims", 4}});
    CarModels::apply_wheels(car.root, rec);
    std::vector<eng::Transform> once;
    // Stored by child index, so the comparison below needs apply_wheels to keep the root's
    // children in the same number and order.
    for (const auto& c : car.root.children()) once.push_back(static_cast<eng::Node3D*>(c.get())->transform());
    const double lift = car.root.get_meta("wheel_lift").as_real();
    // A lift added to a car that is already lifted would turn 0.12 into 0.24. The exact
    // comparisons also catch a small drift from one call to the next.
    CarModels::apply_wheels(car.root, rec);
    for (int i = 0; i < car.root.child_count(); ++i)
        EXPECT_EQ(static_cast<eng::Node3D*>(car.root.child(i))->transform().origin, once[i].origin)
            << car.root.child(i)->name();
    EXPECT_EQ(car.root.get_meta("wheel_lift").as_real(), lift);
    // A body built twice from one record comes out the same.
    const CarCustom full = record({{"paint", eng::Color::hex(0x123456)},
                                   {"wheel_type", 3},
                                   {"wheel_size", 2},
                                   {"sticker", 2},
                                   {"spoiler", 4},
                                   {"rims", 1}});
    // The record sets paint, wheels, sticker, spoiler and rims together, so the order of the added
    // nodes is compared too and not just their places.
    auto a = CarModels::build("van", full);
    auto b = CarModels::build("van", full);
    ASSERT_EQ(a->child_count(), b->child_count());
    for (int i = 0; i < a->child_count(); ++i) {
        EXPECT_EQ(a->child(i)->name(), b->child(i)->name());
        EXPECT_EQ(static_cast<eng::Node3D*>(a->child(i))->transform().origin,
                  static_cast<eng::Node3D*>(b->child(i))->transform().origin);
    }
}

TEST(CarCustomAddOns, AccessoryShowsOnlyForTheStandardChoice) {
    struct Case {
        int spoiler;
        bool accessory;
        const char* added;
    };
    // Only 0 keeps the accessory. Choice 1 removes it and puts nothing in its place, and the
    // out-of-range 9 does the same instead of falling back to the last add-on.
    const Case cases[] = {{0, true, nullptr},          {1, false, nullptr},
                          {2, false, "CustomSpoiler"}, {3, false, "CustomRoofBox"},
                          {4, false, "CustomRocket"},  {9, false, nullptr}};
    for (const Case& c : cases) {
        ModelCar car;
        CarModels::apply_custom(car.root, record({{"spoiler", c.spoiler}}));
        EXPECT_EQ(node3d(car.root, "Accessory")->visible, c.accessory) << c.spoiler;
        // All three names are looked up for each choice, so an add-on that appears beside the
        // right one fails too. The null test on c.added must come first, since a string cannot be
        // compared with a null pointer.
        for (const char* name : {"CustomSpoiler", "CustomRoofBox", "CustomRocket"})
            EXPECT_EQ(car.root.find_child(name, false) != nullptr, c.added && std::string(name) == c.added)
                << c.spoiler << " " << name;
    }
    ModelCar rocket;
    CarModels::apply_custom(rocket.root, record({{"spoiler", 4}, {"paint", eng::Color::hex(0x00ff00)}}));
    auto* band = dynamic_cast<eng::MeshInstance3D*>(rocket.root.find_child("RocketBand"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->active_material(0)->albedo, eng::Color::hex(0x00ff00)) << "in the body colour";
}

TEST(CarCustomAddOns, AddOnsStandOnTheMeasuredBody) {
    // The model body's top is at 0.55 + 0.25 = 0.8.
    ModelCar box;
    CarModels::apply_custom(box.root, record({{"spoiler", 3}}));
    const auto* parts =
        dynamic_cast<eng::MeshInstance3D*>(box.root.find_child("CustomRoofBox")->find_child("Parts"));
    EXPECT_NEAR(parts->mesh()->bounds().min.y, 0.8f, 1e-4f) << "the rails sit on the roof";
    // Over a lower stretch of the body the rails reach down to it: a box over the rally's cabin and bonnet.
    auto rally = CarModels::build("rally", record({{"spoiler", 3}}));
    const eng::Bounds3 rb = CarModels::body_bounds(*rally);
    const auto* rails =
        dynamic_cast<eng::MeshInstance3D*>(rally->find_child("CustomRoofBox")->find_child("Parts"));
    // Repeats the placement of one rail: 0.38 of the width to the side, centred at 55 percent of
    // the length and 27.5 percent long each way, so it covers 27.5 to 82.5 percent. If the roof
    // box's proportions change, these numbers must follow.
    const float x = 0.38f * rb.size().x, zc = rb.min.z + 0.55f * rb.size().z, half = 0.275f * rb.size().z;
    EXPECT_NEAR(rails->mesh()->bounds().min.y,
                CarModels::top_under(*rally, x - 0.025f, x + 0.025f, zc - half, zc + half, rb), 1e-4f);
    for (const CarInfo& info : CARS) {
        auto car = CarModels::build(std::string(info.id), record({{"spoiler", 4}}));
        const eng::Bounds3 b = CarModels::body_bounds(*car);
        const auto* rocket =
            dynamic_cast<eng::MeshInstance3D*>(car->find_child("CustomRocket")->find_child("Parts"));
        // The mounts reach down to the roof under them: never above the body's top, never into its floor.
        EXPECT_LE(rocket->mesh()->bounds().min.y, b.max.y + 1e-4f) << info.id;
        // For a body from y = 0.2 with a height of 0.9 this limit would be 0.47, so a mount that
        // misses the roof and runs down to the floor is caught.
        EXPECT_GT(rocket->mesh()->bounds().min.y, b.min.y + 0.3f * b.size().y) << info.id;
    }
}

// Quads of the stickers: the vertices of each surface of the merged flank mesh.
eng::Aabb quad_bounds(const eng::MeshSurface& s, bool left) {
    // A surface can hold the quads of both flanks, and bounds over both would span the width of
    // the car. Points at exactly x = 0 count as right.
    eng::Aabb a;
    for (const eng::Vec3& p : s.positions)
        if ((p.x < 0) == left) a.expand(p);
    return a;
}

TEST(CarCustomStickers, FlamesOnTheDefaultBoundsMirroredOnTheRight) {
    // A body without meshes is placed by the default bounds (-0.45, 0.2, -0.85) size (0.9, 0.9, 1.7).
    eng::Node3D root("CarModel_bare");
    root.add<eng::Node3D>("Body");
    CarModels::apply_custom(root, record({{"sticker", 3}}));
    auto* stickers =
        dynamic_cast<eng::MeshInstance3D*>(root.find_child("CustomStickers")->find_child("Parts"));
    ASSERT_NE(stickers, nullptr);
    const auto& surfaces = stickers->mesh()->surfaces();
    ASSERT_EQ(surfaces.size(), 2u) << "the flames and their mirror image";
    for (size_t i = 0; i < 2; ++i) {
        const bool left = i == 0;
        eng::Aabb q = quad_bounds(surfaces[i], left);
        EXPECT_NEAR(q.size().y, 0.45f, 1e-5f);
        EXPECT_NEAR(q.size().z, 0.675f, 1e-5f);
        EXPECT_NEAR(q.size().x, 0.0f, 1e-5f);
        // Stickers sit at 36 percent of the body's height: 0.2 + 0.324 = 0.524 on the default
        // bounds.
        EXPECT_NEAR(q.center().y, 0.2f + 0.36f * 0.9f, 1e-5f);
        // The picture stands 0.012 off the flank, at 0.462. In the same plane as the panel the two
        // would flicker through each other.
        EXPECT_NEAR(q.center().x, (left ? -1.0f : 1.0f) * (0.45f + 0.012f), 1e-5f);
        EXPECT_NEAR(q.center().z, 0.0f, 1e-5f);
        // Facing outward.
        EXPECT_NEAR(surfaces[i].normals[0].x, left ? -1.0f : 1.0f, 1e-5f);
    }
    EXPECT_EQ(surfaces[0].material, CarModels::sticker_material(3, false));
    EXPECT_EQ(surfaces[1].material, CarModels::sticker_material(3, true));
    // A negative scale runs the picture backwards. Without it the flames would point to the front
    // on one side of the car and to the rear on the other, because the two flanks are seen from
    // opposite directions.
    EXPECT_EQ(surfaces[1].material->uv_scale.x, -1.0f);
    EXPECT_FALSE(stickers->item().cast_shadows);

    eng::Node3D plain("CarModel_bare");
    plain.add<eng::Node3D>("Body");
    CarModels::apply_custom(plain, record({{"sticker", 1}}));
    auto* one = dynamic_cast<eng::MeshInstance3D*>(plain.find_child("CustomStickers")->find_child("Parts"));
    ASSERT_EQ(one->mesh()->surfaces().size(), 1u) << "one picture, one draw";
    eng::Aabb q = quad_bounds(one->mesh()->surfaces()[0], true);
    // The smaller limit counts: 0.62 * 0.9 = 0.558 against 0.36 * 1.7 = 0.612, so here the body's
    // height decides and not its length.
    EXPECT_NEAR(q.size().y, std::min(0.62f * 0.9f, 0.36f * 1.7f), 1e-5f);
    for (int none : {0, -3}) {
        eng::Node3D bare("CarModel_bare");
        CarModels::apply_custom(bare, record({{"sticker", none}}));
        EXPECT_EQ(bare.find_child("CustomStickers"), nullptr) << none;
    }
}

TEST(CarCustomStickers, StickersSitOnEachCodeBuiltFlank) {
    for (const CarInfo& info : CARS) {
        auto car = CarModels::build(std::string(info.id), record({{"sticker", 2}}));
        const eng::Bounds3 b = CarModels::body_bounds(*car);
        auto* stickers =
            dynamic_cast<eng::MeshInstance3D*>(car->find_child("CustomStickers")->find_child("Parts"));
        eng::Aabb q = quad_bounds(stickers->mesh()->surfaces()[0], false);
        const float y = b.min.y + 0.36f * b.size().y;
        // The flank is measured at the sticker's own height. Placed by the widest point of the
        // body, the picture would hang in the air wherever the side tapers.
        EXPECT_NEAR(q.center().x, CarModels::body_side(*car, y, b.center().z, b) + 0.012f, 1e-5f) << info.id;
        // 0.0121 is the gap of 0.012 plus 0.0001 for rounding.
        EXPECT_LE(q.center().x, b.max.x + 0.0121f) << info.id << ": never beyond the body";
        EXPECT_GT(q.center().x, 0.2f) << info.id << ": on the flank";
    }
}

TEST(CarCustomStickers, EveryStickerHasAPictureMadeInCode) {
    for (int n = 1; n <= 5; ++n) {
        eng::Image img = CarModels::sticker_image(n);
        ASSERT_FALSE(img.empty()) << n;
        EXPECT_EQ(img.width(), n == 3 ? 192 : 128) << n;
        EXPECT_EQ(img.get_pixel(0, 0).a, 0.0f) << n << ": a transparent ground";
        // Samples a third of the way across at mid height, which is column 42 of 128 or column 64
        // of 192, so each drawing has to cover that spot.
        EXPECT_GT(img.get_pixel(img.width() / 3, img.height() / 2).a, 0.9f) << n << ": something drawn";
    }
    // 0 and 6 lie just outside the pictures 1 to 5 and give an empty image.
    EXPECT_TRUE(CarModels::sticker_image(0).empty());
    EXPECT_TRUE(CarModels::sticker_image(6).empty());
}

TEST(CarCustomBuild, CodeBuiltBodiesTakeThePaintAndRimColours) {
    for (const CarInfo& info : CARS) {
        auto car = CarModels::build(std::string(info.id),
                                    record({{"paint", eng::Color::hex(0x7b4fd6)}, {"rims", 2}}));
        bool painted = false;
        car->visit_descendants(true, [&](eng::Node* n) {
            auto* mi = dynamic_cast<eng::MeshInstance3D*>(n);
            if (!mi || !mi->mesh()) return true;
            for (size_t s = 0; s < mi->mesh()->surfaces().size(); ++s) {
                const std::string& name = mi->mesh()->surfaces()[s].material_name;
                if (name == "Paint") {
                    EXPECT_EQ(mi->active_material(s)->albedo, eng::Color::hex(0x7b4fd6)) << info.id;
                    // Without this flag a car that has no "Paint" surface at all would pass, since
                    // the checks inside the loop would simply never run.
                    painted = true;
                }
                if (name == "Rim") {
                    EXPECT_EQ(mi->active_material(s)->albedo, CarModels::RIM_COLORS[2]) << info.id;
                }
                if (name != "Paint" && name != "Rim") {
                    // Shows that the paint did not spill onto other parts. It works only as long
                    // as no design uses this same colour for one of them.
                    EXPECT_NE(mi->active_material(s)->albedo, eng::Color::hex(0x7b4fd6))
                        << info.id << " " << name;
                }
            }
            return true;
        });
        EXPECT_TRUE(painted) << info.id;
    }
}

// The renderer draws one call per shown surface: dressing a car must not multiply them.
int drawn_surfaces(const eng::Node& root) {
    int n = 0;
    root.visit_descendants(true, [&](eng::Node* c) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(c);
        if (!mi || !mi->mesh()) return true;
        // Visibility is a flag on each node, so the walk goes up to the root: a mesh that is
        // itself visible is still not drawn when a node above it is hidden.
        for (const eng::Node* p = mi; p; p = p->parent())
            if (auto* p3 = dynamic_cast<const eng::Node3D*>(p); p3 && !p3->visible) return true;
        n += int(mi->mesh()->surfaces().size());
        return true;
    });
    return n;
}

TEST(CarCustomBuild, ADressedCarDrawsInACallOrThreeMoreNotOnePerPart) {
    for (const CarInfo& info : CARS) {
        const std::string id(info.id);
        // The count is taken from the undressed car, so the limits below follow when a design
        // gains or loses a material.
        const int stock = drawn_surfaces(*CarModels::build(id));
        for (int type = 1; type <= 4; ++type) {
            auto car =
                CarModels::build(id, record({{"wheel_type", type}, {"paint", eng::Color::hex(0xe53a2c)}}));
            // A stock wheel has three surfaces, tyre, tread and rim, which makes twelve per car. A
            // design has to hide those and manage with no more, and the paint must replace a
            // material without adding a surface.
            EXPECT_LE(drawn_surfaces(*car), stock)
                << id << " wheels " << type << ": no more than the stock wheels";
        }
        EXPECT_EQ(drawn_surfaces(*CarModels::build(id, record({{"spoiler", 2}}))), stock + 1) << id;
        EXPECT_EQ(drawn_surfaces(*CarModels::build(id, record({{"spoiler", 3}}))), stock + 1) << id;
        EXPECT_EQ(drawn_surfaces(*CarModels::build(id, record({{"spoiler", 4}}))), stock + 3)
            << id << ": the rocket, its flame and its band";
        // One more surface serves both flanks, since they share a picture. The flames, sticker 3,
        // need two because of their mirrored material.
        EXPECT_EQ(drawn_surfaces(*CarModels::build(id, record({{"sticker", 4}}))), stock + 1) << id;
    }
}

// What a code-built car wears never changes how it handles: its collision box is fitted to the default
// bounds whatever its add-ons and wheels, while a model file's body is measured.
TEST(CarCustomBuild, DressingACodeBuiltCarLeavesItsCollisionBoundsAlone) {
    for (const CarInfo& info : CARS) {
        const std::string id(info.id);
        for (const eng::Dictionary& d :
             {eng::Dictionary{}, eng::Dictionary{{"spoiler", 2}},
              eng::Dictionary{{"spoiler", 4}, {"wheel_size", 3}, {"wheel_type", 2}}}) {
            auto car = CarModels::build(id, record(d));
            // Compared exactly, because the fixed default is expected here and not a measurement
            // that happens to come close.
            EXPECT_EQ(CarModels::collision_bounds(*car), CarModels::default_bounds()) << id;
        }
    }
    ModelCar model;
    // The body node's height counts: 0.55 - 0.25 gives a lower edge of 0.3. The wheels reach down
    // to y = 0 and are left out, otherwise the box would start there.
    const eng::Bounds3 measured = CarModels::collision_bounds(model.root);
    EXPECT_NEAR(measured.size().y, 0.5f, 1e-5f) << "the model file's body box";
    EXPECT_NEAR(measured.min.y, 0.3f, 1e-5f);
}

TEST(CarCustomBuild, AnIdOutsideTheCarListNeverNamesAFile) {
    EXPECT_FALSE(is_car_id("../../secret"));
    EXPECT_TRUE(is_car_id("taxi"));
    auto car = CarModels::build("../models/rally", record({{"spoiler", 2}}));
    ASSERT_TRUE(car);
    // rfind from position 0 tests only how the name begins, so the test leaves open what becomes
    // of the dots and slashes in the id.
    EXPECT_EQ(car->name().rfind("CarModel_", 0), 0u);
    auto* parts = dynamic_cast<eng::MeshInstance3D*>(car->find_child("Body")->find_child("Parts"));
    EXPECT_EQ(parts->active_material(0)->albedo, eng::Color::hex(0xff00ff)) << "the unknown car's box";
    EXPECT_NE(car->find_child("CustomSpoiler"), nullptr);
}

}  // namespace
}  // namespace pf
