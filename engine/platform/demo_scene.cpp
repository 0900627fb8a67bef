/*
 * Fills a scene tree with a fixed toy scene in one pass: environment and sun first, then camera,
 * floor, table, boxes, lamp and title, with optional sparks last. Generated images become textures
 * on the given renderer, and materials then refer to them by id. Sizes and positions are tied
 * together around a table top at y = 0, so changing one part usually means moving its neighbours.
 */
#include "engine/platform/demo_scene.h"

#include "engine/image/gradient_image.h"
#include "engine/image/gradient_noise.h"
#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/camera_3d.h"
#include "engine/render/decal_3d.h"
#include "engine/render/image_texture.h"
#include "engine/render/label_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/particle_bridge.h"
#include "engine/render/world_environment.h"

namespace eng {

namespace {

// Makes a new material on each call; a texture id of 0 leaves it plain white times the colour.
MaterialRef lit(const Color& c, float roughness, TextureId tex = 0) {
    auto m = std::make_shared<Material>();
    m->albedo = c;
    m->roughness = roughness;
    m->albedo_texture = tex;
    return m;
}

}  // namespace

void build_demo_scene(SceneTree& tree, Renderer& renderer, const DemoOptions& options) {
    Node* root = tree.root()->add<Node3D>("Demo");

    auto* env_node = root->add<WorldEnvironment>();
    Environment& env = env_node->environment();
    env.background = Background::Sky;
    env.sky.top = Color::hex(0x3f7fd4);
    env.sky.horizon = Color::hex(0xf4dcc0);
    env.sky.ground = Color::hex(0x6a5644);
    env.sky.curve = 0.25f;
    // Shared with the sun light below, so the disc in the sky and the direction of the light
    // agree.
    env.sky.sun_direction = safe_normalize(Vec3(-0.45f, 0.75f, 0.5f));
    env.sky.sun_color = Color::hex(0xfff0d0);
    // Must be off here: with a sky background, the sky's gradient would otherwise replace the warm
    // ambient colour set next.
    env.ambient_from_sky = false;
    env.ambient_color = Color::hex(0xc9b8a4);
    env.ambient_energy = 0.6f;
    env.reflection_energy = 0.5f;
    env.tonemap = ToneMapper::AgX;
    env.exposure = 1.25f;
    env.adjustments = true;
    env.saturation = 1.25f;
    env.contrast = 1.08f;
    env.glow = options.glow;
    env.glow_threshold = 0.9f;
    env.glow_intensity = 0.7f;
    env.glow_blend = GlowBlend::Softlight;
    env.glow_downscale = 4;

    auto* sun = root->add<DirectionalLight3D>("Sun");
    // The light has no position set, so aiming it at the point opposite the sun makes it shine
    // away from the disc.
    sun->look_at(-env.sky.sun_direction);
    sun->set_color(Color::hex(0xffe8c8));
    sun->set_energy(2.2f);
    sun->set_shadows(options.shadows);
    sun->set_shadow_filter(ShadowFilter::SoftLow);
    sun->item().shadow_max_distance = 45.0f;

    auto* cam = root->add<Camera3D>("Camera");
    // The eye is 13.5 above and 17 behind its target, which tilts the view down by about 38
    // degrees.
    cam->set_position(Vec3(0.0f, 13.0f, 17.5f));
    cam->look_at(Vec3(0.0f, -0.5f, 0.5f));
    cam->set_perspective(50.0f, 0.1f, 300.0f);
    cam->make_current();

    Image checker = checker_image(256, 256, 32, Color::hex(0xe6d6bf), Color::hex(0xc9b295));
    TextureOptions repeat;
    // The floor's UV scale of 12 runs far past 1, so the texture has to wrap. The wood grain
    // reuses these options.
    repeat.repeat = true;
    repeat.mipmaps = true;
    TextureId checker_tex = create_texture_from_image(renderer, checker, repeat);
    // The result of lit is copied into a material that can still be edited here before the mesh
    // gets it.
    auto floor_mat = std::make_shared<Material>(*lit(Color(1, 1, 1), 0.85f, checker_tex));
    floor_mat->uv_scale = Vec3(12.0f);
    auto* floor = root->add<MeshInstance3D>("Floor", make_mesh(plane_mesh(Vec2(120.0f), 15, 15)), floor_mat);
    // The floor height matches the table: legs 5.4 tall centred at -3.3 run from -0.6, the
    // underside of the top, down to -6.
    floor->set_position(Vec3(0, -6.0f, 0));
    // Subdivided: a software rasteriser is very slow on huge triangles that reach behind the camera.
    floor->set_cast_shadows(false);  // nothing lies below it; spares the shadow pass a huge quad

    NoiseSettings ns;
    ns.seed = 7;
    ns.frequency = 0.05f;
    ns.octaves = 4;
    // Grain: the noise squeezed into a narrow light band so the wood reads as one warm colour.
    Image grain = noise_image(128, 128, ns, true);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x) {
            // Maps noise 0..1 to 0.78..1, so 0.5 becomes 0.89; the wood's albedo then supplies the
            // colour.
            float v = 0.78f + 0.22f * grain.get_pixel(x, y).r;
            grain.set_pixel(x, y, Color(v, v, v, 1.0f));
        }
    TextureId wood_tex = create_texture_from_image(renderer, grain, repeat);
    auto wood = std::make_shared<Material>(*lit(Color::hex(0xd99a62), 0.6f, wood_tex));
    // The grain is projected along the three axes instead of following the box's UVs. The uneven
    // scale repeats it four times as often along Y (0.6) as along X and Z (0.15).
    wood->triplanar = true;
    wood->uv_scale = Vec3(0.15f, 0.6f, 0.15f);
    wood->clearcoat_enabled = true;
    wood->clearcoat = 0.4f;
    root->add<MeshInstance3D>("Table", make_mesh(box_mesh(Vec3(22.0f, 0.6f, 13.0f))), wood)
        ->set_position(Vec3(0, -0.3f, 0));
    auto leg_mat = lit(Color::hex(0x8a5a3a), 0.7f);
    // The signs give the four corners. Outer leg faces end at 10.2 + 0.4 = 10.6 and 5.7 + 0.4 =
    // 6.1, inside the top's edges at 11 and 6.5.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            root->add<MeshInstance3D>("Leg", make_mesh(box_mesh(Vec3(0.8f, 5.4f, 0.8f))), leg_mat)
                ->set_position(Vec3(sx * 10.2f, -3.3f, sz * 5.7f));

    const Color colours[4] = {Color::hex(0xe63b2e), Color::hex(0x2e7de6), Color::hex(0xf2c230),
                              Color::hex(0x3bbf5a)};
    // A height of 0.8 is half the 1.6 cube, so the boxes rest exactly on the table.
    const Vec3 spots[4] = {
        {-6.5f, 0.8f, -2.5f}, {5.5f, 0.8f, -3.0f}, {-3.0f, 0.8f, 3.2f}, {6.5f, 0.8f, 2.8f}};
    MeshRef cube = make_mesh(box_mesh(Vec3(1.6f)));
    for (int i = 0; i < 4; ++i) {
        // The cube mesh is shared, but each box needs its own material because the colours differ.
        auto m = std::make_shared<Material>(*lit(colours[i], 0.35f));
        m->clearcoat_enabled = true;
        m->clearcoat_roughness = 0.2f;
        m->rim_enabled = true;
        m->rim = 0.3f;
        auto* box = root->add<MeshInstance3D>("Box", cube, m);
        box->set_position(spots[i]);
        // Turns the boxes by -0.5, -0.1, 0.3 and 0.7 so they don't stand in line.
        box->set_rotation(Vec3(0.0f, 0.4f * static_cast<float>(i) - 0.5f, 0.0f));
    }

    // A soft contact shadow under the blue box, a mark a real shadow map would miss at this size.
    ColorRamp blob{{0.0f, Color(0, 0, 0, 0.6f)}, {1.0f, Color(0, 0, 0, 0.0f)}};
    TextureId blob_tex = create_texture_from_image(renderer, radial_gradient_image(64, 64, blob));
    auto* decal = root->add<Decal3D>("BlobShadow");
    // Index 1 is the blue box. The decal's box must reach below y = 0, or the table top would lie
    // outside the projection.
    decal->set_position(Vec3(spots[1].x, 0.5f, spots[1].z));
    decal->set_size(Vec3(3.0f, 1.2f, 3.0f));
    decal->set_albedo_texture(blob_tex);

    auto* glowing = root->add<MeshInstance3D>("Lamp", make_mesh(sphere_mesh(0.35f, 16, 8)));
    auto lamp = std::make_shared<Material>(*lit(Color::hex(0xfff3d0), 0.5f));
    lamp->emission_enabled = true;
    lamp->emission = Color::hex(0xffb347);
    lamp->emission_energy = 4.0f;
    glowing->set_material_override(lamp);
    glowing->set_position(Vec3(0.5f, 0.5f, 0.0f));
    auto* omni = root->add<OmniLight3D>("LampLight");
    // Placed above the lamp sphere, whose top is at 0.5 + 0.35 = 0.85, so the light is not
    // enclosed by the mesh.
    omni->set_position(Vec3(0.5f, 1.0f, 0.0f));
    omni->set_color(Color::hex(0xffb347));
    omni->set_energy(2.0f);
    omni->set_range(6.0f);

    auto* label = root->add<Label3D>("Title", "Plofrand");
    label->set_position(Vec3(0.0f, 3.2f, -4.0f));
    label->set_font_size(64);
    label->set_pixel_size(0.02f);
    label->set_modulate(Color::hex(0xfff6e0));
    label->set_outline(6, Color::hex(0x3a2414));

    if (options.particles) {
        EmitterParams p;
        p.amount = 64;
        p.lifetime = 1.6;
        p.direction = Vec3(0, 1, 0);
        p.spread = 25.0f;
        p.initial_velocity_min = 2.0f;
        p.initial_velocity_max = 3.5f;
        // A spark leaving straight up at 2.0 peaks after 1 second and then sinks, while one at 3.5
        // is still rising when its 1.6 seconds end.
        p.gravity = Vec3(0, -2.0f, 0);
        p.scale_min = 0.8f;
        p.scale_max = 1.4f;
        p.scale_curve = Curve::linear(1.0f, 0.2f);
        // Alpha falls to 0 by the end of life, so sparks fade out instead of popping.
        p.color_ramp = ColorRamp{{0.0f, Color::hex(0xffe08a)}, {1.0f, Color(1.0f, 0.45f, 0.2f, 0.0f)}};
        p.preprocess = 2.0;
        p.seed = 3;
        auto* sparks = root->add<ParticleEmitter3D>("Sparks", p);
        sparks->set_position(Vec3(0.5f, 0.7f, 0.0f));
        sparks->mesh = std::make_shared<MeshData>(quad_mesh(Vec2(0.18f)));
        ColorRamp dot{{0.0f, Color(1, 1, 1, 1)}, {0.5f, Color(1, 1, 1, 0.6f)}, {1.0f, Color(1, 1, 1, 0)}};
        // Edits a copy, so the bridge's default material stays as it was for other emitters.
        auto spark_mat = std::make_shared<Material>(*ParticleBridge::default_material());
        spark_mat->albedo_texture = create_texture_from_image(renderer, radial_gradient_image(32, 32, dot));
        spark_mat->emission_enabled = true;
        spark_mat->emission = Color::hex(0xff9a40);
        spark_mat->emission_energy = 1.5f;
        spark_mat->billboard = true;
        // The bridge is the tree's own, and the material is set for this emitter alone.
        auto& bridge = tree.ext<ParticleBridge>();
        bridge.attach(tree);
        bridge.set_material(sparks, spark_mat);
    }
}

}  // namespace eng
