// Model files: found among the assets, shared between instances, glossed once, and skipped for the code-built
// body when missing, empty or damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "tests/shared/base64.h"

namespace pf {
namespace {

using test_util::base64;

// One triangle from (-0.4, 0.3, -0.9) to (0.4, 1.0, 0.9), then its three indices (padded).
std::string triangle_uri() {
    // Nine floats take 36 bytes and four indices take 8, which gives the 44 bytes that car_gltf()
    // declares as its buffer length. The index view spans only the first 6 of those 8 bytes. A
    // change here must be carried into the lengths, offsets, counts and min/max there.
    std::vector<uint8_t> b;
    // Appends a value's bytes as they lie in memory, so the type of the loop variable decides how
    // many are written: two per index through uint16_t, where a plain int would write four and
    // shift the layout.
    auto put = [&b](const auto& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        b.insert(b.end(), p, p + sizeof v);
    };
    for (float f : {-0.4f, 0.3f, -0.9f, 0.4f, 0.3f, 0.9f, 0.0f, 1.0f, 0.0f}) put(f);
    for (uint16_t i : {0, 1, 2, 0}) put(i);
    return "data:application/octet-stream;base64," + base64(b);
}

// "Body" with four surfaces, one per material, and "WheelFL" drawn in the first material again.
std::string car_gltf() {
    // The raw string is closed around triangle_uri() and opened again after it, so the geometry
    // travels inside the JSON and no second file is needed. The materials differ from each other
    // by one property at a time where it matters: 0.35 and 0.36 stand on the two sides of the
    // roughness limit, RimMetal is smooth but slightly metallic, and Lamp is smooth and not
    // metallic but glows.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "Body", "mesh": 0}, {"name": "WheelFL", "mesh": 1, "translation": [-0.5, 0.3, -0.6]}],
  "meshes": [
    {"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0},
                    {"attributes": {"POSITION": 0}, "indices": 1, "material": 1},
                    {"attributes": {"POSITION": 0}, "indices": 1, "material": 2},
                    {"attributes": {"POSITION": 0}, "indices": 1, "material": 3}]},
    {"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [
    {"name": "PaintShiny", "pbrMetallicRoughness": {"metallicFactor": 0, "roughnessFactor": 0.35}},
    {"name": "PaintRough", "pbrMetallicRoughness": {"metallicFactor": 0, "roughnessFactor": 0.36}},
    {"name": "RimMetal", "pbrMetallicRoughness": {"metallicFactor": 0.1, "roughnessFactor": 0.3}},
    {"name": "Lamp", "pbrMetallicRoughness": {"metallicFactor": 0, "roughnessFactor": 0.2},
     "emissiveFactor": [1, 1, 0]}],
  "buffers": [{"byteLength": 44, "uri": ")" +
           triangle_uri() + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [-0.4, 0.3, -0.9], "max": [0.4, 1.0, 0.9]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

// Gives each test its own asset folder and points PF_ASSET_DIR at it. A test first writes the
// model files it needs and then asks CarModels for them by id.
struct ModelFiles : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // Unique per process: loaded files are remembered for the whole run by their path.
        dir = std::filesystem::temp_directory_path() /
              ("pf_car_models_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder has to exist before write() runs, because an ofstream creates files but no
        // directories.
        std::filesystem::create_directories(dir / "models");
        setenv("PF_ASSET_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PF_ASSET_DIR");
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before a test builds from it. Binary mode keeps the bytes as given. The content may be
        // plain JSON, although the name ends in .glb.
        std::ofstream(dir / "models" / (name + ".glb"), std::ios::binary) << text;
    }
    // Returns a reference to the material itself, not a copy, so callers can compare addresses to
    // see whether two cars share it. The root must have a mesh instance named "Body", and at()
    // throws when the surface index is out of range.
    static const eng::Material& surface_material(const eng::Node& root, size_t s) {
        auto* body = dynamic_cast<const eng::MeshInstance3D*>(root.find_child("Body"));
        return *body->mesh()->surfaces().at(s).material;
    }
};

TEST_F(ModelFiles, AModelFileBecomesTheBodyAndOnlySmoothPlasticGetsTheClearCoat) {
    write("rally", car_gltf());
    auto car = CarModels::build("rally");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->name(), "CarModel_rally");
    auto* body = dynamic_cast<eng::MeshInstance3D*>(car->find_child("Body"));
    ASSERT_NE(body, nullptr) << "the file's Body, not the code-built one";
    EXPECT_EQ(body->mesh()->surfaces()[0].material_name, "PaintShiny");

    const eng::Material& shiny = surface_material(*car, 0);
    EXPECT_TRUE(shiny.clearcoat_enabled);
    EXPECT_FLOAT_EQ(shiny.clearcoat, 0.6f);
    EXPECT_FLOAT_EQ(shiny.clearcoat_roughness, 0.15f);
    // The file says 0.35, so 0.38 shows that the gloss replaces the roughness as well as adding a
    // coat.
    EXPECT_FLOAT_EQ(shiny.roughness, 0.38f);
    struct Kept {
        size_t surface;
        float roughness, metallic;
    };
    // Each row misses the gloss for another reason: 0.36 is just too rough, 0.1 is too metallic,
    // and the lamp, smooth and without metal, is left alone because it glows. All three keep the
    // values from the file.
    for (Kept k : {Kept{1, 0.36f, 0.0f}, Kept{2, 0.3f, 0.1f}, Kept{3, 0.2f, 0.0f}}) {
        const eng::Material& m = surface_material(*car, k.surface);
        EXPECT_FALSE(m.clearcoat_enabled) << k.surface;
        EXPECT_FLOAT_EQ(m.roughness, k.roughness) << k.surface;
        EXPECT_FLOAT_EQ(m.metallic, k.metallic) << k.surface;
    }
    EXPECT_TRUE(surface_material(*car, 3).emission_enabled);

    // The wheel shares the file's material; a second car shares everything and changes nothing.
    auto* wheel = dynamic_cast<eng::MeshInstance3D*>(car->find_child("WheelFL"));
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->mesh()->surfaces()[0].material.get(), &shiny);
    // The first car is still alive, so an equal material address means sharing, and different Body
    // addresses below cannot come from reused memory.
    auto again = CarModels::build("rally");
    EXPECT_EQ(&surface_material(*again, 0), &shiny);
    EXPECT_FLOAT_EQ(shiny.roughness, 0.38f);
    EXPECT_FLOAT_EQ(surface_material(*again, 1).roughness, 0.36f);
    EXPECT_NE(again->find_child("Body"), car->find_child("Body")) << "a new instance each time";
}

TEST_F(ModelFiles, AModelFileBodyIsMeasuredFromItsMesh) {
    write("van", car_gltf());
    auto car = CarModels::build("van");
    eng::Bounds3 b = CarModels::body_bounds(*car);
    // The wheel's triangle reaches x = -0.5 - 0.4 = -0.9 and z = -0.6 - 0.9 = -1.5. The box still
    // ends at -0.4 and -0.9, so wheels do not count as body.
    EXPECT_NEAR(glm::distance(b.min, eng::Vec3(-0.4f, 0.3f, -0.9f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(b.max, eng::Vec3(0.4f, 1.0f, 0.9f)), 0.0f, 1e-6f);
    // The triangle's tip (0, 1.0, 0) lies in the middle of the car at z = 0.
    EXPECT_NEAR(CarModels::deck_height(*car, 0.0f, b), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(static_cast<eng::Node3D*>(car->find_child("WheelFL"))->position(),
                              eng::Vec3(-0.5f, 0.3f, -0.6f)),
                0.0f, 1e-6f);
}

TEST_F(ModelFiles, MissingEmptyOrDamagedFilesGiveTheCodeBuiltBody) {
    write("pickup", R"({"asset": {"version": "2.0"}, "scenes": [], "nodes": []})");
    write("buggy", "glTF\x02 this is not a model");
    // Three ways to have no model: "pickup" is well-formed JSON without any nodes, "buggy" starts
    // like a binary model but holds nonsense, and "taxi" has no file at all.
    for (const char* id : {"pickup", "buggy", "taxi"}) {
        EXPECT_EQ(CarModels::load_glb(id), nullptr) << id;
        auto car = CarModels::build(id);
        ASSERT_TRUE(car) << id;
        EXPECT_EQ(car->name(), std::string("CarModel_") + id);
        EXPECT_EQ(dynamic_cast<eng::MeshInstance3D*>(car->find_child("Body")), nullptr)
            << id << ": code-built";
        // The cast above gives null for an absent "Body" too, so the child count confirms that a
        // car was really put together.
        EXPECT_EQ(car->child_count(), 5) << id;
    }
    // The path with ".." leads back to this very file, so the null comes from refusing the name
    // and not from a missing file. The plain name then loads, which proves the file itself is
    // good.
    write("outside", car_gltf());
    EXPECT_EQ(CarModels::load_glb("../models/outside"), nullptr) << "names never leave the asset folder";
    EXPECT_NE(CarModels::load_glb("outside"), nullptr);
}

TEST_F(ModelFiles, TheTurntableFileIsUsedAsItIs) {
    // The same content gets a clear coat when it is built as a car, so the untouched 0.35 below
    // shows that the turntable goes without that step.
    write("turntable", car_gltf());
    auto t = CarModels::build_preview_turntable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "Turntable");
    EXPECT_NE(dynamic_cast<eng::MeshInstance3D*>(t->find_child("Body")), nullptr);
    EXPECT_FALSE(surface_material(*t, 0).clearcoat_enabled) << "no gloss on the turntable";
    EXPECT_FLOAT_EQ(surface_material(*t, 0).roughness, 0.35f);
}

}  // namespace
}  // namespace pf
