/*
 * Checks that text and binary glTF files load into the same ModelData, that damage costs the model
 * or just the bad part, that side files come from the model's own folder, and that ModelCache
 * shares loaded models. gltf_json builds the document around the bytes of triangle_buffer and the
 * picture of png_uri, and expect_car_model holds the checks for both file kinds. The numbers in
 * these helpers belong together, so a change to one needs the matching change in the others. The
 * fixture gives each of its tests a folder and removes it afterwards.
 */
#include "engine/mesh/gltf_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/image/image_io.h"
#include "engine/mesh/model_cache.h"
#include "tests/shared/base64.h"

namespace eng {
namespace {

using test_util::base64;

// Appends the bytes of v as they lie in memory. glTF data is little-endian, so this needs a
// little-endian machine, and T must be a plain value without pointers.
template <class T>
void put(std::vector<uint8_t>& buf, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    buf.insert(buf.end(), p, p + sizeof v);
}

// One triangle (three positions, then three ushort indices padded to 4 bytes): 36 + 8 bytes.
std::vector<uint8_t> triangle_buffer() {
    std::vector<uint8_t> b;
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) put(b, f);
    // The fourth value is padding: 4 x 2 = 8 bytes are stored, while the buffer view covers just
    // the first 6.
    for (uint16_t i : {0, 1, 2, 0}) put(b, i);
    return b;
}

// A car-like tree: "Car" at (0, 1, 0) holding "Body" (the triangle, material "PaintRed") and "WheelFL"
// at (-0.5, 0, -0.55) scaled by 2, holding the triangle again with the textured "RimGrey" material.
std::string gltf_json(const std::string& buffer_uri, size_t buffer_len, const std::string& image_uri,
                      const std::string& index_accessor_extra = "") {
    // The text is cut open at four places for the arguments. index_accessor_extra lands behind the
    // last member of the index accessor, so it must be empty or start with a comma. The second
    // buffer view starts at 36, behind the 9 floats of 4 bytes each. The sampler entry is what
    // makes the texture nearest and not repeating in expect_car_model.
    return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [
    {"name": "Car", "translation": [0, 1, 0], "children": [1, 2]},
    {"name": "Body", "mesh": 0},
    {"name": "WheelFL", "translation": [-0.5, 0, -0.55], "scale": [2, 2, 2], "mesh": 1}
  ],
  "meshes": [
    {"name": "body", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]},
    {"name": "wheel", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 1}]}
  ],
  "materials": [
    {"name": "PaintRed", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1], "metallicFactor": 0.2,
     "roughnessFactor": 0.35}, "emissiveFactor": [0, 0.5, 0]},
    {"name": "RimGrey", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}, "doubleSided": true}
  ],
  "textures": [{"source": 0, "sampler": 0}],
  "samplers": [{"magFilter": 9728, "wrapS": 33071}],
  "images": [{"uri": ")" +
           image_uri + R"("}],
  "buffers": [{"byteLength": )" +
           std::to_string(buffer_len) + R"(, "uri": ")" + buffer_uri + R"("}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 6}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR")" +
           index_accessor_extra + R"(}
  ]
})";
}

// Two pixels, blue then white, so a check of pixel 0 also shows that the row was not reversed. As
// a data URI the picture needs no side file.
std::string png_uri() {
    Image img(2, 1);
    img.set_pixel(0, 0, Color(0, 0, 1, 1));
    img.set_pixel(1, 0, Color(1, 1, 1, 1));
    return "data:image/png;base64," + base64(encode_png(img));
}

class GltfFiles : public ::testing::Test {
  protected:
    // Process id and test name make the folder unique, so tests running in parallel do not delete
    // each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pf_gltf_test_" + std::to_string(::getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Overwrites a file of the same name. A folder within name must exist already, as none is
    // created here.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // Binary mode keeps the bytes as given, which a .glb needs. The temporary stream closes at
        // the end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string embedded() {
        const auto buf = triangle_buffer();
        return gltf_json("data:application/octet-stream;base64," + base64(buf), buf.size(), png_uri());
    }
};

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// this helper, not the test that called it.
void expect_car_model(const ModelData& m) {
    ASSERT_EQ(m.nodes.size(), 3u);
    ASSERT_EQ(m.roots, std::vector<int>{0});
    // Looked up by name, so the checks below do not depend on the order of the nodes, apart from
    // the root at 0.
    const int car = m.find_node("Car"), body = m.find_node("Body"), wheel = m.find_node("WheelFL");
    ASSERT_GE(car, 0);
    ASSERT_GE(body, 0);
    ASSERT_GE(wheel, 0);
    EXPECT_EQ(m.nodes[body].parent, car);
    EXPECT_EQ(m.nodes[wheel].parent, car);
    EXPECT_EQ(m.nodes[car].children, (std::vector<int>{body, wheel}));
    EXPECT_EQ(m.find_node("Missing"), -1);

    // The wheel's own transform has no height; the y of 1 comes from its parent Car and shows that
    // the parents are applied.
    const Vec3 wheel_at = m.global_transform(wheel).xform(Vec3(1, 0, 0));
    EXPECT_NEAR(wheel_at.x, 1.5f, 1e-5f);  // -0.5 + 2 x 1
    EXPECT_NEAR(wheel_at.y, 1.0f, 1e-5f);
    EXPECT_NEAR(wheel_at.z, -0.55f, 1e-5f);

    ASSERT_EQ(m.meshes.size(), 2u);
    const SurfaceData& s = m.meshes[0].surfaces.at(0);
    EXPECT_EQ(s.indices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(s.normals.size(), 3u);  // the file has none: made from the triangle, facing +z
    EXPECT_NEAR(s.normals[0].z, 1.0f, 1e-5f);
    EXPECT_EQ(s.material_name, "PaintRed");
    EXPECT_EQ(m.meshes[1].surfaces.at(0).material_name, "RimGrey");

    ASSERT_EQ(m.materials.size(), 2u);
    const ModelMaterial& paint = m.materials[0];
    EXPECT_EQ(paint.base_color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(paint.metallic, 0.2f);
    EXPECT_FLOAT_EQ(paint.roughness, 0.35f);
    EXPECT_TRUE(paint.has_emission());
    EXPECT_FLOAT_EQ(paint.emission.g, 0.5f);
    const ModelMaterial& rim = m.materials[1];
    EXPECT_TRUE(rim.double_sided);
    ASSERT_GE(rim.base_color_texture, 0);
    // The path runs from material to texture to image by index; -1 would mean no texture, hence
    // the check above.
    const ModelTexture& tex = m.textures[rim.base_color_texture];
    EXPECT_TRUE(tex.nearest);
    EXPECT_FALSE(tex.repeat);
    const Image& img = m.images.at(tex.image);
    EXPECT_EQ(img.width(), 2);
    EXPECT_EQ(img.get_pixel(0, 0), Color(0, 0, 1, 1));

    // Body (0..1 at height 1) and the doubled wheel (-0.5..1.5 at z -0.55).
    const Bounds3 b = m.bounds();
    EXPECT_NEAR(b.min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 1.5f, 1e-5f);
    // The doubled triangle reaches 1 + 2 x 1 = 3, above the top of Body at 2.
    EXPECT_NEAR(b.max.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.min.z, -0.55f, 1e-5f);
}

TEST_F(GltfFiles, TextFileWithEmbeddedBufferKeepsNamesTreeAndMaterials) {
    std::string error;
    auto model = load_gltf(write("car.gltf", embedded()), &error);
    ASSERT_TRUE(model) << error;
    expect_car_model(*model);
}

TEST_F(GltfFiles, BinaryFileReadsTheSame) {
    const auto buf = triangle_buffer();
    std::string json = gltf_json("", buf.size(), png_uri());
    // In a .glb the first buffer has no uri and takes its bytes from the binary chunk. The member
    // is cut out before the padding, which brings the JSON to a multiple of 4 bytes as the format
    // demands.
    json.replace(json.find(R"(, "uri": "")"), std::strlen(R"(, "uri": "")"), "");
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> glb;
    put(glb, uint32_t{0x46546C67});
    put(glb, uint32_t{2});
    // Total length: 12 bytes of file header, then two chunks with 8 bytes of header each. The
    // buffer's 44 bytes are a multiple of 4 already and need no padding.
    put(glb, uint32_t(12 + 8 + json.size() + 8 + buf.size()));
    put(glb, uint32_t(json.size()));
    put(glb, uint32_t{0x4E4F534A});
    glb.insert(glb.end(), json.begin(), json.end());
    put(glb, uint32_t(buf.size()));
    put(glb, uint32_t{0x004E4942});
    glb.insert(glb.end(), buf.begin(), buf.end());
    std::string error;
    auto model = load_gltf(write("car.glb", std::string(glb.begin(), glb.end())), &error);
    ASSERT_TRUE(model) << error;
    expect_car_model(*model);
}

TEST_F(GltfFiles, DamagedFilesGiveNothingOrSkipTheBadPart) {
    const auto buf = triangle_buffer();
    const std::string data = "data:application/octet-stream;base64," + base64(buf);
    struct Case {
        std::string name;
        std::string text;
        bool loads;
    };
    std::string no_scene = embedded();
    // The scene stays in the document but lists no nodes, so the JSON is valid and there is still
    // nothing to show.
    no_scene.replace(no_scene.find(R"("scenes": [{"nodes": [0]}])"),
                     std::strlen(R"("scenes": [{"nodes": [0]}])"), R"("scenes": [{"nodes": []}])");
    const Case cases[] = {
        {"not json", "{ this is not", false},
        {"empty", "", false},
        {"no scene content", no_scene, false},
        // An accessor reaching past its view: the surface is dropped, the model still loads.
        // A picture that is no picture: the model loads, the texture stays empty.
        {"broken picture", gltf_json(data, buf.size(), "data:image/png;base64,iVBORw0KGgoAAAAN"), true},
        {"accessor too long", gltf_json(data, buf.size(), png_uri(), R"(, "byteOffset": 4)"), true},
    };
    // In the last case the 3 indices of 2 bytes start at 4 and end at 10, past the 6 bytes of
    // their view. Both meshes use that accessor.
    for (const Case& c : cases) {
        std::string error;
        auto model = load_gltf(write("bad.gltf", c.text), &error);
        EXPECT_EQ(model != nullptr, c.loads) << c.name << ": " << error;
        if (model && c.name == "broken picture") {
            // The broken picture keeps its place as an empty image, so the indices that textures
            // hold still fit.
            EXPECT_TRUE(model->images.at(0).empty());
            EXPECT_EQ(model->meshes[0].surfaces.size(), 1u);
        } else if (model) {
            // Only the surface goes; the mesh and the node tree keep their places.
            EXPECT_TRUE(model->meshes[0].surfaces.empty()) << c.name;
            EXPECT_EQ(model->find_node("WheelFL"), 2);
        }
    }
    EXPECT_FALSE(load_gltf((dir / "missing.glb").string()));
}

TEST(GltfMemory, BinaryWhoseBufferClaimsNoBytesFailsCleanly) {
    // The glTF reader throws on this one instead of reporting an error.
    std::string json = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{}], )"
                       R"("buffers": [{"byteLength": 0}]})";
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> glb;
    put(glb, uint32_t{0x46546C67});
    put(glb, uint32_t{2});
    // The binary chunk holds 8 bytes although the JSON declares a buffer of 0.
    put(glb, uint32_t(12 + 8 + json.size() + 8 + 8));
    put(glb, uint32_t(json.size()));
    put(glb, uint32_t{0x4E4F534A});
    glb.insert(glb.end(), json.begin(), json.end());
    put(glb, uint32_t{8});
    put(glb, uint32_t{0x004E4942});
    glb.resize(glb.size() + 8, 0);
    std::string error;
    EXPECT_FALSE(load_gltf_from_memory(glb, {}, &error));
    // The exception must end inside the loader and come out as a null result with a message.
    EXPECT_FALSE(error.empty());
}

TEST_F(GltfFiles, SideFilesAreReadOnlyFromTheModelsOwnFolder) {
    const auto buf = triangle_buffer();
    const std::string bin(buf.begin(), buf.end());
    // Has to come before the writes, since write() creates no folders.
    std::filesystem::create_directories(dir / "model");
    write("model/tri.bin", bin);
    // The same good bytes as inside the folder, so a refusal can only be due to where the file
    // lies.
    write("outside.bin", bin);
    struct Case {
        const char* name;
        std::string uri;
        bool loads;
    } cases[] = {
        {"beside the model", "tri.bin", true},
        {"in the folder above", "../outside.bin", false},
        {"by absolute path", (dir / "outside.bin").string(), false},
        {"through the folder and back", "../model/tri.bin", true},
    };
    // The resolved place decides, not the spelling: ../model/tri.bin contains dots but ends up in
    // the model's folder and loads.
    for (const Case& c : cases) {
        std::string error;
        auto model = load_gltf(write("model/car.gltf", gltf_json(c.uri, buf.size(), png_uri())), &error);
        EXPECT_EQ(model != nullptr, c.loads) << c.name << ": " << error;
    }
    // From memory without a folder no side file is read, not even one in the working folder.
    const auto cwd = std::filesystem::current_path();
    // tri.bin lies here, so a loader that opened the bare name against the working folder would
    // succeed and fail the test.
    std::filesystem::current_path(dir / "model");
    const std::string text = gltf_json("tri.bin", buf.size(), png_uri());
    auto model = load_gltf_from_memory(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // Restored before the check and before TearDown deletes the folder the process is standing in.
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(model);
}

TEST_F(GltfFiles, CacheKeepsOneSharedCopyPerFile) {
    const std::string path = write("car.gltf", embedded());
    ModelCache cache;
    auto a = cache.get(path);
    auto b = cache.get(path);
    ASSERT_TRUE(a);
    // The same address, not merely equal content.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FALSE(cache.get((dir / "none.glb").string()));
    EXPECT_TRUE(cache.contains((dir / "none.glb").string()));  // the miss is remembered
    cache.forget(path);
    auto c = cache.get(path);
    // a still holds the first copy, so its address cannot have been reused and the comparison
    // proves a new load.
    EXPECT_NE(c.get(), a.get());
    EXPECT_EQ(a->nodes.size(), 3u);  // an old copy stays usable
}

}  // namespace
}  // namespace eng
