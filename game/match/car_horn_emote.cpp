/*
 * Shows a face in a speech bubble for about a second and a half each time pop is called. The
 * bubble is one flat square; the fragment program cuts out its outline and draws one of four faces
 * from the "face" and "tint" uniforms. pop sets up the material, then lets a tween grow, hold,
 * shrink and hide the square. A serial number shared by pop and the tween's callbacks decides
 * which animation may still touch it.
 */
#include "game/match/car_horn_emote.h"

#include <algorithm>
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace pf {

namespace {

// p: the square's coordinates centred on the bubble with y up; f: the face's own, 1.25 x p.
const char* EMOTE_FRAGMENT = R"(
uniform float face;
uniform vec4 tint;
float emote_seg(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
void custom_fragment(inout vec3 albedo, inout float alpha, inout vec3 emission, vec3 local_pos, vec2 uv) {
    vec2 p = (vec2(uv.x, 1.0 - uv.y) - vec2(0.5, 0.45)) * 2.0;
    float tail = max(emote_seg(p, vec2(-0.05, -0.65), vec2(-0.32, -1.05)) - 0.13, -1.05 - p.y);
    float bubble = min(length(p) - 0.78, tail);
    if (bubble > 0.0) discard;
    vec3 navy = vec3(0.06, 0.1, 0.22);
    vec3 col = bubble > -0.07 ? navy : vec3(1.0, 0.97, 0.9);
    vec2 f = 1.25 * p;
    float disc = (1.0 - smoothstep(0.76, 0.80, length(f))) * step(bubble, -0.07);
    col = mix(col, mix(vec3(1.0, 0.85, 0.2), tint.rgb, 0.65), disc);
    vec2 q = vec2(-abs(f.x), f.y);
    float feat = 1000.0;
    int fc = int(face + 0.5);
    if (fc == 0) {
        feat = length(q - vec2(-0.28, 0.2)) - 0.11;
        if (f.y <= -0.05) feat = min(feat, abs(length(f - vec2(0.0, 0.1)) - 0.45) - 0.07);
    } else if (fc == 1) {
        feat = min(emote_seg(q, vec2(-0.4, 0.3), vec2(-0.2, 0.2)), emote_seg(q, vec2(-0.4, 0.1), vec2(-0.2, 0.2))) - 0.07;
        if (f.y <= -0.12) feat = min(feat, length(f - vec2(0.0, -0.12)) - 0.42);
    } else if (fc == 2) {
        feat = min(emote_seg(q, vec2(-0.45, 0.42), vec2(-0.12, 0.28)) - 0.07, length(q - vec2(-0.27, 0.12)) - 0.09);
        if (f.y >= -0.34) feat = min(feat, abs(length(f - vec2(0.0, -0.62)) - 0.36) - 0.07);
    } else {
        feat = min(length(q - vec2(-0.27, 0.22)) - 0.12, abs(length(f - vec2(0.0, -0.3)) - 0.16) - 0.07);
    }
    if (feat < 0.0 && disc > 0.5) col = navy;
    albedo = col;
    alpha = 1.0;
}
)";

}  // namespace

CarHornEmote::CarHornEmote() : eng::MeshInstance3D("HornEmote") {
    set_mesh(eng::make_mesh(eng::quad_mesh(eng::Vec2(SIZE))));
    set_cast_shadows(false);
    set_position({0, HEIGHT, 0});
    hide();
}

void CarHornEmote::pop(int face, const eng::Color& tint) {
    // Out-of-range faces take the nearest valid one, so 7 becomes 3.
    face_ = std::clamp(face, 0, 3);
    tint_ = tint;
    // One shader object serves all bubbles, while the material is new for each pop and carries
    // that bubble's own uniforms.
    static const auto shader = std::make_shared<const eng::CustomShader>(eng::CustomShader{EMOTE_FRAGMENT});
    auto m = std::make_shared<eng::Material>();
    m->shading = eng::ShadingMode::Unshaded;
    m->cull = eng::CullMode::Disabled;
    m->billboard = true;
    m->no_depth_test = true;
    m->render_priority = 4;
    m->transparency = eng::Transparency::AlphaBlend;
    m->shader = shader;
    m->uniforms["face"] = float(face_);
    m->uniforms["tint"] = tint_;
    set_material_override(m);
    show();
    set_scale(eng::Vec3(0.2f));
    // Without a tree there is no tween, so the bubble stays visible at scale 0.2.
    if (!tree()) return;
    // After a second honk serial_ is 2, and the first tween, which captured 1, can neither scale
    // nor hide the bubble.
    int serial = ++serial_;
    eng::Tween& tw = tree()->create_tween(this);
    auto scale = [this, serial](eng::Vec3 s) {
        if (serial == serial_) set_scale(s);
    };
    // Back easing overshoots, so the bubble briefly grows past full size. The whole run takes 0.22
    // + 1.1 + 0.15 = 1.47 s.
    tw.tween_property<eng::Vec3>(scale, eng::Vec3(0.2f), eng::Vec3(1.0f), 0.22)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    tw.tween_interval(1.1);
    // Ends at 0.05 and not at zero; the callback after it does the hiding.
    tw.tween_property<eng::Vec3>(scale, eng::Vec3(1.0f), eng::Vec3(0.05f), 0.15);
    tw.tween_callback([this, serial] {
        if (serial == serial_) hide();
    });
}

}  // namespace pf
