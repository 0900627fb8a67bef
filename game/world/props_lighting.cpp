// Each table's light: the environment, the low warm sun with its shadow, a cool fill from the other side,
// the per-table tuning with its omni light, and the light decal over the top.
#include <optional>

#include "engine/render/decal_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/world_environment.h"
#include "game/world/props.h"
#include "game/world/props_textures.h"

namespace pf {

namespace {

using eng::Color;

struct OmniLamp {
    const char* name;
    uint32_t color;
    float energy, range, attenuation;
    eng::Vec3 position;
};

// One row of light values for a table. Tables without a row, such as the kitchen, desk and pool,
// take the defaults written out in Props::add_lighting.
struct Tuning {
    const char* table;
    uint32_t sun;
    float sun_energy;
    uint32_t ambient;
    float ambient_energy;
    uint32_t fill;
    float fill_energy;
    // Sky colours the row replaces; 0 keeps the default.
    uint32_t sky_top, sky_horizon, ground_horizon, ground_bottom;
    std::optional<OmniLamp> omni;
    std::optional<float> exposure;
};

// The rows are filled by position, so a field added to or moved within Tuning shifts the values in
// each row. The empty braces at the end leave the lamp and the exposure unset.
const Tuning TUNINGS[] = {
    {"picnic",
     0xfff1d6,
     2.0f,
     0xe4f2ff,
     0.72f,
     0xbfe6ff,
     0.35f,
     0x6fc0ec,
     0xd8f0ff,
     0x9fd07a,
     0x4f9a43,
     {},
     {}},
    {"workbench",
     0xdfe8ff,
     0.9f,
     0xd9dcd8,
     0.55f,
     0x9fb8c8,
     0.3f,
     0,
     0,
     0,
     0,
     OmniLamp{"WorkLamp", 0xffd69a, 2.2f, 26.0f, 0.8f, {0.0f, 12.0f, -1.0f}},
     {}},
    {"birthday", 0xffd9b8, 1.6f, 0xffe2d2, 0.7f, 0xf7b8d0, 0.3f, 0, 0, 0, 0, {}, {}},
    // The fire sits below the top, to the right and toward the back wall.
    {"christmas",
     0xffcf9a,
     1.45f,
     0xffd2a8,
     0.6f,
     0xff9a5a,
     0.32f,
     0xe8b88a,
     0,
     0,
     0x5a2a20,
     OmniLamp{"FireGlow", 0xff9a48, 2.4f, 24.0f, 1.2f, {17.0f, -5.0f, -18.0f}},
     {}},
    {"bathroom",
     0xfff6ea,
     1.45f,
     0xe6f4ff,
     0.6f,
     0xbfe6ff,
     0.36f,
     0xd8f0ff,
     0xffffff,
     0xbfe6f0,
     0x5aa9c9,
     {},
     1.05f},
    {"carousel", 0xffd9a8, 1.7f, 0xffe6c8, 0.64f, 0xc8e0b8, 0.3f, 0, 0, 0, 0, {}, {}},
};

// The result points into the constant table and stays valid for the whole run. Null is an ordinary
// answer meaning "use the defaults", so callers test it before each use.
const Tuning* tuning_of(const std::string& id) {
    for (const Tuning& t : TUNINGS)
        if (id == t.table) return &t;
    return nullptr;
}

uint32_t background_of(const std::string& id) {
    static const std::pair<const char*, uint32_t> rows[] = {
        {"kitchen", 0x2c6b68},  {"pool", 0x1d3d3a},      {"picnic", 0x9ed6ee},   {"workbench", 0x39474a},
        {"birthday", 0xe9bf96}, {"christmas", 0x3a2620}, {"bathroom", 0xa9d6e0}, {"carousel", 0x5f7d68},
    };
    for (const auto& [name, rgb] : rows)
        if (id == name) return rgb;
    // Reached by the desk, which has no row above, as well as by unknown ids.
    return 0x21585c;
}

// -z along `dir`, +y as up (a light shines along its -z).
eng::Mat3 aim(const eng::Vec3& dir) {
    // The light shines along -z, so z is the reverse of `dir`; x and y follow from cross products,
    // which keeps the basis right-handed. `dir` need not have length 1 but must not point straight
    // up or down: its cross product with +y would be zero and leave no x axis.
    eng::Vec3 z = -eng::safe_normalize(dir);
    eng::Vec3 x = eng::safe_normalize(glm::cross(eng::Vec3(0, 1, 0), z));
    return eng::Mat3(x, glm::cross(z, x), z);
}

void add_decal(eng::Node3D& root, eng::TextureId picture, const eng::Vec3& size, float energy) {
    auto* d = root.add<eng::Decal3D>("SunBeams");
    d->set_position({0.0f, 0.6f, 0.0f});
    d->set_size(size);
    d->set_emission_texture(picture);
    // With no albedo mixed in and the picture set as emission only, the decal adds light and
    // leaves the surfaces' own colours alone.
    d->item().albedo_mix = 0.0f;
    d->item().emission_energy = energy;
    d->item().upper_fade = 0.05f;
    d->item().lower_fade = 0.05f;
    // The top and what stands on it, cars included.
    d->set_cull_mask(3);
}

}  // namespace

void Props::add_lighting(eng::Node3D& root, const std::string& table_id) {
    const Tuning* tune = tuning_of(table_id);
    // The direction the light travels: down and toward +x and +z. The sun light and the sky below
    // both use it, so reflections and shadows agree on where the sun is.
    const eng::Vec3 sun_dir = eng::safe_normalize(eng::Vec3(0.55f, -1.0f, 0.5f));

    auto* env_node = root.add<eng::WorldEnvironment>("WorldEnvironment");
    eng::Environment& e = env_node->environment();
    e.background = eng::Background::Color;
    e.background_color = Color::hex(background_of(table_id));
    e.ambient_color = Color::hex(tune ? tune->ambient : 0xffe4c4);
    e.ambient_energy = tune ? tune->ambient_energy : 0.62f;
    e.ambient_from_sky = false;
    // The sky is only the source of reflections; the background stays the plain colour.
    uint32_t top = 0xbfe3dc, horizon = 0xfff0d6, ground_h = 0xe2a868, ground_b = 0x2f6f6a;
    // The four colours are replaced one by one, so a row may change just some. Christmas gives a
    // sky top and a ground bottom and keeps the default horizons. As 0 means "keep", a row cannot
    // ask for pure black here.
    if (tune) {
        if (tune->sky_top) top = tune->sky_top;
        if (tune->sky_horizon) horizon = tune->sky_horizon;
        if (tune->ground_horizon) ground_h = tune->ground_horizon;
        if (tune->ground_bottom) ground_b = tune->ground_bottom;
    }
    e.sky.top = Color::hex(top);
    e.sky.horizon = Color::hex(horizon);
    // One ground colour here: halfway from the ground's horizon to its bottom.
    e.sky.ground = Color::hex(ground_h).lerp(Color::hex(ground_b), 0.5f);
    // Negated because this is the way toward the sun, while sun_dir is the way its light travels.
    e.sky.sun_direction = -sun_dir;
    e.tonemap = eng::ToneMapper::AgX;
    // Parsed as (tune && tune->exposure) ? ... : ..., so the optional is read only when both the
    // row and the value exist. Bathroom's 1.05 is the one override.
    e.exposure = tune && tune->exposure ? *tune->exposure : 1.18f;
    e.adjustments = true;
    e.saturation = 1.18f;
    e.contrast = 1.04f;
    e.glow = true;
    e.glow_intensity = 0.45f;
    e.glow_strength = 1.1f;
    e.glow_bloom = 0.04f;
    e.glow_threshold = 1.1f;
    e.glow_blend = eng::GlowBlend::Softlight;

    auto* sun = root.add<eng::DirectionalLight3D>("Sun");
    sun->set_transform(eng::Transform{aim(sun_dir), {0.0f, 10.0f, 0.0f}});
    sun->set_color(Color::hex(tune ? tune->sun : 0xffdcae));
    sun->set_energy(tune ? tune->sun_energy : 1.75f);
    sun->set_shadows(true);
    sun->set_shadow_filter(eng::ShadowFilter::Medium);
    sun->item().shadow_bias = 0.02f;
    sun->item().shadow_normal_bias = 0.6f;
    sun->item().shadow_opacity = 0.82f;
    sun->item().shadow_max_distance = 34.0f;
    sun->item().shadow_fade_start = 0.95f;

    auto* fill = root.add<eng::DirectionalLight3D>("Fill");
    // Points toward -x and -z where the sun points toward +x and +z, so it lights the sides the
    // sun leaves dark.
    fill->set_transform(eng::Transform{aim({-0.6f, -0.5f, -0.6f}), eng::Vec3(0.0f)});
    fill->set_color(Color::hex(tune ? tune->fill : 0xa8e0d6));
    fill->set_energy(tune ? tune->fill_energy : 0.28f);
    // Only the sun casts shadows of these two; a second set from the opposite side would cross the
    // first and cost another shadow pass.
    fill->set_shadows(false);

    // Both tests are needed: the kitchen has no row at all, and picnic has a row without a lamp.
    // The lamp's node takes its name from the row.
    if (tune && tune->omni) {
        const OmniLamp& o = *tune->omni;
        auto* lamp = root.add<eng::OmniLight3D>(o.name);
        lamp->set_position(o.position);
        lamp->set_color(Color::hex(o.color));
        lamp->set_energy(o.energy);
        lamp->set_range(o.range);
        lamp->set_attenuation(o.attenuation);
    }
}

void Props::add_light_decal(eng::Node3D& root, const std::string& table_id) {
    // These two tables get no decal node at all, so code looking for "SunBeams" must expect it to
    // be absent.
    if (table_id == "picnic" || table_id == "bathroom") return;
    if (table_id == "pool" || table_id == "workbench") {
        // Made in code, so these two always have their glow.
        add_decal(root, PropTextures::texture("lamp_glow"), {TABLE_W + 4.0f, 3.0f, TABLE_D + 6.0f}, 0.22f);
        return;
    }
    // Checked before the texture is asked for, so a missing picture means no decal instead of one
    // with nothing to show.
    if (PropTextures::image("sunbeams").empty()) return;
    add_decal(root, PropTextures::texture("sunbeams"), {TABLE_W + 0.4f, 3.0f, TABLE_D + 0.4f}, 0.3f);
}

}  // namespace pf
