#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace eng::test {
namespace {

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
        RenderWorld world;
        CameraItem cam = camera_looking({0, 8, 0.01f}, {0, 0, 0}, 60.0f);
        world.cameras.add(&cam);
        EnvironmentItem env;
        env.environment.background = Background::Color;
        env.environment.ambient_from_sky = false;
        env.environment.ambient_color = Color(1, 1, 1);
        env.environment.reflection_energy = 0.0f;
        world.environments.add(&env);
        auto white = std::make_shared<Material>();
        white->albedo = Color(1, 1, 1);
        MeshItem left, right;
        left.mesh = right.mesh = make_box_mesh(Vec3(4, 0.2f, 4));
        left.material_override = right.material_override = white;
        left.transform.origin = Vec3(-2.2f, -0.1f, 0);
        right.transform.origin = Vec3(2.2f, -0.1f, 0);
        left.layers = 1u << 0;
        right.layers = 1u << 1;
        world.meshes.add(&left);
        world.meshes.add(&right);
        DecalItem decal;
        decal.size = Vec3(10, 2, 3);
        decal.modulate = Color(0, 0, 1);
        decal.upper_fade = decal.lower_fade = 0.0f;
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

// Small decals in two corners of a wide floor, seen from above: the floor is drawn in pieces by where the
// decals' boxes fall on screen, so each corner must show its own decal (none mirrored or lost), and the
// bare floor between them must match the floor with no decal at all.
TEST_F(GlTest, SmallDecalsOnAWideFloorPaintOnlyTheirCorners) {
    RenderWorld world;
    CameraItem cam = camera_looking({0, 8, 0.01f}, {0, 0, 0}, 60.0f);
    world.cameras.add(&cam);
    EnvironmentItem env;
    env.environment.background = Background::Color;
    env.environment.ambient_from_sky = false;
    env.environment.ambient_color = Color(1, 1, 1);
    env.environment.reflection_energy = 0.0f;
    world.environments.add(&env);
    DirectionalLightItem sun;
    sun.transform.basis = camera_looking({0, 0, 0}, {0.3f, -1, 0.2f}).transform.basis;
    world.directional_lights.add(&sun);
    auto white = std::make_shared<Material>();
    white->albedo = Color(0.8f, 0.8f, 0.8f);
    MeshItem floor;
    floor.mesh = make_box_mesh(Vec3(20, 0.2f, 20));
    floor.material_override = white;
    floor.transform.origin = Vec3(0, -0.1f, 0);
    world.meshes.add(&floor);
    Vec2 size(W, H);
    const Vec3 blue_at(-3, 0, -2), red_at(2, 0, 3);
    std::vector<uint8_t> bare = frame(world);
    DecalItem blue, red;
    blue.size = red.size = Vec3(1.2f, 1, 1.2f);
    blue.modulate = Color(0, 0, 1);
    red.modulate = Color(1, 0, 0);
    blue.upper_fade = blue.lower_fade = red.upper_fade = red.lower_fade = 0.0f;
    blue.transform.origin = blue_at;
    red.transform.origin = red_at;
    world.decals.add(&blue);
    world.decals.add(&red);
    std::vector<uint8_t> px = frame(world);
    auto at = [&](const std::vector<uint8_t>& p, Vec3 w) {
        Vec2 s = cam.project(w, size);
        return pixel(p, int(s.x), int(s.y));
    };
    auto is_blue = [](Color c) { return c.b > 0.3f && c.r < 0.2f && c.g < 0.2f; };
    auto is_red = [](Color c) { return c.r > 0.3f && c.b < 0.2f && c.g < 0.2f; };
    EXPECT_TRUE(is_blue(at(px, blue_at)));
    EXPECT_TRUE(is_red(at(px, red_at)));
    for (Vec3 mirror : {Vec3(-blue_at.x, 0, blue_at.z), Vec3(blue_at.x, 0, -blue_at.z), -red_at,
                        Vec3(red_at.x, 0, -red_at.z)}) {
        Color c = at(px, mirror), b = at(bare, mirror);
        EXPECT_FALSE(is_blue(c) || is_red(c)) << mirror.x << "," << mirror.z;
        EXPECT_NEAR(c.r, b.r, 1.5f / 255) << mirror.x << "," << mirror.z;
        EXPECT_NEAR(c.b, b.b, 1.5f / 255) << mirror.x << "," << mirror.z;
    }
}

// Emission pictures: a decal with only one shows it, alone or beside a decal that has both an albedo and
// an emission picture (each slot then reads its two pictures apart).
TEST_F(GlTest, DecalEmissionShowsWithOrWithoutAnAlbedoPicture) {
    RenderWorld world;
    CameraItem cam = camera_looking({0, 8, 0.01f}, {0, 0, 0}, 60.0f);
    world.cameras.add(&cam);
    EnvironmentItem env;
    env.environment.background = Background::Color;
    env.environment.ambient_from_sky = false;
    env.environment.ambient_color = Color(0.2f, 0.2f, 0.2f);
    env.environment.reflection_energy = 0.0f;
    world.environments.add(&env);
    auto grey = std::make_shared<Material>();
    grey->albedo = Color(0.5f, 0.5f, 0.5f);
    MeshItem floor;
    floor.mesh = make_box_mesh(Vec3(20, 0.2f, 20));
    floor.material_override = grey;
    floor.transform.origin = Vec3(0, -0.1f, 0);
    world.meshes.add(&floor);
    auto solid = [&](uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px{r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        return renderer->create_texture({2, 2, 4, px.data()});
    };
    DecalItem glow, both;
    glow.size = both.size = Vec3(2, 1, 2);
    glow.upper_fade = glow.lower_fade = both.upper_fade = both.lower_fade = 0.0f;
    glow.albedo_mix = 0.0f;
    glow.emission_texture = solid(0, 255, 0);
    glow.emission_energy = 2.0f;
    glow.transform.origin = Vec3(-3, 0, 0);
    both.albedo_texture = solid(255, 0, 0);
    both.emission_texture = solid(0, 0, 255);
    both.emission_energy = 2.0f;
    both.transform.origin = Vec3(3, 0, 0);
    world.decals.add(&glow);
    Vec2 size(W, H);
    auto at = [&](const std::vector<uint8_t>& p, Vec3 w) {
        Vec2 s = cam.project(w, size);
        return pixel(p, int(s.x), int(s.y));
    };
    auto green = [](Color c) { return c.g > 0.7f && c.r < 0.5f && c.b < 0.5f; };
    std::vector<uint8_t> alone = frame(world);
    EXPECT_TRUE(green(at(alone, glow.transform.origin)));
    world.decals.add(&both);
    std::vector<uint8_t> px = frame(world);
    EXPECT_TRUE(green(at(px, glow.transform.origin)));
    Color c = at(px, both.transform.origin);
    EXPECT_GT(c.b, 0.7f);
    EXPECT_GT(c.r, c.g + 0.1f) << "the albedo picture shows under the emission";
}

}  // namespace
}  // namespace eng::test
