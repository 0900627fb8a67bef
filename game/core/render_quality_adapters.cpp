/*
 * Connects the quality rules to the renderer's node types. Each adapter casts the node to its own
 * type and returns an empty list when that fails; otherwise it returns properties whose functions
 * read and write that node directly. QualityRules::apply then stores the builder's value under the
 * property's key and sets what the rule makes of it.
 */
#include "game/core/render_quality_adapters.h"

#include "engine/render/decal_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/world_environment.h"

namespace pf {

namespace {

using eng::Variant;

// Wraps typed accessors and a plain bool rule in the Variant form that QualityProperty needs. The
// rule is a function pointer, so a lambda passed for it must capture nothing.
template <class T, class Get, class Set>
QualityProperty bool_prop(const char* key, T* node, Get get, Set set, bool (*rule)(bool, int)) {
    // The node is captured as a raw pointer, so a property may be used only while its node lives.
    return {key, [node, get] { return Variant(bool(get(*node))); },
            [node, set](const Variant& v) { set(*node, v.as_bool()); },
            [rule](const Variant& b, int q) { return Variant(rule(b.as_bool(), q)); }};
}

// The vignette rule knows only the quality, so its entry adds the builder's flag itself: a
// vignette the builder left off stays off at every level.
std::vector<QualityProperty> environment(eng::Node& n) {
    auto* env = dynamic_cast<eng::WorldEnvironment*>(&n);
    if (!env) return {};
    return {
        bool_prop(
            "q_glow", env, [](eng::WorldEnvironment& e) { return e.environment().glow; },
            [](eng::WorldEnvironment& e, bool v) { e.environment().glow = v; },
            &QualityRules::environment_glow),
        {"q_reflection", [env] { return Variant(double(env->environment().reflection_energy)); },
         [env](const Variant& v) { env->environment().reflection_energy = float(v.as_real()); },
         [](const Variant& b, int q) {
             // The float travels as a double and back, which loses nothing, so the builder's exact
             // value returns at any level above 0.
             return Variant(double(QualityRules::environment_reflection(float(b.as_real()), q)));
         }},
        // This renderer keeps the far depth of field with the view's environment, not the camera.
        // The 3D view's share of the window follows the quality alone.
        {"q_render_scale", [env] { return Variant(double(env->environment().render_scale)); },
         [env](const Variant& v) { env->environment().render_scale = float(v.as_real()); },
         [](const Variant&, int q) { return Variant(QualityRules::render_scale(q)); }},
        bool_prop(
            "q_dof_far", env, [](eng::WorldEnvironment& e) { return e.environment().dof_far; },
            [](eng::WorldEnvironment& e, bool v) { e.environment().dof_far = v; }, &QualityRules::camera_dof),
        bool_prop(
            "q_vignette", env, [](eng::WorldEnvironment& e) { return e.environment().vignette; },
            [](eng::WorldEnvironment& e, bool v) { e.environment().vignette = v; },
            [](bool builder, int q) { return builder && QualityRules::vignette_visible(q); }),
    };
}

std::vector<QualityProperty> directional(eng::Node& n) {
    auto* light = dynamic_cast<eng::DirectionalLight3D*>(&n);
    if (!light) return {};
    return {
        bool_prop(
            "q_shadows", light, [](eng::DirectionalLight3D& l) { return l.item().shadows; },
            [](eng::DirectionalLight3D& l, bool v) { l.item().shadows = v; }, &QualityRules::light_shadows),
        // This renderer filters soft shadows in three steps: hard, low (for "very low" and "low"), medium.
        {"q_shadow_filter", [light] { return Variant(int(light->item().shadow_filter)); },
         [light](const Variant& v) { light->item().shadow_filter = eng::ShadowFilter(v.as_int()); },
         [](const Variant&, int q) {
             // Ignores the builder's filter: 0 gives Hard, 1 and 2 give SoftLow, 3 gives Medium.
             // At 0 the shadows rule above has switched shadows off as well.
             int level = QualityRules::shadow_filter(q);
             return Variant(int(level == 0   ? eng::ShadowFilter::Hard
                                : level == 3 ? eng::ShadowFilter::Medium
                                             : eng::ShadowFilter::SoftLow));
         }}};
}

// Hides the light at quality 0; at higher levels it shows only if the builder had it visible.
std::vector<QualityProperty> omni(eng::Node& n) {
    auto* light = dynamic_cast<eng::OmniLight3D*>(&n);
    if (!light) return {};
    return {bool_prop(
        "q_visible", light, [](eng::OmniLight3D& l) { return l.visible; },
        [](eng::OmniLight3D& l, bool v) { l.visible = v; }, &QualityRules::omni_visible)};
}

std::vector<QualityProperty> sunbeams(eng::Node& n) {
    auto* decal = dynamic_cast<eng::Decal3D*>(&n);
    // The name is part of the match, so other decals yield no properties here and keep their
    // visibility.
    if (!decal || decal->name() != "SunBeams") return {};
    // Unlike the omni light's rule, this one ignores the builder's value: from quality 2 up the
    // decal is shown even if it was built hidden.
    return {{"q_visible", [decal] { return Variant(decal->visible); },
             [decal](const Variant& v) { decal->visible = v.as_bool(); },
             [](const Variant&, int q) { return Variant(QualityRules::sunbeams_visible(q)); }}};
}

}  // namespace

// The order carries no meaning, since apply asks every adapter and does not stop at the first
// match.
std::vector<QualityAdapter> render_quality_adapters() {
    return {environment, directional, omni, sunbeams};
}

}  // namespace pf
