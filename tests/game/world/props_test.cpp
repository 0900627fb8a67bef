/*
 * Builds whole tables through Props::build_table and compares the resulting node trees, collision
 * bodies, lights and materials with expected values. Most tests only inspect the returned tree;
 * those that cast rays first move it into a SceneTree and step physics once. Texture tests hand
 * the builder a counting renderer instead of a real one, which shows when a picture is uploaded
 * and which renderer an id belongs to. The later tests call the smaller builders directly, along
 * with the mesh merger that folds many pieces into a few surfaces. Pictures made by PropTextures
 * outlive a single table, so upload counts depend on the order of builds within a test.
 */
#include "game/world/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/physics/collision_object_3d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/decal_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "game/world/props_merge.h"
#include "game/world/props_textures.h"
#include "world_test_util.h"

namespace pf {
namespace {

using test::child_names;
using test::NINE;

// Every name at every depth, parents before children.
void all_names(const eng::Node& n, std::vector<std::string>& out) {
    // Adding the name before descending makes the list depend on sibling order as well as on the
    // names, so two trees compare equal only if both match.
    out.push_back(n.name());
    for (const auto& c : n.children()) all_names(*c, out);
}

// Counts n itself as well as its descendants. The dynamic_cast also matches classes derived from
// T, so counting CollisionObject3D picks up static bodies too.
template <class T>
int count_below(const eng::Node& n) {
    int count = dynamic_cast<const T*>(&n) ? 1 : 0;
    for (const auto& c : n.children()) count += count_below<T>(*c);
    return count;
}

eng::Color rgb(uint32_t hex) {
    return eng::Color::hex(hex);
}

// Alpha is not compared. The tolerance of 1e-4 is far below one 8-bit step (1/255, about 0.0039);
// it only absorbs float rounding, and a neighbouring hex value should still fail.
void expect_color(const eng::Color& got, uint32_t hex, const std::string& what) {
    eng::Color want = rgb(hex);
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

// A one-triangle model file, enough to stand in for a table or room model.
void write_triangle_glb(const std::filesystem::path& path) {
    // The layout has to match the binary data stored with it: three positions of three 4-byte
    // floats fill bytes 0 to 35, three 2-byte indices fill bytes 36 to 41, and two bytes of
    // padding bring the buffer to 44. Changing a count here means changing the offsets and lengths
    // as well.
    const std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"Slab","mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"buffers":[{"byteLength":44}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    test::write_triangle_glb(path, json);
}

// A renderer that only keeps textures, so uploads can be counted without a GL context.
class TextureOnlyRenderer : public eng::Renderer {
  public:
    // Invalid pixels yield id 0 and are not counted, so 0 can stand for "no texture" in the tests.
    // Valid ones get rising ids that are not handed out again, even after a destroy.
    eng::TextureId create_texture(const eng::TexturePixels& p, const eng::TextureOptions& o) override {
        if (!p.valid()) return 0;
        ++created;
        sizes[next_id] = {p.width, p.height};
        options[next_id] = o;
        return next_id++;
    }
    void update_texture(eng::TextureId, int, int, const eng::TexturePixels&) override {}
    void destroy_texture(eng::TextureId id) override { sizes.erase(id); }
    // An id this renderer did not create, or has destroyed, gives a default size instead of an
    // error. The tests use this to detect an id that came from another renderer.
    eng::FrameSize texture_size(eng::TextureId id) const override {
        auto it = sizes.find(id);
        return it == sizes.end() ? eng::FrameSize{} : it->second;
    }
    void begin_frame(eng::FrameSize) override {}
    void render_world(eng::RenderWorld&) override {}
    void draw_canvas(const std::vector<eng::CanvasBatch>&) override {}
    void end_frame() override {}
    int draw_calls_last_frame() const override { return 0; }

    int created = 0;
    // Tests raise this before building so that the ids of two renderers fall in separate ranges
    // and a stale id cannot match by chance. It must not start at 0, which means failure.
    eng::TextureId next_id = 1;
    std::map<eng::TextureId, eng::FrameSize> sizes;
    std::map<eng::TextureId, eng::TextureOptions> options;
};

// ---------------------------------------------------------------- the tree

TEST(PropsTree, ChildrenComeInTheirOrderOnEveryKindOfTable) {
    // The sunbeam picture is not part of this game's files; without it only pool and workbench have a decal.
    ASSERT_FALSE(eng::Assets::exists("textures/sunbeams.png"));
    // The expected order has three parts: the lights, then whatever a table puts in between, then
    // the parts shared by all the cases. Only the middle part varies in the case list, apart from
    // the pool's extra bodies.
    const std::vector<std::string> lit = {"WorldEnvironment", "Sun", "Fill"};
    const std::vector<std::string> rest = {"TableVisual", "Tabletop", "Room", "Obstacles", "SpawnPoints"};
    auto join = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = lit;
        all.insert(all.end(), extra.begin(), extra.end());
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    struct Case {
        std::string id;
        std::vector<std::string> between;  // after the lights, before the top
    };
    const Case cases[] = {
        {"kitchen", {}},
        {"desk", {}},
        {"pool", {"SunBeams"}},
        {"picnic", {}},
        {"workbench", {"WorkLamp", "SunBeams"}},
        {"birthday", {}},
        {"christmas", {"FireGlow"}},
        {"bathroom", {}},
        {"carousel", {}},
        {"moon", {}},
    };
    // The last case, moon, has no tuning of its own in the lighting table further down, so it
    // checks that an unfamiliar id still gets the common children in the common order.
    for (const Case& c : cases) {
        auto table = Props::build_table(c.id);
        EXPECT_EQ(table->name(), "Table_" + c.id);
        std::vector<std::string> want = join(c.between);
        if (c.id == "pool") {
            // The pool top adds its rails and pockets right after the cloth.
            auto at = std::find(want.begin(), want.end(), "Tabletop") + 1;
            // Inserting at the same spot while counting down leaves the names in rising order, and
            // the kind inserted last ends up first: Cushion0 to Cushion5, then Pocket0 to Pocket5,
            // then Room. The iterator is taken from insert each time because a growing vector
            // invalidates the old one.
            for (const char* kind : {"Pocket", "Cushion"})
                for (int i = 5; i >= 0; --i) at = want.insert(at, kind + std::to_string(i));
        }
        EXPECT_EQ(child_names(*table), want) << c.id;
        EXPECT_FALSE(table->is_inside_tree()) << "the caller adds the table to its scene";
    }
}

TEST(PropsTree, AnyTextIsATableId) {
    // Ids arrive from the network too: a path-like id builds a complete table from code and finds no
    // model outside the asset folder.
    for (std::string id : {"", "../../etc/passwd", "KITCHEN", "pool "}) {
        // The cases cover an empty id, a path, wrong letter case and a trailing space. None of
        // them may return null or leave out a part, since ids are matched as exact text and
        // anything else has to fall through to a default.
        auto table = Props::build_table(id);
        ASSERT_TRUE(table) << id;
        EXPECT_NE(table->find_child("TableVisual", false), nullptr) << id;
        EXPECT_NE(table->find_child("Tabletop", false), nullptr) << id;
        EXPECT_NE(table->find_child("Obstacles", false), nullptr) << id;
        EXPECT_EQ(table->find_child("SpawnPoints", false)->child_count(), 4) << id;
        EXPECT_EQ(table->find_child("Model"), nullptr) << id;
    }
}

TEST(PropsTree, BuildingTwiceGivesIndependentTreesWithTheSameNames) {
    for (const std::string& id : NINE) {
        auto a = Props::build_table(id);
        auto b = Props::build_table(id);
        std::vector<std::string> na, nb;
        all_names(*a, na);
        all_names(*b, nb);
        // The vectors are compared element by element, so a body that changes its place between
        // two builds fails here even when the set of names stays the same.
        EXPECT_EQ(na, nb) << id << ": LAN clients resolve bodies by these names";
        EXPECT_NE(a->find_child("Tabletop"), b->find_child("Tabletop"));
        // Destroying the first tree before reading the second would expose nodes shared between
        // them.
        a.reset();
        // The second tree stays whole once the first is gone.
        EXPECT_EQ(b->find_child("SpawnPoints")->child_count(), 4);
    }
}

TEST(PropsTree, EveryTableHasItsCodeBuiltTopAndRoomAndNothingInTheRoomCollides) {
    for (const std::string& id : NINE) {
        auto table = Props::build_table(id);
        eng::Node* visual = table->find_child("TableVisual", false);
        ASSERT_NE(visual, nullptr) << id;
        auto* top = dynamic_cast<eng::MeshInstance3D*>(visual->find_child("Top"));
        ASSERT_NE(top, nullptr) << id;
        // The rounded slab fills the same 22 x 13 as the collision box, its upper face on y = 0.
        const eng::Aabb& bb = top->mesh()->bounds();
        // The bounds are those of a 22 x 0.5 x 13 slab centred on x and z, running from -11 to 11,
        // from -0.5 to 0 and from -6.5 to 6.5.
        if (id != "pool") {  // the pool table's felt and rails reach past the cloth
            EXPECT_NEAR(glm::length(bb.min - eng::Vec3(-11, -0.5f, -6.5f)), 0.0f, 1e-4f) << id;
            EXPECT_NEAR(glm::length(bb.max - eng::Vec3(11, 0, 6.5f)), 0.0f, 1e-4f) << id;
        }
        eng::Node* room = table->find_child("Room", false);
        ASSERT_NE(room, nullptr) << id;
        auto* floor = dynamic_cast<eng::MeshInstance3D*>(room->find_child("Floor"));
        ASSERT_NE(floor, nullptr) << id;
        EXPECT_FLOAT_EQ(floor->position().y, Props::FLOOR_Y) << id;
        EXPECT_FALSE(floor->item().cast_shadows) << id << ": the far floor must not widen the shadow map";
        EXPECT_EQ(count_below<eng::CollisionObject3D>(*room), 0) << id;
        EXPECT_EQ(count_below<eng::CollisionObject3D>(*visual), 0) << id << ": the visual never collides";
        // The number of furnishing bodies differs from table to table, so they are subtracted and
        // the rest can be compared with a fixed number. For the pool that is 1 slab + 6 rails + 6
        // pockets = 13.
        EXPECT_EQ(count_below<eng::CollisionObject3D>(*table) -
                      count_below<eng::CollisionObject3D>(*table->find_child("Obstacles", false)),
                  id == "pool" ? 13 : 1)
            << id
            << ": besides the furnishings only the slab (on the pool table also six rails and six pockets)";
    }
}

TEST(PropsTree, RoomIsAHandfulOfMeshes) {
    // The software renderer pays for every draw: the decoration is merged, not dozens of nodes.
    for (const std::string& id : {std::string("kitchen"), std::string("desk")}) {
        auto table = Props::build_table(id);
        EXPECT_LE(count_below<eng::MeshInstance3D>(*table->find_child("Room")), 2) << id;
        EXPECT_LE(count_below<eng::MeshInstance3D>(*table->find_child("TableVisual")), 2) << id;
        auto* furniture = dynamic_cast<eng::MeshInstance3D*>(table->find_child("Furniture"));
        ASSERT_NE(furniture, nullptr);
        // Counting nodes alone is not enough: a single merged mesh with dozens of materials would
        // pass that check and still be split into dozens of surfaces.
        EXPECT_LE(furniture->mesh()->surfaces().size(), 6u) << id;
    }
}

TEST(PropsTree, KitchenFloorHasItsOwnChecker) {
    // The table is destroyed when the lambda returns, so the material that comes back has to
    // outlive the floor node it was taken from.
    auto floor_of = [](const std::string& id) {
        auto table = Props::build_table(id);
        auto* floor = dynamic_cast<eng::MeshInstance3D*>(table->find_child("Floor"));
        return floor->item().material_override;
    };
    struct Case {
        std::string id;
        float tiles;
    };
    // The scale is how often the checker repeats across the floor: 36 for the kitchen, 45 for the
    // other two. Nearest filtering matters because the picture is only two pixels wide, and
    // smoothing would blur its squares into each other.
    for (const Case& c : {Case{"kitchen", 36.0f}, Case{"christmas", 45.0f}, Case{"moon", 45.0f}}) {
        auto m = floor_of(c.id);
        ASSERT_TRUE(m) << c.id;
        EXPECT_FLOAT_EQ(m->uv_scale.x, c.tiles) << c.id;
        EXPECT_EQ(m->filter, eng::TextureFilter::Nearest) << c.id;
    }
}

TEST(PropsTree, DeskTintChangesOnlyTheDesksTop) {
    auto top_of = [](const eng::Node3D& t) {
        return dynamic_cast<eng::MeshInstance3D*>(t.find_child("Top"))->item().material_override;
    };
    auto desk = Props::build_table("desk");
    auto kitchen = Props::build_table("kitchen");
    auto kitchen2 = Props::build_table("kitchen");
    // This compares the material objects, not their colours. If tops shared one wood material,
    // tinting it for the desk would change the other tables' tops as well.
    EXPECT_NE(top_of(*kitchen), top_of(*kitchen2)) << "each top gets a fresh wood material";
    EXPECT_FLOAT_EQ(top_of(*kitchen)->albedo.b, top_of(*kitchen2)->albedo.b);
    // A lower blue value is enough to show the tint, without tying the test to an exact colour.
    EXPECT_LT(top_of(*desk)->albedo.b, top_of(*kitchen)->albedo.b);
    EXPECT_TRUE(top_of(*desk)->triplanar);
}

// ---------------------------------------------------------------- the collision slab

TEST(PropsTabletop, SlabIsTheFullRectangleWithItsTopFaceAtZero) {
    for (const std::string& id : NINE) {
        auto table = Props::build_table(id);
        auto* body = dynamic_cast<eng::StaticBody3D*>(table->find_child("Tabletop", false));
        ASSERT_NE(body, nullptr) << id;
        EXPECT_TRUE(body->is_in_group("tabletop")) << id;
        EXPECT_FLOAT_EQ(body->friction(), 1.0f) << id;
        EXPECT_EQ(body->position(), eng::Vec3(0.0f)) << id;
        EXPECT_EQ(body->shape_count(), id == "pool" ? 11 : 1)
            << id << ": the pool cloth is boxes around its holes";
    }
}

TEST(PropsTabletop, RaysMeetTheTopAtSquareCornersAndMissBesideIt) {
    struct Case {
        const char* what;
        float scale, x, z;
        bool hit;
    };
    // The edges lie at 11 along x and 6.5 along z, and each probe sits just inside or outside one.
    // At scale 1.5 they move to 16.5 and 9.75, so (16.4, 9.7) still hits while x = 16.6 misses.
    const Case cases[] = {
        {"centre", 1.0f, 0.0f, 0.0f, true},
        {"square corner the visual rounds off", 1.0f, 10.95f, 6.45f, true},
        {"just past the long end", 1.0f, 11.05f, 0.0f, false},
        {"just past the front edge", 1.0f, 0.0f, 6.55f, false},
        {"scaled table reaches further", 1.5f, 16.4f, 9.7f, true},
        {"scaled table ends", 1.5f, 16.6f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps an earlier table, possibly at another scale, out of the
        // way of the next ray.
        eng::SceneTree tree;
        auto built = Props::build_table("kitchen");
        built->set_scale(eng::Vec3(c.scale));
        tree.root()->add_child(std::move(built));
        tree.step_physics_only(1);
        eng::RayHit hit = tree.ext<eng::PhysicsWorld>().ray_cast({{c.x, 5, c.z}, {c.x, -5, c.z}, {}});
        EXPECT_EQ(bool(hit), c.hit) << c.what;
        // The collider may only be read after a hit, so the cases that expect a miss stop at the
        // comparison above.
        if (hit) {
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << c.what;
            EXPECT_EQ(hit.collider->name(), "Tabletop") << c.what;
        }
    }
    // The slab is half a metre thick: a ray from below stops at its underside.
    eng::SceneTree tree;
    tree.root()->add_child(Props::build_table("desk"));
    tree.step_physics_only(1);
    eng::RayHit under = tree.ext<eng::PhysicsWorld>().ray_cast({{2, -3, 2}, {2, 3, 2}, {}});
    ASSERT_TRUE(under);
    EXPECT_NEAR(under.point.y, -0.5f, 1e-3f);
}

TEST(PropsTabletop, AModelReplacesOnlyTheVisualsAndNeverCollides) {
    // The file names are formed from the table id, so the id modeltest picks up
    // table_modeltest.glb and room_modeltest.glb. This id is used nowhere else in these tests,
    // which keeps the other tables on their code-built visuals.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pf_props_models";
    write_triangle_glb(dir / "models" / "table_modeltest.glb");
    write_triangle_glb(dir / "models" / "room_modeltest.glb");
    ASSERT_EQ(setenv("PF_ASSET_DIR", dir.c_str(), 1), 0);
    auto table = Props::build_table("modeltest");
    // The override is in place only while the table is being built, and the folder is deleted
    // before anything is checked. The finished table must therefore not need its model files any
    // more.
    unsetenv("PF_ASSET_DIR");
    std::filesystem::remove_all(dir);

    ASSERT_NE(table->find_child("Model", false), nullptr)
        << "the table model stands where the code-built top would";
    EXPECT_EQ(table->find_child("TableVisual"), nullptr);
    EXPECT_EQ(child_names(*table->find_child("Room", false)), std::vector<std::string>{"Model"})
        << "a room model replaces the whole code-built room";
    auto* body = dynamic_cast<eng::StaticBody3D*>(table->find_child("Tabletop", false));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->shape_count(), 1);
    EXPECT_EQ(count_below<eng::CollisionObject3D>(*table->find_child("Model", false)), 0);
    EXPECT_EQ(count_below<eng::CollisionObject3D>(*table) -
                  count_below<eng::CollisionObject3D>(*table->find_child("Obstacles", false)),
              1);

    eng::SceneTree tree;
    tree.root()->add_child(std::move(table));
    tree.step_physics_only(1);
    // The model's triangle lies between 0 and 1 on x, so a hit near the corner at (11, 6.5) can
    // only come from the code-built slab.
    eng::RayHit hit = tree.ext<eng::PhysicsWorld>().ray_cast({{10.9f, 5, 6.4f}, {10.9f, -5, 6.4f}, {}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "the same slab with or without the model";
}

// ---------------------------------------------------------------- spawn points

TEST(PropsSpawns, FourMarkersFacingTheCentre) {
    struct Case {
        const char* name;
        eng::Vec3 pos, facing;
    };
    // Facing is the flat direction from the marker to the origin. Spawn0 at (-7, 3.6) looks along
    // (7, -3.6), whose length is about 7.87, giving (0.889, -0.457). The height of 0.5 is left
    // out, which keeps the marker upright.
    const Case cases[] = {
        {"Spawn0", {-7, 0.5f, 3.6f}, {0.889f, 0, -0.457f}},
        {"Spawn1", {7, 0.5f, -3.6f}, {-0.889f, 0, 0.457f}},
        {"Spawn2", {-7, 0.5f, -3.6f}, {0.889f, 0, 0.457f}},
        {"Spawn3", {7, 0.5f, 3.6f}, {-0.889f, 0, -0.457f}},
    };
    auto table = Props::build_table("carousel");
    eng::Node* points = table->find_child("SpawnPoints", false);
    ASSERT_EQ(points->child_count(), 4);
    // Markers are fetched by index and then compared by name, so their order under SpawnPoints is
    // part of what is checked.
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        auto* m = dynamic_cast<eng::Node3D*>(points->child(i));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), c.name);
        EXPECT_NEAR(glm::length(m->position() - c.pos), 0.0f, 1e-5f) << c.name;
        // A node looks along its local -z axis, so the third basis column is negated. The looser
        // tolerance below makes up for the expected values being rounded to three decimals.
        eng::Vec3 f = -m->basis()[2];
        EXPECT_NEAR(glm::length(f - c.facing), 0.0f, 2e-3f) << c.name;
        EXPECT_NEAR(m->basis()[1].y, 1.0f, 1e-5f) << c.name << ": upright";
    }
}

TEST(PropsSpawns, MarkersFollowTheTableScale) {
    auto table = Props::build_table("kitchen");
    table->set_scale(eng::Vec3(1.25f));
    auto* m = dynamic_cast<eng::Node3D*>(table->find_child("Spawn0"));
    // The local position (-7, 3.6) times 1.25 gives (-8.75, 4.5). The table is not in a scene tree
    // here, so the global position has to work through the parent links alone.
    EXPECT_NEAR(m->global_position().x, -8.75f, 1e-4f);
    EXPECT_NEAR(m->global_position().z, 4.5f, 1e-4f);
}

// ---------------------------------------------------------------- lighting

TEST(PropsLighting, EachTablesTuning) {
    struct Case {
        std::string id;
        uint32_t background, sun;
        float sun_energy;
        uint32_t ambient;
        float ambient_energy;
        uint32_t fill;
        float fill_energy, exposure;
    };
    // Kitchen, pool and desk differ only in their background. The moon row repeats the desk's
    // values and so fixes what an unknown id receives. Bathroom is the one row with a lower
    // exposure.
    const Case cases[] = {
        {"kitchen", 0x2c6b68, 0xffdcae, 1.75f, 0xffe4c4, 0.62f, 0xa8e0d6, 0.28f, 1.18f},
        {"pool", 0x1d3d3a, 0xffdcae, 1.75f, 0xffe4c4, 0.62f, 0xa8e0d6, 0.28f, 1.18f},
        {"desk", 0x21585c, 0xffdcae, 1.75f, 0xffe4c4, 0.62f, 0xa8e0d6, 0.28f, 1.18f},
        {"picnic", 0x9ed6ee, 0xfff1d6, 2.0f, 0xe4f2ff, 0.72f, 0xbfe6ff, 0.35f, 1.18f},
        {"workbench", 0x39474a, 0xdfe8ff, 0.9f, 0xd9dcd8, 0.55f, 0x9fb8c8, 0.3f, 1.18f},
        {"birthday", 0xe9bf96, 0xffd9b8, 1.6f, 0xffe2d2, 0.7f, 0xf7b8d0, 0.3f, 1.18f},
        {"christmas", 0x3a2620, 0xffcf9a, 1.45f, 0xffd2a8, 0.6f, 0xff9a5a, 0.32f, 1.18f},
        {"bathroom", 0xa9d6e0, 0xfff6ea, 1.45f, 0xe6f4ff, 0.6f, 0xbfe6ff, 0.36f, 1.05f},
        {"carousel", 0x5f7d68, 0xffd9a8, 1.7f, 0xffe6c8, 0.64f, 0xc8e0b8, 0.3f, 1.18f},
        {"moon", 0x21585c, 0xffdcae, 1.75f, 0xffe4c4, 0.62f, 0xa8e0d6, 0.28f, 1.18f},
    };
    for (const Case& c : cases) {
        eng::Node3D root("Root");
        Props::add_lighting(root, c.id);
        // The environment is fetched by index, so it has to remain the first child that
        // add_lighting creates; the two lights are found by name.
        auto* env = dynamic_cast<eng::WorldEnvironment*>(root.child(0));
        auto* sun = dynamic_cast<eng::DirectionalLight3D*>(root.find_child("Sun"));
        auto* fill = dynamic_cast<eng::DirectionalLight3D*>(root.find_child("Fill"));
        ASSERT_TRUE(env && sun && fill) << c.id;
        const eng::Environment& e = env->environment();
        EXPECT_EQ(e.background, eng::Background::Color) << c.id;
        expect_color(e.background_color, c.background, c.id + " background");
        expect_color(e.ambient_color, c.ambient, c.id + " ambient");
        EXPECT_FLOAT_EQ(e.ambient_energy, c.ambient_energy) << c.id;
        EXPECT_FALSE(e.ambient_from_sky) << c.id;
        EXPECT_FLOAT_EQ(e.exposure, c.exposure) << c.id;
        expect_color(sun->item().color, c.sun, c.id + " sun");
        EXPECT_FLOAT_EQ(sun->item().energy, c.sun_energy) << c.id;
        expect_color(fill->item().color, c.fill, c.id + " fill");
        EXPECT_FLOAT_EQ(fill->item().energy, c.fill_energy) << c.id;
    }
}

// Leaving the id out is not the same as passing an unknown one: here the background is the
// kitchen's 0x2c6b68, while moon gets 0x21585c.
TEST(PropsLighting, DefaultIsTheKitchenWithoutTuning) {
    eng::Node3D root("Root");
    Props::add_lighting(root);
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"WorldEnvironment", "Sun", "Fill"}));
    auto* env = dynamic_cast<eng::WorldEnvironment*>(root.child(0));
    expect_color(env->environment().background_color, 0x2c6b68, "background");
}

TEST(PropsLighting, SunCastsTheOnlyShadowFromAboveAlongItsSlant) {
    eng::Node3D root("Root");
    Props::add_lighting(root, "birthday");
    auto* sun = dynamic_cast<eng::DirectionalLight3D*>(root.find_child("Sun"));
    auto* fill = dynamic_cast<eng::DirectionalLight3D*>(root.find_child("Fill"));
    const auto& s = sun->item();
    EXPECT_TRUE(s.shadows);
    EXPECT_FLOAT_EQ(s.shadow_max_distance, 34.0f);
    EXPECT_FLOAT_EQ(s.shadow_fade_start, 0.95f);
    EXPECT_FLOAT_EQ(s.shadow_opacity, 0.82f);
    EXPECT_EQ(sun->position(), eng::Vec3(0, 10, 0));
    // The light travels along the node's -z.
    eng::Vec3 along = -sun->basis()[2];
    // Normalised, the slant is about (0.441, -0.803, 0.401): mostly downward, leaning toward +x
    // and +z.
    eng::Vec3 want = glm::normalize(eng::Vec3(0.55f, -1.0f, 0.5f));
    EXPECT_NEAR(glm::length(along - want), 0.0f, 1e-5f);
    EXPECT_GT(sun->basis()[1].y, 0.0f) << "+y stays up";
    EXPECT_FALSE(fill->item().shadows);
    // The fill also points downward but leans toward -x and -z, against the sun, so it reaches the
    // sides the sun leaves dark.
    eng::Vec3 fill_along = -fill->basis()[2];
    EXPECT_NEAR(glm::length(fill_along - glm::normalize(eng::Vec3(-0.6f, -0.5f, -0.6f))), 0.0f, 1e-5f);

    const eng::Environment& e = dynamic_cast<eng::WorldEnvironment*>(root.child(0))->environment();
    EXPECT_EQ(e.tonemap, eng::ToneMapper::AgX);
    EXPECT_TRUE(e.glow);
    EXPECT_FLOAT_EQ(e.glow_threshold, 1.1f);
    EXPECT_FLOAT_EQ(e.saturation, 1.18f);
    EXPECT_FLOAT_EQ(e.contrast, 1.04f);
}

TEST(PropsLighting, OnlyWorkbenchAndChristmasHaveAnOmniLight) {
    struct Case {
        std::string id, lamp;
        uint32_t color;
        float energy, range;
        eng::Vec3 pos;
    };
    const Case cases[] = {
        {"workbench", "WorkLamp", 0xffd69a, 2.2f, 26.0f, {0, 12, -1}},
        {"christmas", "FireGlow", 0xff9a48, 2.4f, 24.0f, {17, -5, -18}},
    };
    for (const Case& c : cases) {
        auto table = Props::build_table(c.id);
        // Counting through the whole table, not only its direct children, also catches a lamp
        // hidden inside the furnishings.
        EXPECT_EQ(count_below<eng::OmniLight3D>(*table), 1) << c.id;
        auto* lamp = dynamic_cast<eng::OmniLight3D*>(table->find_child(c.lamp, false));
        ASSERT_NE(lamp, nullptr) << c.id;
        expect_color(lamp->item().color, c.color, c.lamp);
        EXPECT_FLOAT_EQ(lamp->item().energy, c.energy) << c.lamp;
        EXPECT_FLOAT_EQ(lamp->item().range, c.range) << c.lamp;
        EXPECT_EQ(lamp->position(), c.pos) << c.lamp;
    }
    for (const std::string& id : NINE) {
        if (id == "workbench" || id == "christmas") continue;
        // The temporary table lives until the end of the full expression, so the reference passed
        // to count_below stays valid during the count.
        EXPECT_EQ(count_below<eng::OmniLight3D>(*Props::build_table(id)), 0) << id;
    }
}

TEST(PropsLighting, LampGlowDecalCoversTheTopAndMore) {
    for (const std::string& id : {std::string("pool"), std::string("workbench")}) {
        TextureOnlyRenderer renderer;
        // The renderer is passed so that the glow picture is really uploaded; the emission texture
        // checked below needs a nonzero id that this renderer knows.
        auto table = Props::build_table(id, &renderer);
        auto* d = dynamic_cast<eng::Decal3D*>(table->find_child("SunBeams", false));
        ASSERT_NE(d, nullptr) << id;
        const auto& it = d->item();
        // Over a 22 x 13 top, a 26 x 19 decal reaches 2 past each short end and 3 past each long
        // side.
        EXPECT_EQ(it.size, eng::Vec3(26, 3, 19)) << id;
        EXPECT_EQ(d->position(), eng::Vec3(0, 0.6f, 0)) << id;
        EXPECT_FLOAT_EQ(it.emission_energy, 0.22f) << id;
        EXPECT_FLOAT_EQ(it.albedo_mix, 0.0f) << id;
        EXPECT_EQ(it.cull_mask, 3u) << id << ": the top's layer and the cars' layer";
        EXPECT_NE(it.emission_texture, 0u) << id;
        EXPECT_EQ(renderer.texture_size(it.emission_texture).width, 256) << id;
    }
    for (const std::string& id : {std::string("picnic"), std::string("bathroom")})
        EXPECT_EQ(Props::build_table(id)->find_child("SunBeams"), nullptr) << id;
}

// ---------------------------------------------------------------- textures

TEST(PropsTextures, WoodGrainHasFourDarkerPlankSeams) {
    const eng::Image& wood = PropTextures::image("wood");
    ASSERT_EQ(wood.width(), 256);
    ASSERT_EQ(wood.height(), 256);
    // Comparing addresses shows that the second call returns the stored picture instead of drawing
    // an equal one again.
    EXPECT_EQ(&wood, &PropTextures::image("wood")) << "made once per run";
    auto row_sum = [&](int y) {
        float s = 0;
        for (int x = 0; x < 256; ++x) {
            eng::Color c = wood.get_pixel(x, y);
            s += c.r + c.g + c.b;
        }
        return s;
    };
    // Seams 64 rows apart divide the 256 rows into four planks. Each must be at least 15 percent
    // darker than the rows on both sides; for row 0 the row above is 255, because the picture
    // repeats.
    for (int seam : {0, 64, 128, 192}) {
        EXPECT_LT(row_sum(seam), 0.85f * row_sum(seam + 1)) << seam;
        EXPECT_LT(row_sum(seam), 0.85f * row_sum(seam == 0 ? 255 : seam - 1)) << seam;
    }
    // Between the grain's two colours, pulled toward the middle tone: never black, never pale.
    for (int y = 1; y < 64; y += 7) {
        eng::Color c = wood.get_pixel(37, y);
        EXPECT_GT(c.r, c.b) << y;
        EXPECT_GT(c.r, 0.6f) << y;
        EXPECT_LT(c.r, 0.85f) << y;
    }
}

TEST(PropsTextures, CheckerAndLampGlowPictures) {
    const eng::Color a = rgb(0x29666c), b = rgb(0x3f7d81);
    // The key spells out both colours, so the same pair gives the same key and shares one picture.
    // The first colour fills the pixels where x + y is even, the second the others.
    std::string key = PropTextures::checker(a, b);
    EXPECT_EQ(key, "chk_29666c_3f7d81");
    const eng::Image& chk = PropTextures::image(key);
    ASSERT_EQ(chk.width(), 2);
    struct Px {
        int x, y;
        uint32_t want;
    };
    for (Px p : {Px{0, 0, 0x29666c}, Px{1, 1, 0x29666c}, Px{1, 0, 0x3f7d81}, Px{0, 1, 0x3f7d81}})
        expect_color(chk.get_pixel(p.x, p.y), p.want, "checker pixel");

    const eng::Image& glow = PropTextures::image("lamp_glow");
    ASSERT_EQ(glow.width(), 256);
    eng::Color centre = glow.get_pixel(128, 128);
    EXPECT_NEAR(centre.r, 1.0f, 0.02f);
    EXPECT_NEAR(centre.g, 0.86f, 0.02f);
    EXPECT_NEAR(centre.b, 0.6f, 0.02f);
    // 58 of 128 pixels is about 0.45 of the way to the edge, where red should have dropped to
    // roughly 0.55.
    eng::Color mid = glow.get_pixel(128 + 58, 128);  // offset 0.45 of half the width
    EXPECT_NEAR(mid.r, 0.55f, 0.03f);
    // Only x and y are used here. (128, 0) lies exactly at half the width from the centre, the
    // corners further out at about 1.41 times that.
    for (Px p : {Px{0, 0, 0}, Px{255, 0, 0}, Px{0, 255, 0}, Px{255, 255, 0}, Px{128, 0, 0}})
        EXPECT_LT(glow.get_pixel(p.x, p.y).r, 0.01f) << "black at and beyond half the width";
    // An unknown name gives an empty picture rather than an error, so callers can test for it.
    EXPECT_TRUE(PropTextures::image("no such picture").empty());
}

TEST(PropsTextures, UploadedOncePerRendererAndAgainOnANewOne) {
    auto first = std::make_unique<TextureOnlyRenderer>();
    // The table is dropped at once, yet the next builds upload nothing new. The stored textures
    // must therefore not depend on any table staying alive.
    Props::build_table("workbench", first.get());
    const int after_one = first->created;
    EXPECT_GE(after_one, 3) << "wood, the glow, the floor checker";
    Props::build_table("workbench", first.get());
    Props::build_table("pool", first.get());
    // The pool adds nothing after the workbench, so the pictures it uses are among those the
    // workbench already uploaded. Building the pool first could give other counts.
    EXPECT_EQ(first->created, after_one) << "same pictures, same textures";
    Props::build_table("kitchen", first.get());
    EXPECT_EQ(first->created, after_one + 2) << "the kitchen's floor and towel checkers are new";

    // A second renderer holds none of the first one's textures.
    TextureOnlyRenderer second;
    // The first renderer's ids stay far below 500. If one of them were reused here, the size
    // lookup would find nothing and the width check would fail.
    second.next_id = 500;
    auto table = Props::build_table("workbench", &second);
    auto* top = dynamic_cast<eng::MeshInstance3D*>(table->find_child("Top"));
    eng::TextureId wood = top->item().material_override->albedo_texture;
    EXPECT_EQ(second.texture_size(wood).width, 256);
    EXPECT_TRUE(second.options[wood].repeat);

    // Without a renderer nothing is uploaded and the wood keeps a warm colour.
    auto plain = Props::build_table("workbench");
    auto* plain_top = dynamic_cast<eng::MeshInstance3D*>(plain->find_child("Top"));
    EXPECT_EQ(plain_top->item().material_override->albedo_texture, 0u);
    EXPECT_GT(plain_top->item().material_override->albedo.r, plain_top->item().material_override->albedo.b);
}

TEST(PropsTextures, ARendererAtAFreedOnesAddressGetsFreshTextures) {
    auto wood_of = [](const eng::Node3D& t) {
        return dynamic_cast<eng::MeshInstance3D*>(t.find_child("Top"))
            ->item()
            .material_override->albedo_texture;
    };
    // An optional keeps its value inside itself, so emplacing again after a reset puts the new
    // renderer at the same address. Textures remembered by address alone would then look valid for
    // it.
    std::optional<TextureOnlyRenderer> slot;
    slot.emplace();
    const eng::Renderer* first_address = &*slot;
    // The table is a temporary and is gone by the end of this statement, before its renderer is
    // destroyed.
    eng::TextureId old_wood = wood_of(*Props::build_table("desk", &*slot));
    // The next renderer lives in the same storage: the ids stored for the first mean nothing to it.
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, first_address);
    slot->next_id = 900;
    eng::TextureId wood = wood_of(*Props::build_table("desk", &*slot));
    EXPECT_NE(wood, old_wood);
    // The width is found only for an id this renderer handed out, which proves the texture was
    // uploaded again.
    EXPECT_EQ(slot->texture_size(wood).width, 256);
}

// ---------------------------------------------------------------- helpers

TEST(PropsHelpers, StaticBodySphereAndMaterials) {
    eng::Node3D root("Root");
    // The body stays at (1, 2, 3) whatever the {0, 1, 0} argument does, and the angles are in
    // degrees: a turn of 90 about y carries +z onto +x.
    auto* body =
        Props::_static_body(root, "Block", {1, 2, 3}, Props::_box_shape({2, 2, 2}), {0, 1, 0}, {0, 90, 0});
    EXPECT_EQ(body->name(), "Block");
    EXPECT_EQ(body->position(), eng::Vec3(1, 2, 3));
    EXPECT_NEAR((body->basis() * eng::Vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    EXPECT_EQ(body->shape_count(), 1);

    auto m = Props::_m(rgb(0xc77a33));
    EXPECT_FLOAT_EQ(m->roughness, 0.65f) << "the builder's default roughness";
    EXPECT_EQ(m, Props::_m(rgb(0xc77a33), 0.65f)) << "shared with the car kit's cache";

    auto* ball = Props::_sphere(root, 0.5f, {0, 1, 0}, m, 4);
    auto* ball2 = Props::_sphere(root, 0.5f, {0, 2, 0}, m, 4);
    // Spheres with the same arguments share one mesh even at different positions, so a change to
    // that mesh would show on both.
    EXPECT_EQ(ball->mesh(), ball2->mesh());
    const eng::Aabb& bb = ball->mesh()->bounds();
    EXPECT_NEAR(bb.size().y, 1.0f, 1e-4f) << "as tall as twice the radius";

    EXPECT_NE(Props::_wood_mat(), Props::_wood_mat()) << "a new wood material on every call";
    EXPECT_EQ(Props::_wood_mat()->uv_scale, eng::Vec3(4, 3, 1));
    // A missing model is reported through the return value and adds no node, which lets the caller
    // build its own visual instead.
    EXPECT_FALSE(Props::_add_glb(root, "table_kitchen")) << "this game ships no model files";
    EXPECT_EQ(root.find_child("Model"), nullptr);
}

TEST(PropsMerge, PiecesOfOneMaterialShareOneSurface) {
    MergedMesh m;
    auto wood = Props::_m(rgb(0xa65f24));
    // Five boxes become three surfaces. The two wood boxes share their material. The red and green
    // ones with 0.7 share a surface because their colour is kept per vertex, while the green one
    // with 0.4 needs its own.
    m.box({1, 1, 1}, {0, 0, 0}, wood);
    m.box({1, 1, 1}, {5, 0, 0}, wood);
    m.box({1, 1, 1}, {0, 5, 0}, rgb(0xff0000), 0.7f);
    m.box({1, 1, 1}, {0, -5, 0}, rgb(0x00ff00), 0.7f);
    m.box({1, 1, 1}, {0, 0, 9}, rgb(0x00ff00), 0.4f);
    EXPECT_EQ(m.surface_count(), 3u);
    eng::Node3D root("Root");
    auto* mi = m.build(root, "Merged");
    const auto& s = mi->mesh()->surfaces();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].material, wood);
    // A box has 6 faces with 4 corners each, 24 positions, so two boxes make 48.
    EXPECT_EQ(s[0].positions.size(), 48u);
    EXPECT_EQ(s[1].colors.size(), s[1].positions.size()) << "colours stay parallel to positions";
    EXPECT_TRUE(s[1].material->vertex_color_as_albedo);
    // Indices of a later box must be shifted past the vertices already in the surface, and one at
    // or beyond the position count would read outside the array.
    for (uint32_t i : s[1].indices) ASSERT_LT(i, s[1].positions.size());
    const eng::Aabb& b = mi->mesh()->bounds();
    // A unit box centred at y = -5 reaches down to -5.5, and the one at z = 9 reaches out to 9.5.
    EXPECT_NEAR(b.min.y, -5.5f, 1e-5f);
    EXPECT_NEAR(b.max.z, 9.5f, 1e-5f);
    // With nothing merged there is no mesh to show, so build returns null and callers have to
    // check for it.
    EXPECT_EQ(MergedMesh().build(root, "Empty"), nullptr);
}

}  // namespace
}  // namespace pf
