/*
 * Answers questions about power-up kinds given as text, and builds what players see of them. The
 * lookups go through find_powerup and treat an unknown id as an empty or absent value, not as an
 * error. build_visual wraps build_icon's model in a bubble unless the kind is furnished, in which
 * case Props supplies the whole model. The icons are put together from the small mesh helpers and
 * draw their materials from one shared cache; spawn_zone is separate and limits how many patches
 * lie in the tree.
 */
#include "game/match/powerups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/catalog.h"
#include "game/match/surface_zone.h"
#include "game/world/props.h"

namespace pf {

namespace {

eng::MeshInstance3D* add_mesh(eng::Node& parent, const std::string& name, const eng::MeshData& data,
                              const eng::MaterialRef& mat) {
    auto* m = parent.add<eng::MeshInstance3D>(name, eng::make_mesh(data), mat);
    m->set_cast_shadows(false);
    return m;
}

eng::MeshInstance3D* sphere(eng::Node& parent, float r, const eng::MaterialRef& mat, int seg = 20,
                            int rings = 10) {
    return add_mesh(parent, "Sphere", eng::sphere_mesh(eng::SphereShape{r, 2 * r, seg, rings, false}), mat);
}

eng::MeshInstance3D* cylinder(eng::Node& parent, float r, float h, const eng::MaterialRef& mat,
                              int seg = 24) {
    return add_mesh(parent, "Cylinder", eng::cylinder_mesh(eng::CylinderShape{r, r, h, seg, 0, true, true}),
                    mat);
}

void rounded_box(eng::Node& parent, const eng::Vec3& size, const eng::MaterialRef& mat) {
    auto* box = add_mesh(parent, "Box", eng::box_mesh(size * 0.86f), mat);
    auto* round = sphere(*box, 0.5f, mat, 16, 8);
    round->set_scale(size * 1.12f);
}

// Children are placed in the turned frame, so an offset given along x swings round with the pivot.
eng::Node3D* pivot(eng::Node& parent, const eng::Vec3& degrees) {
    auto* p = parent.add<eng::Node3D>("Pivot");
    p->set_rotation(degrees * eng::DEG_F);
    return p;
}

}  // namespace

bool Powerups::is_kind(const std::string& kind) {
    return find_powerup(kind) != nullptr;
}
std::string Powerups::name(const std::string& kind) {
    const PowerupInfo* p = find_powerup(kind);
    return p ? std::string(p->name) : "";
}
std::string Powerups::hud_name(const std::string& kind) {
    const PowerupInfo* p = find_powerup(kind);
    return p ? std::string(p->hud) : "";
}
// An unknown kind and a known but untimed one both give no value; callers cannot tell them apart
// here.
std::optional<double> Powerups::duration(const std::string& kind) {
    const PowerupInfo* p = find_powerup(kind);
    if (!p || !is_timed(*p)) return std::nullopt;
    return p->duration;
}

// The returned material is shared by everyone who asked for the same look, so editing it would
// change them all; copy it first, as build_visual does for the bubble. The colour's own alpha is
// ignored, and opacity takes its place.
eng::MaterialRef Powerups::material(const eng::Color& color, double roughness, bool unshaded,
                                    double opacity) {
    using Key = std::tuple<uint32_t, int, bool, int>;
    static std::map<Key, eng::MaterialRef> cache;
    auto c8 = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Colour is rounded to 8 bits per channel and the two numbers to hundredths, so roughness 0.35
    // and 0.352 both become 35 and share one entry. The material keeps the exact values of
    // whichever request came first.
    Key key{(c8(color.r) << 16) | (c8(color.g) << 8) | c8(color.b), int(std::lround(roughness * 100)),
            unshaded, int(std::lround(opacity * 100))};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<eng::Material>();
    m->albedo = eng::Color(color.r, color.g, color.b, float(opacity));
    m->roughness = float(roughness);
    m->shading = unshaded ? eng::ShadingMode::Unshaded : eng::ShadingMode::Lit;
    if (opacity < 1.0) m->transparency = eng::Transparency::AlphaBlend;
    cache.emplace(key, m);
    return m;
}

std::unique_ptr<eng::Node3D> Powerups::build_icon(const std::string& kind) {
    auto icon = std::make_unique<eng::Node3D>("Icon");
    eng::Node3D& n = *icon;
    const PowerupInfo* info = find_powerup(kind);
    // The battery, the magnet and a kind not in the table show a plain yellow ball.
    switch (info ? info->kind : PowerupKind::Battery) {
        case PowerupKind::Ice:
            rounded_box(*pivot(n, {20, 35, 10}), eng::Vec3(0.42f), material(eng::Color::hex(0xbfefff), 0.08));
            break;
        case PowerupKind::Bubble:
            sphere(n, 0.3f, material(eng::Color::hex(0xffc9f0), 0.05, false, 0.75));
            sphere(n, 0.07f, material(eng::Color::hex(0xffffff), 0.35, true))
                ->set_position({-0.12f, 0.13f, 0.22f});
            break;
        case PowerupKind::Honey:
            cylinder(n, 0.2f, 0.34f, material(eng::Color::hex(0xf2a516), 0.2));
            // The jar's upper end is at 0.17 and the lid is 0.08 high, so a centre at 0.21 sets it
            // exactly on top.
            cylinder(n, 0.17f, 0.08f, material(eng::Color::hex(0xc0392b), 0.5))->set_position({0, 0.21f, 0});
            sphere(n, 0.09f, material(eng::Color::hex(0xf7b733), 0.15))->set_position({0.12f, 0.05f, 0.15f});
            break;
        case PowerupKind::Fan:
            // The tilt goes on the icon itself; build_visual later sets only its position, so the
            // rotation survives.
            n.set_rotation(eng::Vec3(-70, 0, 0) * eng::DEG_F);
            sphere(n, 0.09f, material(eng::Color::hex(0x2b3a55)));
            for (float a : {0.0f, 120.0f, 240.0f}) {
                // Each blade reaches from 0.02 to 0.34 along its pivot's x axis, so its inner end
                // is hidden in the hub of radius 0.09, and the three pivots spread the blades
                // evenly.
                auto* blade = sphere(*pivot(n, {0, 0, a}), 0.16f, material(eng::Color::hex(0x2ee6f0), 0.3));
                blade->set_position({0.18f, 0, 0});
                blade->set_scale({1.0f, 0.25f, 0.55f});
            }
            break;
        case PowerupKind::Feather: {
            eng::Node3D* p = pivot(n, {0, 0, -30});
            sphere(*p, 0.3f, material(eng::Color::hex(0xfff8ee), 0.6))->set_scale({0.45f, 1.0f, 0.12f});
            // The quill is 0.7 long against the feather's 0.6, so 0.05 sticks out at each end.
            cylinder(*p, 0.02f, 0.7f, material(eng::Color::hex(0xd9c7a6), 0.6), 8);
            break;
        }
        case PowerupKind::Tires: {
            eng::Node3D* p = pivot(n, {90, 0, 0});
            add_mesh(*p, "Tyre", eng::torus_mesh(0.13f, 0.3f, 24, 12),
                     material(eng::Color::hex(0x1d1f24), 0.7));
            cylinder(*p, 0.14f, 0.12f, material(eng::Color::hex(0xffd21f), 0.25));
            break;
        }
        case PowerupKind::Battery:
        case PowerupKind::Magnet:
            sphere(n, 0.25f, material(COLOR_YELLOW));
            break;
    }
    return icon;
}

std::unique_ptr<eng::Node3D> Powerups::build_visual(const std::string& kind) {
    const PowerupInfo* info = find_powerup(kind);
    if (info && info->look == PowerupLook::Furnished) return Props::build_powerup(kind);
    auto root = std::make_unique<eng::Node3D>("Powerup_" + kind);
    // Built once and shared by all bubbles. The cached material is copied before the rim and glow
    // are added, because other users of the same cache entry would otherwise get them too.
    static const eng::MaterialRef bubble_mat = [] {
        auto m = std::make_shared<eng::Material>(*material(COLOR_CYAN, 0.08, false, 0.28));
        m->rim_enabled = true;
        m->rim = 0.8f;
        m->emission_enabled = true;
        m->emission = COLOR_CYAN;
        m->emission_energy = 0.25f;
        return eng::MaterialRef(m);
    }();
    auto* bubble = sphere(*root, 0.55f, bubble_mat, 24, 12);
    bubble->set_name("Bubble");
    // Raised by its own radius, the bubble rests on the root's origin; the icon gets the same
    // height to sit in its centre.
    bubble->set_position({0, 0.55f, 0});
    auto* icon = static_cast<eng::Node3D*>(root->add_child(build_icon(kind)));
    icon->set_position({0, 0.55f, 0});
    return root;
}

SurfaceZone* Powerups::spawn_zone(eng::Node& parent, const std::string& kind, const eng::Vec3& position,
                                  double radius, double life, eng::Node* owner) {
    if (eng::SceneTree* tree = parent.tree()) {
        std::vector<eng::Node*> zones;
        // Patches already queued for deletion are left out: they would inflate the count, and the
        // front one could be a patch that is going anyway. With 24 live patches one is queued and
        // the new one brings the count back to 24. A parent outside a tree skips the limit.
        for (eng::Node* z : tree->nodes_in_group(SurfaceZone::GROUP))
            if (!z->is_queued_for_deletion()) zones.push_back(z);
        if (int(zones.size()) >= MAX_ZONES) zones.front()->queue_free();
    }
    auto zone = std::make_unique<SurfaceZone>(kind, radius, life, owner);
    // Only x and z of the given position are used; the height is fixed, so a car in the air still
    // leaves its patch on the table.
    zone->set_position({position.x, SurfaceZone::HEIGHT, position.z});
    return static_cast<SurfaceZone*>(parent.add_child(std::move(zone)));
}

}  // namespace pf
