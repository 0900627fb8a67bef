#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

// Even white light from every side and no reflections: a surface shows its own colour, a decal its own.
EnvironmentItem flat_white_light() {
    EnvironmentItem env;
    env.environment.background = Background::Color;
    env.environment.ambient_from_sky = false;
    env.environment.ambient_color = Color(1, 1, 1);
    env.environment.reflection_energy = 0.0f;
    return env;
}

std::shared_ptr<Material> white_material() {
    auto white = std::make_shared<Material>();
    white->albedo = Color(1, 1, 1);
    return white;
}

// A world seen by one camera in flat_white_light.
struct FlatWorld {
    RenderWorld world;
    CameraItem cam;
    EnvironmentItem env = flat_white_light();
    FlatWorld(Vec3 from, Vec3 to, float fov) : cam(camera_looking(from, to, fov)) {
        world.cameras.add(&cam);
        world.environments.add(&env);
    }
    FlatWorld(const FlatWorld&) = delete;
};

// Solid blue over its whole box, no fading at its top or bottom.
DecalItem blue_decal(Vec3 size) {
    DecalItem decal;
    decal.size = size;
    decal.modulate = Color(0, 0, 1);
    decal.upper_fade = decal.lower_fade = 0.0f;
    return decal;
}

// A grey floor 10 x 10 round the origin, its top at height 0.
MeshItem grey_floor() {
    auto grey = white_material();
    grey->albedo = Color(0.3f, 0.3f, 0.3f);
    MeshItem floor;
    floor.mesh = make_box_mesh(Vec3(10, 0.2f, 10));
    floor.material_override = grey;
    floor.transform.origin = Vec3(0, -0.1f, 0);
    return floor;
}

// A light decal (emission only, as a table's lamp glow) over all of grey_floor, its light `picture`.
DecalItem floor_glow(TextureId picture) {
    DecalItem glow;
    glow.size = Vec3(12, 2, 12);
    glow.emission_texture = picture;
    glow.albedo_mix = 0.0f;
    glow.emission_energy = 0.15f;
    glow.upper_fade = glow.lower_fade = 0.0f;
    return glow;
}

// Two floor tiles side by side on different layers, one decal box over both: it paints only the tiles
// whose layer is in its mask.
TEST_F(GlTest, DecalShowsOnlyOnLayersInItsMask) {
    struct Case {
        uint32_t mask;
        bool on_left, on_right;
    };
    const Case cases[] = {{1u << 0, true, false},
                          {1u << 1, false, true},
                          {(1u << 0) | (1u << 1), true, true},
                          {1u << 5, false, false}};
    for (const Case& c : cases) {
        FlatWorld flat({0, 8, 0.01f}, {0, 0, 0}, 60.0f);
        RenderWorld& world = flat.world;
        const CameraItem& cam = flat.cam;
        auto white = white_material();
        MeshItem left, right;
        left.mesh = right.mesh = make_box_mesh(Vec3(4, 0.2f, 4));
        left.material_override = right.material_override = white;
        left.transform.origin = Vec3(-2.2f, -0.1f, 0);
        right.transform.origin = Vec3(2.2f, -0.1f, 0);
        left.layers = 1u << 0;
        right.layers = 1u << 1;
        world.meshes.add(&left);
        world.meshes.add(&right);
        DecalItem decal = blue_decal(Vec3(10, 2, 3));
        decal.cull_mask = c.mask;
        world.decals.add(&decal);
        auto px = frame(world);
        Vec2 l = cam.project({-2.2f, 0, 0}, Vec2(W, H));
        Vec2 r = cam.project({2.2f, 0, 0}, Vec2(W, H));
        auto blue = [](Color p) { return p.b > 0.5f && p.r < 0.3f; };
        EXPECT_EQ(blue(pixel(px, int(l.x), int(l.y))), c.on_left) << "mask " << c.mask;
        EXPECT_EQ(blue(pixel(px, int(r.x), int(r.y))), c.on_right) << "mask " << c.mask;
    }
}

// A light decal over the whole floor (an emission picture, no paint, as a lamp's glow over a table) with
// four small paint decals on the floor beneath it: the glow lights the floor, and every one of the four
// paints its spot; the glow does not take the slot of the last one.
TEST_F(GlTest, LightDecalLeavesEveryPaintSlotToPaintDecals) {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    const TextureId white_tex = renderer->create_texture({4, 4, 4, white.data()});
    ASSERT_NE(white_tex, 0u);
    const Vec3 spots[4] = {{-2.5f, 0, -2.5f}, {2.5f, 0, -2.5f}, {-2.5f, 0, 2.5f}, {2.5f, 0, 2.5f}};
    auto draw = [&](bool with_glow) {
        FlatWorld flat({0, 12, 0.01f}, {0, 0, 0}, 60.0f);
        RenderWorld& world = flat.world;
        const CameraItem& cam = flat.cam;
        MeshItem floor = grey_floor();
        world.meshes.add(&floor);
        DecalItem glow = floor_glow(white_tex);
        if (with_glow) world.decals.add(&glow);  // first, as a table's light comes before the cars
        DecalItem paint[4];
        for (int i = 0; i < 4; ++i) {
            paint[i] = blue_decal(Vec3(1.5f, 2, 1.5f));
            paint[i].transform.origin = spots[i];
            world.decals.add(&paint[i]);
        }
        auto px = frame(world);
        std::vector<Color> at;
        for (const Vec3& s : spots) {
            Vec2 p = cam.project(s, Vec2(W, H));
            at.push_back(pixel(px, int(p.x), int(p.y)));
        }
        Vec2 bare = cam.project({0, 0, 0}, Vec2(W, H));
        at.push_back(pixel(px, int(bare.x), int(bare.y)));
        return at;
    };
    const std::vector<Color> lit = draw(true), unlit = draw(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(lit[size_t(i)].b - lit[size_t(i)].r, 0.3f) << "paint decal " << i << " is missing";
    EXPECT_GT(luma(lit[4]), luma(unlit[4]) + 0.05f) << "the light decal does not light the floor";
    EXPECT_NEAR(lit[4].r - lit[4].b, 0.0f, 0.02f) << "the light decal paints";
    renderer->destroy_texture(white_tex);
}

// A car's blob shadow hides while the car is out, and with every car out no paint decal shows at all.
// The floor under the table's light keeps its shader through that (a new one would be built in play),
// and the hidden decal paints nothing.
TEST_F(GlTest, HidingEveryPaintDecalKeepsTheSurfaceShader) {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    const TextureId white_tex = renderer->create_texture({4, 4, 4, white.data()});
    ASSERT_NE(white_tex, 0u);
    FlatWorld flat({0, 8, 0.01f}, {0, 0, 0}, 60.0f);
    RenderWorld& world = flat.world;
    MeshItem floor = grey_floor();
    world.meshes.add(&floor);
    DecalItem glow = floor_glow(white_tex);
    world.decals.add(&glow);
    DecalItem paint = blue_decal(Vec3(1.5f, 2, 1.5f));
    world.decals.add(&paint);
    const Vec2 under = flat.cam.project({0, 0, 0}, Vec2(W, H));
    auto blue_under = [&](const std::vector<uint8_t>& px) {
        Color p = pixel(px, int(under.x), int(under.y));
        return p.b - p.r > 0.3f;
    };
    ASSERT_TRUE(blue_under(frame(world)));
    const int built = renderer->programs_built();
    paint.visible = false;
    EXPECT_FALSE(blue_under(frame(world))) << "a hidden decal paints";
    EXPECT_EQ(renderer->programs_built(), built) << "hiding the last paint decal changed the floor's shader";
    paint.visible = true;
    EXPECT_TRUE(blue_under(frame(world)));
    EXPECT_EQ(renderer->programs_built(), built);
    renderer->destroy_texture(white_tex);
}

// One mesh, two tiles: one under a decal, one far off. The far tile is drawn by the shader without decals
// (every pixel of a room merged into one mesh would otherwise pay for the decals on the table), and the near
// one still shows the decal. Counted against the same mesh with both tiles under the decal, which needs
// only the decal shader.
TEST_F(GlTest, SurfaceBeyondEveryDecalIsDrawnWithoutThem) {
    auto tile = [](Vec3 at) {
        MeshSurface s;
        s.positions = {at + Vec3(-2, 0, -2), at + Vec3(2, 0, -2), at + Vec3(2, 0, 2), at + Vec3(-2, 0, 2)};
        s.normals.assign(4, Vec3(0, 1, 0));
        s.indices = {0, 2, 1, 0, 3, 2};
        return s;
    };
    struct Built {
        int programs;
        std::vector<uint8_t> px;
    };
    auto draw = [&](Vec3 second_tile) {
        std::string error;
        GlRendererOptions opt;
        opt.gles = window->is_gles();
        renderer = GlRenderer::create(opt, &error);
        EXPECT_TRUE(renderer) << error;
        FlatWorld flat({12, 24, 0.01f}, {12, 0, 0}, 80.0f);
        RenderWorld& world = flat.world;
        const CameraItem& cam = flat.cam;
        auto white = white_material();
        white->vertex_color_as_albedo = true;  // a kind the renderer has not built at its start
        MeshItem tiles;
        tiles.mesh = std::make_shared<Mesh>(std::vector<MeshSurface>{tile(Vec3(0)), tile(second_tile)});
        tiles.material_override = white;
        world.meshes.add(&tiles);
        DecalItem decal = blue_decal(Vec3(6, 2, 6));
        world.decals.add(&decal);
        const int before = renderer ? renderer->programs_built() : 0;
        Built b{0, renderer ? frame(world) : std::vector<uint8_t>{}};
        b.programs = renderer ? renderer->programs_built() - before : 0;
        auto blue = [](Color p) { return p.b > 0.5f && p.r < 0.3f; };
        Vec2 near = cam.project({0, 0, 0}, Vec2(W, H)), far = cam.project(second_tile, Vec2(W, H));
        EXPECT_TRUE(blue(pixel(b.px, int(near.x), int(near.y))));
        EXPECT_EQ(blue(pixel(b.px, int(far.x), int(far.y))), glm::length(second_tile) < 3.0f);
        return b;
    };
    const Built both_under = draw(Vec3(0, 0.01f, 0));
    const Built one_far = draw(Vec3(24, 0, 0));
    EXPECT_EQ(one_far.programs, both_under.programs + 1);
}

}  // namespace
}  // namespace eng::test
