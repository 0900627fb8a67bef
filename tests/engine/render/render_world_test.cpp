/*
 * Checks meshes, cameras and render nodes without a GPU. The mesh and camera tests work on plain
 * values, while the node tests build a SceneTree and look at the RenderWorld it holds as an
 * extension. Nodes enter that world's lists when they join the tree and leave them when removed or
 * freed. A freed node goes only with the next advance, so those tests run a frame before they look
 * again.
 */
#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include "engine/mesh/ribbon_builder.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/camera_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_bridge.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

TEST(MeshTest, IndicesOutsideTheVerticesAreDropped) {
    MeshSurface s;
    s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.indices = {0, 1, 2, 0, 1, 7, 2, 1};  // second triangle points past the end, last one is incomplete
    // Eight indices make the triangles 0 1 2 and 0 1 7 with 2 1 left over; only three vertices
    // exist, so just the first triangle is kept.
    Mesh mesh({s});
    EXPECT_EQ(mesh.surfaces()[0].indices, (std::vector<uint32_t>{0, 1, 2}));
    // The maximum is taken per axis: x from the second vertex and y from the third, so no vertex
    // lies at the corner itself.
    EXPECT_EQ(mesh.bounds().max, Vec3(1, 1, 0));
}

// Each surface keeps its own bounds (what a renderer tests decals and lamps against); the mesh's cover them
// all, and a surface without vertices has none.
TEST(MeshTest, EverySurfaceHasItsOwnBounds) {
    MeshSurface near, far, none;
    near.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    far.positions = {{30, -8, 30}, {32, -8, 30}, {30, -7, 33}};
    near.indices = far.indices = {0, 1, 2};
    Mesh mesh({near, far, none});
    EXPECT_EQ(mesh.surface_bounds(0).min, Vec3(0, 0, 0));
    EXPECT_EQ(mesh.surface_bounds(0).max, Vec3(1, 0, 1));
    EXPECT_EQ(mesh.surface_bounds(1).min, Vec3(30, -8, 30));
    EXPECT_EQ(mesh.surface_bounds(1).max, Vec3(32, -7, 33));
    EXPECT_TRUE(mesh.surface_bounds(2).empty);
    // The box mixes both surfaces: x and z come from the near one and y from the far one. The
    // surface without vertices adds nothing.
    EXPECT_EQ(mesh.bounds().min, Vec3(0, -8, 0));
    EXPECT_EQ(mesh.bounds().max, Vec3(32, 0, 33));
}

TEST(MeshTest, NewDataBumpsTheVersion) {
    auto m = make_box_mesh();
    uint64_t v = m->version();
    // Handing back the same surfaces still counts as new data, so the version goes up even though
    // nothing differs.
    m->set_surfaces(m->surfaces());
    EXPECT_GT(m->version(), v);
    // Two meshes never share a version, so (address, version) tells a new mesh from a freed one.
    EXPECT_NE(make_box_mesh()->version(), make_box_mesh()->version());
}

TEST(MeshTest, RibbonUpdateKeepsMaterials) {
    RibbonBuilder ribbon;
    ribbon.add_segment({{0, 0, 0}, {1, 0, 0}}, {{0, 0, -1}, {1, 0, -1}});
    auto mesh = make_mesh(ribbon.to_mesh());
    auto mat = std::make_shared<Material>();
    mesh->set_surface_material(0, mat);
    ribbon.add_segment({{0, 0, -1}, {1, 0, -1}}, {{0, 0, -2}, {1, 0, -2}});
    uint64_t v = mesh->version();
    // The ribbon never had the material; it was set on the mesh alone, so the update has to carry
    // it over by itself. Two segments of two triangles each give the 12 indices.
    update_mesh(*mesh, ribbon.to_mesh());
    EXPECT_GT(mesh->version(), v);
    EXPECT_EQ(mesh->surfaces()[0].indices.size(), 12u);
    EXPECT_EQ(mesh->surfaces()[0].material, mat);
}

TEST(CameraItemTest, ProjectAndRayAgree) {
    CameraItem cam;
    cam.transform.origin = Vec3(1, 2, 10);
    cam.fov = 60.0f;
    const Vec2 view(320, 200);
    const Vec3 points[] = {{1, 2, 0}, {3, 0, -5}, {-4, 5, 2}};
    for (const Vec3& p : points) {
        bool behind = true;
        Vec2 px = cam.project(p, view, &behind);
        EXPECT_FALSE(behind);
        Vec3 ray = cam.project_ray_normal(px, view);
        Vec3 want = safe_normalize(p - cam.transform.origin);
        // Projecting loses the distance, so only directions are compared: the dot product of two
        // unit vectors is 1 when they point the same way.
        EXPECT_NEAR(glm::dot(ray, want), 1.0f, 1e-4f);
    }
    // Starts at the opposite of the expected answer, so project must write it. The camera is at z
    // 10 and looks towards negative z, which puts z 20 behind it.
    bool behind = false;
    cam.project({1, 2, 20}, view, &behind);
    EXPECT_TRUE(behind);
    EXPECT_EQ(cam.project({1, 2, 0}, view), Vec2(160, 100));
}

TEST(RenderNodeTest, NodesRegisterWhileInsideTheTree) {
    SceneTree tree;
    auto& world = tree.ext<RenderWorld>();
    auto* mesh = tree.root()->add<MeshInstance3D>("Box", make_box_mesh());
    auto* sun = tree.root()->add<DirectionalLight3D>();
    EXPECT_EQ(world.meshes.items.size(), 1u);
    EXPECT_EQ(world.directional_lights.items.size(), 1u);
    mesh->set_position(Vec3(3, 0, 0));
    mesh->hide();
    // The item is read only after sync_all, so nothing here relies on a move or hide reaching it
    // at once.
    world.sync_all();
    EXPECT_EQ(mesh->item().transform.origin, Vec3(3, 0, 0));
    EXPECT_FALSE(mesh->item().visible);
    // The returned pointer keeps the node alive, so the empty list below comes from leaving the
    // tree and not from destruction.
    auto held = tree.root()->remove_child(mesh);
    EXPECT_TRUE(world.meshes.items.empty());
    held.reset();
    sun->queue_free();
    tree.advance(1.0 / 60);
    EXPECT_TRUE(world.directional_lights.items.empty());
}

TEST(RenderNodeTest, CurrentCameraFollowsMakeCurrent) {
    SceneTree tree;
    auto& world = tree.ext<RenderWorld>();
    auto* a = tree.root()->add<Camera3D>("A");
    auto* b = tree.root()->add<Camera3D>("B");
    EXPECT_EQ(world.current_camera(), &a->item());  // first one when none is marked
    b->make_current();
    EXPECT_EQ(world.current_camera(), &b->item());
    EXPECT_FALSE(a->is_current());
    // Once the marked camera is freed, the world falls back to the one that is left.
    b->queue_free();
    tree.advance(1.0 / 60);
    EXPECT_EQ(world.current_camera(), &a->item());
}

TEST(RenderNodeTest, MaterialOverridesPerSurfaceWin) {
    // The node is in no tree, so the lookup of materials has to work without one.
    MeshInstance3D node("M", make_box_mesh());
    auto whole = std::make_shared<Material>();
    auto first = std::make_shared<Material>();
    node.set_material_override(whole);
    EXPECT_EQ(node.active_material(0), whole);
    node.set_surface_override_material(0, first);
    EXPECT_EQ(node.active_material(0), first);
}

TEST(ParticleBridgeTest, EmittersAreDrawnWhileInTheTree) {
    SceneTree tree;
    auto& world = tree.ext<RenderWorld>();
    tree.ext<ParticleBridge>().attach(tree);
    EmitterParams p;
    p.amount = 5;
    p.explosiveness = 1.0f;
    auto* e = tree.root()->add<ParticleEmitter3D>("Dust", p);
    ASSERT_EQ(world.particles.items.size(), 1u);
    tree.advance(1.0 / 60);
    world.sync_all();
    EXPECT_EQ(world.particles.items[0]->particles.size(), e->particles().size());
    // Equal sizes would also hold for two empty lists, so this makes sure that there are particles
    // at all.
    EXPECT_GT(world.particles.items[0]->particles.size(), 0u);
    e->queue_free();
    tree.advance(1.0 / 60);
    EXPECT_TRUE(world.particles.items.empty());
}

TEST(NullRendererTest, KeepsTextureBookkeeping) {
    NullRenderer r;
    const uint8_t px[4] = {1, 2, 3, 4};
    TextureId t = r.create_texture({1, 1, 4, px});
    EXPECT_NE(t, 0u);
    EXPECT_EQ(r.texture_size(t).width, 1);
    // The same pixel described with 2 instead of 4 as its third value is refused, and 0 stands for
    // no texture.
    EXPECT_EQ(r.create_texture({1, 1, 2, px}), 0u);
    // An offset of 1 in a texture one pixel wide falls outside it, so this update is not counted.
    r.update_texture(t, 1, 0, {1, 1, 4, px});
    EXPECT_EQ(r.updates_applied(), 0);
    r.update_texture(t, 0, 0, {1, 1, 4, px});
    EXPECT_EQ(r.updates_applied(), 1);
    r.destroy_texture(t);
    EXPECT_EQ(r.texture_count(), 0);
}

}  // namespace
}  // namespace eng
