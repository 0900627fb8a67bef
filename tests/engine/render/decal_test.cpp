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

}  // namespace
}  // namespace eng::test
