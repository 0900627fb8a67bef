/*
 * Checks the building blocks of code-built cars: materials are looked up by their values, and
 * boxes of equal size share a mesh. Sharing is tested by comparing pointers, so equal looks alone
 * are not enough.
 */
#include <gtest/gtest.h>

#include "engine/scene/node3d.h"
#include "game/world/car_models.h"

namespace pf {
namespace {

TEST(CarModelsMaterials, OneMaterialPerDistinctValues) {
    eng::Color red = eng::Color::hex(0xe63b2e);
    EXPECT_EQ(CarModels::mat(red, 0.45f), CarModels::mat(red, 0.45f));
    // The key is the colour as eight hex digits, alpha last, followed by the three numbers in
    // short form. Opaque red therefore ends in ff.
    EXPECT_EQ(CarModels::mat_key(red, 0.45f, 0.0f, 0.0f), "e63b2eff_0.45_0_0");
    eng::Color see_through = red;
    see_through.a = 0.5f;
    EXPECT_NE(CarModels::mat(red), CarModels::mat(see_through)) << "alpha is part of the key";
    EXPECT_NE(CarModels::mat(red, 0.6f), CarModels::mat(red, 0.6f, 0.0f, 0.4f));

    auto lamp = CarModels::mat(eng::Color::hex(0xfff1c4), 0.3f, 1.2f);
    EXPECT_TRUE(lamp->emission_enabled);
    EXPECT_FLOAT_EQ(lamp->emission_energy, 1.2f);
    EXPECT_FLOAT_EQ(lamp->roughness, 0.3f);
    EXPECT_FALSE(CarModels::mat(red)->emission_enabled);
}

TEST(CarModelsShapes, BoxAndCylinderArePlacedTurnedAndShareMeshes) {
    eng::Node3D root("Root");
    auto m = CarModels::mat(eng::Color(1, 1, 1));
    auto* a = CarModels::box(&root, {1, 2, 3}, {0, 1, 0}, m, {0, 90, 0}, "Lid");
    auto* b = CarModels::box(&root, {1, 2, 3}, {5, 0, 0}, m);
    EXPECT_EQ(a->name(), "Lid");
    EXPECT_EQ(a->parent(), &root);
    EXPECT_EQ(a->mesh(), b->mesh()) << "boxes of one size share one mesh";
    // The material sits on the instance and not in the mesh, so boxes that share a mesh can still
    // differ in colour.
    EXPECT_EQ(a->item().material_override, m);
    // Turned 90 degrees about y: local +z points along +x.
    eng::Vec3 z = a->transform().basis * eng::Vec3(0, 0, 1);
    EXPECT_NEAR(z.x, 1.0f, 1e-5f);
    EXPECT_NEAR(a->position().y, 1.0f, 1e-6f);

    auto* cone = CarModels::cyl(&root, 0.0f, 0.5f, 1.0f, {0, 0, 0}, m);
    ASSERT_TRUE(cone->mesh());
    const eng::Aabb& bb = cone->mesh()->bounds();
    EXPECT_NEAR(bb.size().y, 1.0f, 1e-5f);
    // Across the flats a ten-sided shape of diameter 1 measures cos(18°), about 0.951, which is
    // within the 0.06 allowed.
    EXPECT_NEAR(bb.size().x, 1.0f, 0.06f);  // ten sides: narrower across the flats
}

}  // namespace
}  // namespace pf
