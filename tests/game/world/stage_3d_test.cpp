/*
 * Builds stages and power-ups directly and inspects the returned node trees, looking up children
 * by name or index and reading their transforms and materials. Each test makes its own objects, so
 * no state passes between them. The stage tests expect a run in which no model files are found,
 * which leaves only the code-built parts to check. ASSERT guards each pointer that is dereferenced
 * later, while EXPECT lets a test go on and report further differences.
 */
#include "game/world/stage_3d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/props.h"
#include "world_test_util.h"

namespace pf {
namespace {

TEST(Stage3D, WithoutModelsAWoodPlaneTheCabinetRowAndTheKitchenLights) {
    auto set = Stage3D::build();
    auto* inner = set->get_node_as<eng::Node3D>("Set");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->child_count(), 0) << "no model files: the scaled set stays empty";
    EXPECT_FLOAT_EQ(inner->scale().x, Stage3D::STAGE_SCALE);
    EXPECT_EQ(inner->position(), Stage3D::STAGE_OFFSET);
    auto* plane = set->get_node_as<eng::MeshInstance3D>("WoodPlane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->position(), eng::Vec3(0.0f));
    EXPECT_EQ(plane->active_material(0)->albedo.to_html(false), eng::Color::hex(0xd48b45).to_html(false));
    auto* cabinets = set->get_node_as<eng::Node3D>("Cabinets");
    ASSERT_NE(cabinets, nullptr);
    EXPECT_EQ(cabinets->position(), eng::Vec3(0, 1.5f, -16));
    int handles = 0;
    // Searching with rfind from position 0 can match only at the start, so this is a prefix test,
    // and each match adds 1. Only direct children of the stage are counted, not nodes deeper down.
    for (const auto& c : set->children()) handles += c->name().rfind("Handle", 0) == 0;
    EXPECT_EQ(handles, 9);
    for (const char* light : {"WorldEnvironment", "Sun", "Fill"})
        EXPECT_NE(set->get_node(light), nullptr) << light;
    EXPECT_EQ(set->find_child("SunBeams"), nullptr);
    EXPECT_EQ(set->find_child("SpawnPoints"), nullptr);
}

TEST(Stage3D, WithoutTheBackdropTheRoomIsLeftOut) {
    auto set = Stage3D::build(false);
    EXPECT_EQ(set->get_node("Cabinets"), nullptr);
    EXPECT_NE(set->get_node("WoodPlane"), nullptr);
    EXPECT_NE(set->get_node("Sun"), nullptr);
}

TEST(PowerupModel, TheMagnetIsAHorseshoeAndEveryOtherKindABolt) {
    struct Case {
        const char* kind;
        std::vector<std::string> parts;
    };
    // The part names are compared as whole vectors, so both their order and their number matter.
    // The made-up kind "anything" covers the fallback to the bolt.
    const Case cases[] = {{"magnet", {"Bar", "Arm", "Pole", "Arm2", "Pole2"}},
                          {"battery", {"Bolt", "Bolt2", "Bolt3"}},
                          {"anything", {"Bolt", "Bolt2", "Bolt3"}}};
    for (const Case& c : cases) {
        auto p = Props::build_powerup(c.kind);
        EXPECT_EQ(p->name(), std::string("PowerUp_") + c.kind);
        // This has to stop the test on failure, because children 0 and 2 are fetched by index
        // below.
        ASSERT_EQ(p->child_count(), 3) << c.kind;
        auto* bubble = dynamic_cast<eng::MeshInstance3D*>(p->child(0));
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->name(), "Bubble");
        EXPECT_EQ(bubble->position(), eng::Vec3(0, 0.95f, 0));
        EXPECT_NEAR(bubble->active_material(0)->albedo.a, 0.32f, 1e-5f);
        EXPECT_EQ(bubble->active_material(0)->transparency, eng::Transparency::AlphaBlend);
        auto* icon = p->get_node_as<eng::Node3D>("Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->position(), eng::Vec3(0, 0.95f, 0)) << "the bubble's centre";
        EXPECT_EQ(test::child_names(*icon), c.parts) << c.kind;
        auto* shadow = dynamic_cast<eng::MeshInstance3D*>(p->child(2));
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->position(), eng::Vec3(0, 0.02f, 0));
        EXPECT_EQ(shadow->active_material(0)->shading, eng::ShadingMode::Unshaded);
    }
}

}  // namespace
}  // namespace pf
