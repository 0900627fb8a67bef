#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/render/gl/gl_renderer_impl.h"

// Shader variants built ahead of play. A variant is first met when a decal (a car's blob shadow) slides
// onto a surface, a light comes in reach or a surface leaves the shadow map's square; building it then
// stalls that frame for tens of milliseconds on a software rasteriser, which also compiles its code for
// each new combination of state on the first draw. So every combination an entry can meet is drawn once,
// into a single pixel of the view's own target, while the match loads.
namespace eng {

void GlRenderer::Impl::busy() {
    if (!busy_hook) return;
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double, std::milli>(now - last_busy).count() < busy_interval_ms) return;
    last_busy = now;
    busy_hook();
}

void GlRenderer::Impl::prewarm(RenderWorld& world, RenderWorld* samples) {
    last_busy = std::chrono::steady_clock::now();
    world.sync_all();
    if (samples) samples->sync_all();
    const CameraItem* cam = world.current_camera();
    if (!cam) return;
    const Environment& env = world.environment();
    int out_w = frame.width > 0 ? frame.width : 64, out_h = frame.height > 0 ? frame.height : 64;
    float scale = std::clamp(env.render_scale, 0.25f, 2.0f);
    int w = std::max(1, static_cast<int>(std::lround(out_w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(out_h * scale)));
    ViewState vs;
    begin_view(world, *cam, static_cast<float>(out_w) / static_cast<float>(out_h), vs);
    // Lights and decals that come and go (a blast's light, a blob shadow of a car not yet placed) count as
    // well: whether they are on when play reaches a surface is not known now.
    vs.omnis.clear();
    for (auto* o : world.omni_lights.items)
        if (o->visible) vs.omnis.push_back(o);
    // A light among the samples (a blast's) may come to any entry of the world.
    if (samples)
        for (auto* o : samples->omni_lights.items)
            if (o->visible) vs.omnis.push_back(o);
    vs.shadow = vs.sun && vs.sun->shadows && vs.sun->energy > 0.0f;

    set_instance_defaults();
    ViewTargets& t = main_view;
    t.hdr.ensure(w, h, hdr_format, true);
    glBindFramebuffer(GL_FRAMEBUFFER, t.hdr.fbo);
    glViewport(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glActiveTexture(GL_TEXTURE0);

    // What the driver compiles per draw: the program, blending and depth, the albedo texture's sampling,
    // format and power-of-two sides, and the instanced attributes of particles.
    std::set<std::tuple<const gl::Program*, uint32_t>> done;
    auto warm_one = [&](const DrawEntry& e, bool blend) {
        const Material& m = *e.material;
        bool lit = m.shading == ShadingMode::Lit;
        const gl::DecalSet decals = select_decals(e, vs, true);
        const OmniLightItem* omni = nullptr;
        if (lit)
            for (const OmniLightItem* o : vs.omnis)
                if (o->cull_mask & e.layers) {
                    omni = o;
                    break;
                }
        bool can_shadow = lit && vs.shadow && m.receive_shadows;
        auto tex = textures.find(e.texture_override ? e.texture_override : m.albedo_texture);
        auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        uint32_t state = (blend ? 1u : 0u) | (m.no_depth_test ? 2u : 0u) | (e.particles ? 4u : 0u) |
                         (e.texture_override ? 8u : 0u) | (m.filter == TextureFilter::Nearest ? 16u : 0u);
        if (tex != textures.end())
            state |= (tex->second.mipmaps ? 32u : 0u) | (pot(tex->second.width) ? 64u : 0u) |
                     (pot(tex->second.height) ? 128u : 0u) | static_cast<uint32_t>(tex->second.channels) << 8;
        // Decals and a light may or may not reach the entry when play draws it.
        for (int shadowed = 0; shadowed <= (can_shadow ? 1 : 0); ++shadowed)
            for (int with_decals = 0; with_decals <= (decals.any() ? 1 : 0); ++with_decals)
                for (int lights = 0; lights <= (omni ? 1 : 0); ++lights) {
                    const gl::DecalSet set = with_decals ? decals : gl::DecalSet{};
                    gl::Program* p = program_for(m, variant_key(e, vs, set.paint_slots, set.paint_emission,
                                                                set.glow_slot, lights, shadowed != 0));
                    if (!p || !done.emplace(p, state).second) continue;
                    set_view_uniforms(*p, vs);
                    apply_state(m, blend);
                    draw_entry(*p, e, set, &omni, lights);
                    busy();
                }
    };
    // A label's picture is as wide and as high as its text, and the driver builds a variant for each way
    // its sides can be (a power of two or not): every label is drawn with a stand-in of each shape.
    TextureId label_shapes[4] = {};
    const uint8_t clear[4 * 4 * 4] = {};
    auto warm = [&](const DrawEntry& e, bool blend) {
        if (!e.texture_override) return warm_one(e, blend);
        for (int i = 0; i < 4; ++i) {
            if (!label_shapes[i]) label_shapes[i] = add_label_picture(i & 1 ? 4 : 3, i & 2 ? 4 : 3, clear);
            DrawEntry shaped = e;
            shaped.texture_override = label_shapes[i];
            warm_one(shaped, blend);
        }
    };
    auto warm_world = [&](RenderWorld& from) {
        gl::Frustum frustum(vs.proj * vs.view);
        collect(from, *cam, vs, frustum, true);
        for (const DrawEntry& e : lists.opaque) warm(e, false);
        for (const DrawEntry& e : lists.blended) warm(e, true);
    };
    warm_world(world);
    if (samples) warm_world(*samples);
    lists.clear();
    for (TextureId id : label_shapes) drop_texture(id);

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
