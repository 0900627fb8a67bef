/*
 * Builds a flat disc, runs it through one tween that ends in queue_free, and works out which
 * effects apply at a point. Patches are found through the GROUP they join in the constructor, so
 * surface_under needs no list of its own. The effect uses the stored radius, not the disc's scale,
 * so it has full reach while the patch still grows or fades.
 */
#include "game/match/surface_zone.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace pf {

namespace {
constexpr uint32_t LAYER_NO_BLOB_SHADOW = 2;
}

SurfaceZone::SurfaceZone(const std::string& kind, double radius, double life, eng::Node* owner)
    : eng::Node3D("SurfaceZone"), kind_(kind), radius_(radius), life_(life), owner_(owner) {
    if (owner) owner_life_ = owner->lifetime();
    // Computer drivers read the maker's name to leave their own patches alone.
    if (owner) set_meta("owner", owner->name());
    add_to_group(GROUP);
    set_meta("kind", kind);
    set_meta("radius", radius);
    bool ice = kind == "ice";
    auto mat = std::make_shared<eng::Material>();
    mat->albedo = ice ? eng::Color::hex(0xcdf3ff) : eng::Color::hex(0xc9700a);
    mat->albedo.a = ice ? 0.55f : 0.8f;
    mat->transparency = eng::Transparency::AlphaBlend;
    mat->roughness = 0.05f;
    mat->specular = 0.9f;
    float r = float(std::max(radius, 0.01));
    disc_ = add<eng::MeshInstance3D>(
        "Disc", eng::make_mesh(eng::cylinder_mesh(eng::CylinderShape{r, r, HEIGHT, 24, 0, true, true})), mat);
    disc_->set_cast_shadows(false);
    disc_->set_layers(LAYER_NO_BLOB_SHADOW);
}

// The raw pointer is handed out only while the owner's lifetime token lives. Without an owner the
// token is empty and counts as expired.
eng::Node* SurfaceZone::owner() const {
    return owner_life_.expired() ? nullptr : owner_;
}

void SurfaceZone::set_fade(double f) {
    fade_ = std::clamp(f, 0.0, 1.0);
    // Each patch fades on its own, so it owns its material copy.
    auto mat = std::make_shared<eng::Material>(*disc_->active_material(0));
    // Worked out from the full opacity, not the last one, so calls don't compound: ice at fade 0.5
    // gets 0.275. Both figures must match the constructor's.
    mat->albedo.a = float((kind_ == "ice" ? 0.55 : 0.8) * fade_);
    disc_->set_material_override(mat);
}

void SurfaceZone::_enter_tree() {
    // Entering the tree again must not start a second tween.
    if (started_) return;
    started_ = true;
    set_scale({0.3f, 1.0f, 0.3f});
    eng::Tween& tw = tree()->create_tween(this);
    tw.tween_property<eng::Vec3>([this](eng::Vec3 s) { set_scale(s); }, eng::Vec3(0.3f, 1, 0.3f),
                                 eng::Vec3(1.0f), GROW_TIME)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    // The hold is life less growing and fading: 5 s gives 0.25 + 4.2 + 0.55. A life under 0.9 s
    // still lasts 0.9 s.
    tw.tween_interval(std::max(life_ - 0.8, 0.1));
    tw.tween_property<double>([this](double f) { set_fade(f); }, 1.0, 0.0, FADE_TIME);
    tw.tween_callback([this] { queue_free(); });
}

SurfaceEffect surface_under(eng::SceneTree& tree, const eng::Vec3& position, const eng::Node* self) {
    SurfaceEffect e;
    if (position.y >= 0.8f) return e;
    for (eng::Node* n : tree.group(SurfaceZone::GROUP)) {
        auto* z = dynamic_cast<SurfaceZone*>(n);
        // Without the test on self, a null self would match patches that have no owner and skip
        // them.
        if (!z || (self && z->owner() == self)) continue;
        eng::Vec3 d = position - z->global_position();
        if (std::hypot(d.x, d.z) >= z->radius()) continue;
        // Overlaps don't add up: two ice patches still give 0.3, and ice with honey gives both
        // effects.
        if (z->kind() == "ice")
            e.grip = std::min(e.grip, 0.3);
        else
            e.drag = std::max(e.drag, 0.85);
    }
    return e;
}

}  // namespace pf
