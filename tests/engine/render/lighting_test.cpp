#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"

namespace eng::test {
namespace {

class LightingTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!renderer) return;
        cam = camera_looking({0, 6, 0.01f}, {0, 0, 0});
        world.cameras.add(&cam);
        env.environment.background = Background::Color;
        env.environment.background_color = Color(0, 0, 0);
        env.environment.ambient_from_sky = false;
        env.environment.ambient_color = Color(0, 0, 0);
        env.environment.reflection_energy = 0.0f;
        world.environments.add(&env);
        sun.transform.basis = Mat3(1.0f);
        world.directional_lights.add(&sun);
    }
    // Aims the sun so that it travels along `dir`.
    void aim_sun(Vec3 dir) {
        Vec3 f = safe_normalize(dir);
        Vec3 up = std::abs(f.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Vec3 r = safe_normalize(glm::cross(f, up));
        sun.transform.basis = Mat3(r, glm::cross(r, f), -f);
    }
    // A square floor of `floor_size` whose top is y = 0 and a cube of `box_size` at `box_at`.
    void floor_and_box(float floor_size, float box_size, Vec3 box_at) {
        floor.mesh = make_box_mesh(Vec3(floor_size, 0.2f, floor_size));
        floor.transform.origin = Vec3(0, -0.1f, 0);
        box.mesh = make_box_mesh(Vec3(box_size));
        box.transform.origin = box_at;
        world.meshes.add(&floor);
        world.meshes.add(&box);
    }
    RenderWorld world;
    MeshItem floor, box;
    CameraItem cam;
    EnvironmentItem env;
    DirectionalLightItem sun;
};

// Seen from above, a cube lit from +x shows its top lit by a grazing light and a floor lit brightly where the
// light falls; seen from the side, the face turned to the light is brighter than the face turned away.
TEST_F(LightingTest, LitSideOfBoxIsBrighter) {
    MeshItem box;
    box.mesh = make_box_mesh(Vec3(1.0f));
    world.meshes.add(&box);
    aim_sun({-1, -0.2f, 0});  // light from +x, a little above
    cam = camera_looking({0, 0.3f, 4}, {0, 0, 0}, 50.0f);
    box.transform.basis = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    auto px = frame(world);
    // Rotated 45 degrees: the right half of the box faces +x (lit), the left half faces -x (dark).
    Color right = pixel(px, W / 2 + 8, H / 2);
    Color left = pixel(px, W / 2 - 8, H / 2);
    EXPECT_GT(luma(right), luma(left) + 0.2f);
    EXPECT_LT(luma(left), 0.05f);
}

// A box on a floor, sun from straight above-and-left: the shadow falls to the right of the box, not left.
TEST_F(LightingTest, ShadowFallsAwayFromTheLight) {
    floor_and_box(20, 1.0f, Vec3(0, 1.5f, 0));  // floating: its shadow is a separate patch on the floor
    sun.shadows = true;
    sun.shadow_filter = ShadowFilter::Hard;
    aim_sun({1, -1, 0});  // travels to +x and down: the shadow lands 1.5 m to the +x side
    cam = camera_looking({0, 12, 0.01f}, {0, 0, 0}, 40.0f);
    auto lit = frame(world);
    // Project the expected shadow centre and its mirror image into the picture.
    Vec2 shadow = cam.project({1.5f, 0, 0}, Vec2(W, H));
    Vec2 mirror = cam.project({-2.5f, 0, 0}, Vec2(W, H));
    Color in_shadow = pixel(lit, static_cast<int>(shadow.x), static_cast<int>(shadow.y));
    Color in_light = pixel(lit, static_cast<int>(mirror.x), static_cast<int>(mirror.y));
    EXPECT_GT(luma(in_light), luma(in_shadow) + 0.3f);

    sun.shadows = false;
    auto unshadowed = frame(world);
    Color same_spot = pixel(unshadowed, static_cast<int>(shadow.x), static_cast<int>(shadow.y));
    EXPECT_GT(luma(same_spot), luma(in_shadow) + 0.3f) << "darkness came from the shadow map";
}

TEST_F(LightingTest, ShadowOpacityZeroCastsNothing) {
    floor_and_box(20, 1.0f, Vec3(0, 1.5f, 0));
    sun.shadows = true;
    sun.shadow_opacity = 0.0f;
    aim_sun({1, -1, 0});
    cam = camera_looking({0, 12, 0.01f}, {0, 0, 0}, 40.0f);
    auto px = frame(world);
    Vec2 shadow = cam.project({1.5f, 0, 0}, Vec2(W, H));
    Vec2 mirror = cam.project({-2.5f, 0, 0}, Vec2(W, H));
    EXPECT_NEAR(luma(pixel(px, int(shadow.x), int(shadow.y))), luma(pixel(px, int(mirror.x), int(mirror.y))),
                0.03f);
}

// Every filter level gives a shadow (the number of taps differs, not where it falls).
TEST_F(LightingTest, EveryShadowFilterDarkens) {
    floor_and_box(20, 2.0f, Vec3(0, 3.0f, 0));  // high enough that the camera sees the floor under its edge
    sun.shadows = true;
    aim_sun({0, -1, 0.0001f});
    cam = camera_looking({3, 12, 0.01f}, {3, 0, 0}, 40.0f);
    Vec2 under = cam.project({0.8f, 0, 0}, Vec2(W, H));
    Vec2 open = cam.project({5.0f, 0, 0}, Vec2(W, H));
    for (ShadowFilter f : {ShadowFilter::Hard, ShadowFilter::SoftLow, ShadowFilter::Medium}) {
        sun.shadow_filter = f;
        auto px = frame(world);
        EXPECT_GT(luma(pixel(px, int(open.x), int(open.y))),
                  luma(pixel(px, int(under.x), int(under.y))) + 0.3f)
            << static_cast<int>(f);
    }
}

// The shadow map covers only where casters lie, but a caster outside the camera's view still darkens the
// floor in view, and the far floor where nothing casts stays lit.
TEST_F(LightingTest, CasterOutsideTheViewStillCastsIntoIt) {
    floor_and_box(60, 1.0f, Vec3(-4, 5, 0));  // level with the camera, far off to its side
    floor.cast_shadows = false;               // the map then covers the box alone
    sun.shadows = true;
    sun.shadow_filter = ShadowFilter::Hard;
    aim_sun({1, -1, 0});  // the box's shadow lands at (1, 0, 0)
    cam = camera_looking({1, 6, 0.01f}, {1, 0, 0}, 40.0f);
    ASSERT_LT(cam.project(box.transform.origin, Vec2(W, H)).x, 0.0f) << "the box must be out of view";
    auto px = frame(world);
    Vec2 shadow = cam.project({1, 0, 0}, Vec2(W, H));
    Vec2 open = cam.project({1, 0, 1.5f}, Vec2(W, H));
    EXPECT_GT(luma(pixel(px, int(open.x), int(open.y))),
              luma(pixel(px, int(shadow.x), int(shadow.y))) + 0.3f);
}

// The shadow map is drawn again only when what it holds would change: a still scene gives the same
// picture frame after frame, a moved caster moves its shadow, and another view's sun in between does
// not leave its shadow behind.
TEST_F(LightingTest, ShadowMapIsRedrawnWhenItsContentChanges) {
    floor_and_box(20, 1.0f, Vec3(0, 1.5f, 0));
    sun.shadows = true;
    sun.shadow_filter = ShadowFilter::Hard;
    aim_sun({1, -1, 0});
    cam = camera_looking({0, 12, 0.01f}, {0, 0, 0}, 40.0f);
    auto first = frame(world);
    EXPECT_EQ(frame(world), first) << "a still scene";

    Vec2 old_spot = cam.project({1.5f, 0, 0}, Vec2(W, H));
    Vec2 new_spot = cam.project({1.5f, 0, 3.0f}, Vec2(W, H));
    box.transform.origin = Vec3(0, 1.5f, 3.0f);
    auto moved = frame(world);
    EXPECT_GT(luma(pixel(moved, int(old_spot.x), int(old_spot.y))),
              luma(pixel(moved, int(new_spot.x), int(new_spot.y))) + 0.3f);
    box.transform.origin = Vec3(0, 1.5f, 0);
    EXPECT_EQ(frame(world), first) << "moved back";

    // An off-screen view with its own sun and caster fills the shared shadow map in between.
    RenderWorld other;
    CameraItem other_cam = camera_looking({0, 12, 0.01f}, {0, 0, 0}, 40.0f);
    other.cameras.add(&other_cam);
    EnvironmentItem other_env;
    other.environments.add(&other_env);
    DirectionalLightItem other_sun;
    other_sun.shadows = true;
    other_sun.transform.basis = sun.transform.basis;
    other.directional_lights.add(&other_sun);
    MeshItem wall;
    wall.mesh = make_box_mesh(Vec3(8, 8, 0.5f));
    other.meshes.add(&wall);
    ViewportItem view;
    view.world = &other;
    view.width = view.height = 32;
    world.viewports.add(&view);
    frame(world);
    world.viewports.remove(&view);
    EXPECT_EQ(frame(world), first) << "the other view's shadow map was kept";
}

// An omni light brightens the floor within its range and nothing beyond it.
TEST_F(LightingTest, OmniLightReachesOnlyItsRange) {
    sun.visible = false;
    MeshItem floor;
    floor.mesh = make_box_mesh(Vec3(20, 0.2f, 20));
    floor.transform.origin = Vec3(0, -0.1f, 0);
    world.meshes.add(&floor);
    OmniLightItem omni;
    omni.transform.origin = Vec3(-2, 0.5f, 0);
    omni.range = 2.0f;
    omni.energy = 3.0f;
    world.omni_lights.add(&omni);
    cam = camera_looking({0, 10, 0.01f}, {0, 0, 0}, 50.0f);
    auto px = frame(world);
    Vec2 near = cam.project({-2, 0, 0}, Vec2(W, H));
    Vec2 far = cam.project({2, 0, 0}, Vec2(W, H));
    EXPECT_GT(luma(pixel(px, int(near.x), int(near.y))), 0.3f);
    EXPECT_LT(luma(pixel(px, int(far.x), int(far.y))), 0.02f);
}

// Lights are left out of draws they cannot reach; a mesh whose centre is far from the light but whose body
// passes under it (a big slab off to one side, a long plank turned on its axis) must still be lit there.
TEST_F(LightingTest, OmniLightReachesPartsOfMeshesFarFromTheirCentre) {
    sun.visible = false;
    struct Case {
        const char* name;
        Vec3 size;
        Vec3 origin;
        float turn;  // about +y, radians
    };
    const Case cases[] = {
        {"slab off to the side", Vec3(40, 0.2f, 40), Vec3(19, -0.1f, 0), 0.0f},
        {"turned plank", Vec3(28, 0.2f, 0.6f), Vec3(-9, -0.1f, -9), -0.785398f},
    };
    cam = camera_looking({0, 10, 0.01f}, {0, 0, 0}, 50.0f);
    OmniLightItem omni;
    omni.transform.origin = Vec3(0, 0.5f, 0);
    omni.range = 1.5f;
    omni.energy = 3.0f;
    world.omni_lights.add(&omni);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshItem slab;
        slab.mesh = make_box_mesh(c.size);
        slab.transform.origin = c.origin;
        slab.transform.basis = Mat3(glm::rotate(Mat4(1.0f), c.turn, Vec3(0, 1, 0)));
        world.meshes.add(&slab);
        auto px = frame(world);
        world.meshes.remove(&slab);
        Vec2 under = cam.project({0, 0, 0}, Vec2(W, H));
        EXPECT_GT(luma(pixel(px, int(under.x), int(under.y))), 0.3f);
    }
}

// Triplanar mapping needs no UVs: a striped texture shows on a mesh whose UVs are all zero.
TEST_F(LightingTest, TriplanarMappingIgnoresUvs) {
    sun.visible = false;
    env.environment.ambient_color = Color(1, 1, 1);
    std::vector<uint8_t> stripes(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2) {
            uint8_t* p = &stripes[(y * 8 + x) * 4];
            p[0] = p[1] = p[2] = 0;
        }
    TextureOptions opt;
    opt.repeat = true;
    opt.filter = TextureFilter::Nearest;
    auto m = std::make_shared<Material>();
    m->albedo_texture = renderer->create_texture({8, 8, 4, stripes.data()}, opt);
    m->filter = TextureFilter::Nearest;
    m->uv_scale = Vec3(0.25f);
    auto surfaces = make_box_mesh(Vec3(8, 0.2f, 8))->surfaces();
    for (auto& uv : surfaces[0].uvs) uv = Vec2(0.0f);
    MeshItem floor;
    floor.mesh = std::make_shared<Mesh>(surfaces);
    floor.material_override = m;
    world.meshes.add(&floor);
    auto spread = [&] {
        auto px = frame(world);
        float lo = 1, hi = 0;
        for (int x = W / 4; x < 3 * W / 4; ++x) {
            float l = luma(pixel(px, x, H / 2));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        return hi - lo;
    };
    EXPECT_LT(spread(), 0.05f) << "zero UVs read one texel";
    m->triplanar = true;
    EXPECT_GT(spread(), 0.5f);
}

// A box's normals all lie along an axis, so it takes one projection instead of three; the picture must be
// the one the full three-way blend gives (checked against the same box with its normals tipped a hair).
TEST_F(LightingTest, TriplanarBoxLooksLikeTheFullBlend) {
    sun.visible = false;
    env.environment.ambient_color = Color(1, 1, 1);
    std::vector<uint8_t> checker(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &checker[(y * 8 + x) * 4];
            p[0] = static_cast<uint8_t>(x * 32);
            p[1] = static_cast<uint8_t>(y * 32);
            p[2] = ((x + y) & 1) ? 255 : 0;
        }
    TextureOptions opt;
    opt.repeat = true;
    opt.filter = TextureFilter::Nearest;
    auto m = std::make_shared<Material>();
    m->albedo_texture = renderer->create_texture({8, 8, 4, checker.data()}, opt);
    m->filter = TextureFilter::Nearest;
    m->triplanar = true;
    m->uv_scale = Vec3(0.7f, 0.45f, 0.3f);
    auto exact = make_box_mesh(Vec3(2.0f, 1.4f, 1.7f));
    auto tipped_surfaces = exact->surfaces();
    for (auto& n : tipped_surfaces[0].normals) n = safe_normalize(n + Vec3(1e-3f, 2e-3f, 1.5e-3f));
    auto tipped = std::make_shared<Mesh>(tipped_surfaces);
    MeshItem box;
    box.material_override = m;
    box.transform.basis = glm::mat3_cast(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
    world.meshes.add(&box);
    cam = camera_looking({3, 3, 4}, {0, 0, 0}, 45.0f);
    box.mesh = exact;
    auto one = frame(world);
    box.mesh = tipped;
    auto three = frame(world);
    int differing = 0;
    for (size_t i = 0; i < one.size(); ++i)
        if (std::abs(int(one[i]) - int(three[i])) > 3) ++differing;
    EXPECT_LT(differing, 12) << "of " << one.size() << " channel values";

    // The top tipped: the faces still along an axis draw apart from it with one projection, and the
    // picture is still the full blend's, also once the mesh has been changed and changed back.
    auto mixed_surfaces = exact->surfaces();
    for (size_t v = 0; v < mixed_surfaces[0].normals.size(); ++v)
        if (mixed_surfaces[0].normals[v].y > 0.5f)
            mixed_surfaces[0].normals[v] = tipped_surfaces[0].normals[v];
    auto mixed = std::make_shared<Mesh>(mixed_surfaces);
    for (int round = 0; round < 2; ++round) {
        box.mesh = mixed;
        auto parts = frame(world);
        differing = 0;
        for (size_t i = 0; i < parts.size(); ++i)
            if (std::abs(int(parts[i]) - int(three[i])) > 3) ++differing;
        EXPECT_LT(differing, 12) << "round " << round << ", of " << parts.size() << " channel values";
        mixed->set_surfaces(round == 0 ? exact->surfaces() : mixed_surfaces);
        frame(world);
        mixed->set_surfaces(mixed_surfaces);
    }
}

}  // namespace
}  // namespace eng::test
