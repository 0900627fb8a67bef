// The world colour pass: shader variants, per-draw uniforms and state, opaque, sky and blended draws.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_shaders.h"

namespace eng {

namespace {

// From the decal's unit box into the world.
Mat4 decal_box(const DecalItem& d) {
    // Places a cube one unit wide, from -0.5 to 0.5 on each axis, in the world. The floor on the
    // size keeps a flat decal's matrix invertible: a size of 0 on one axis would collapse it and
    // leave decal_inverse without an answer.
    return d.transform.to_mat4() * glm::scale(Mat4(1.0f), glm::max(d.size, Vec3(1e-4f)));
}

// Takes a world point into the decal's unit box, which ends at 0.5 either side of zero. An
// unturned decal of size (2, 1, 2) at (5, 0, 0) sends (5.5, 0, 0) to 0.25 on x, inside, and (6.5,
// 0, 0) to 0.75, outside.
Mat4 decal_inverse(const DecalItem& d) {
    return glm::inverse(decal_box(d));
}

// An empty slot's inverse: every point lands outside its box, so it paints nothing.
const Mat4 EMPTY_SLOT = [] {
    Mat4 m(0.0f);
    m[3] = Vec4(10.0f, 10.0f, 10.0f, 1.0f);
    return m;
}();

Vec4 decal_params(const DecalItem& d) {
    return Vec4(d.albedo_mix, d.emission_energy, d.upper_fade, d.lower_fade);
}

}  // namespace

// Packs what changes the shader's code into one number that program_for unpacks, so a bit moved
// here must move there too. Bits 0-8 are single switches, 9-10 the shadow filter, 11-13 the paint
// slots, 14 axis normals, 15 decal emission and 16 the glow slot. A lit, textured material under a
// sun with SoftLow shadows gives 2 + 64 + (2 << 9) = 1090.
uint32_t GlRenderer::Impl::variant_key(const DrawEntry& e, const ViewState& vs, int decals,
                                       bool decal_emission, bool glow, int omnis, bool shadowed) const {
    const Material& m = *e.material;
    uint32_t k = 0;
    bool lit = m.shading == ShadingMode::Lit;
    if (!lit) k |= 1u;
    if (m.albedo_texture || e.texture_override) k |= 2u;
    if (m.triplanar) k |= 4u;
    if (m.vertex_color_as_albedo) k |= 8u;
    if (lit) {
        if (m.clearcoat_enabled) k |= 16u;
        if (m.rim_enabled) k |= 32u;
        if (vs.sun) k |= 64u;
        // Records only whether there is a light, not how many: the count travels as u_omni_count,
        // so one light or eight share a variant.
        if (omnis > 0) k |= 128u;
        const Environment& env = *vs.env;
        if (env.ambient_from_sky) k |= 256u;
        if (vs.sun && vs.shadow && m.receive_shadows && shadowed) {
            uint32_t taps = vs.sun->shadow_filter == ShadowFilter::Hard      ? 1u
                            : vs.sun->shadow_filter == ShadowFilter::SoftLow ? 2u
                                                                             : 3u;
            k |= taps << 9;
        }
        k |= static_cast<uint32_t>(decals) << 11;
        if (decal_emission) k |= 1u << 15;
        if (glow) k |= 1u << 16;
    }
    if (m.triplanar) {
        // This may upload the mesh, as the flag is known only once its normals have been scanned.
        const auto& bufs = gl::buffers_for(*e.mesh, alive).surfaces;
        if (e.surface < bufs.size() && bufs[e.surface].axis_normals) k |= 1u << 14;
    }
    return k;
}

// Looks the variant up and builds it on first need. A custom shader that failed is replaced by the
// default material's program for the same key; a null result means that this one failed too, and
// render_view then skips the entry.
gl::Program* GlRenderer::Impl::program_for(const Material& m, uint32_t key) {
    auto id = std::make_pair(m.shader.get(), key);
    auto it = variants.find(id);
    if (it != variants.end()) {
        if (it->second) return it->second.get();
        return m.shader ? program_for(gl::default_material(), key) : nullptr;
    }
    static const int TAPS[4] = {0, 1, 4, 9};
    std::string defines;
    auto def = [&](const char* name, uint32_t v) {
        defines += "#define " + std::string(name) + " " + std::to_string(v) + "\n";
    };
    def("UNSHADED", key & 1u);
    def("HAS_TEX", (key >> 1) & 1u);
    // Bit 14 matters only along with bit 2: 0 is no triplanar mapping, 1 the general form, 2 the
    // single projection that axis normals allow.
    def("TRIPLANAR", (key >> 2) & 1u ? ((key >> 14) & 1u ? 2u : 1u) : 0u);
    def("VERTEX_COLOR", (key >> 3) & 1u);
    def("CLEARCOAT", (key >> 4) & 1u);
    def("RIM", (key >> 5) & 1u);
    def("SUN", (key >> 6) & 1u);
    def("OMNI", (key >> 7) & 1u);
    def("AMBIENT_SKY", (key >> 8) & 1u);
    def("SHADOW_TAPS", static_cast<uint32_t>(TAPS[(key >> 9) & 3u]));
    def("DECALS", (key >> 11) & 7u);
    def("DECAL_EMISSION", (key >> 15) & 1u);
    def("DECAL_GLOW", (key >> 16) & 1u);
    std::string fs = gl::shaders::SCENE_FS;
    if (m.shader) {
        // The 9 is the length of the marker. The scene source must contain it, because replace
        // throws when find comes back with no position.
        fs.replace(fs.find("//@CUSTOM"), 9, m.shader->fragment);
        defines += "#define HAS_CUSTOM 1\n";
    }
    auto p = std::make_unique<gl::Program>();
    std::string error;
    ++programs_built;
    if (!p->build(gl::shaders::SCENE_VS, fs, options.gles, defines, &error)) {
        variants[id] = nullptr;
        // A broken custom shader falls back to the standard one rather than drawing nothing.
        return m.shader ? program_for(gl::default_material(), key) : nullptr;
    }
    gl::Program* raw = p.get();
    variants[id] = std::move(p);
    return raw;
}

// The boxes decide which decals are drawn, while the layers decide which slots the variant has
// once any decal reaches. With one paint decal over the surface and a glow decal on its layers but
// out of reach, the set has four paint slots, three of them empty, and an empty glow slot.
gl::DecalSet GlRenderer::Impl::select_decals(const DrawEntry& e, const ViewState& vs, bool anywhere) const {
    gl::DecalSet set;
    if (e.material->shading != ShadingMode::Lit) return set;
    int reaching = 0, glows = 0;
    bool reached = false;
    const bool paint_may = (vs.paint_layers & e.layers) != 0;
    const bool emissive_paint = (vs.emissive_paint_layers & e.layers) != 0;
    for (const DecalItem* d : vs.decals) {
        // A decal paints only surfaces whose layers are in its mask, and only those its box reaches.
        if ((d->cull_mask & e.layers) == 0) continue;
        const bool glow = gl::is_glow_decal(*d);
        if (glow) ++glows;
        if (!anywhere && !e.particles) {
            // Boxes, not spheres: a wide floor's sphere reaches a decal lying on a table far above it,
            // and every pixel of a surface pays for each decal it is given.
            Aabb unit;
            unit.expand(Vec3(-0.5f));
            unit.expand(Vec3(0.5f));
            if (!e.box.overlaps(gl::world_box(unit, decal_box(*d)))) continue;
        }
        reached = true;
        // The first glow decal to get here takes the glow slot; later ones compete with paint
        // decals for the four paint slots. Once those are full, the rest are dropped in the order
        // of vs.decals.
        if (glow && !set.glow)
            set.glow = d;
        else if (reaching < gl::MAX_DECALS_PER_DRAW)
            set.paint[reaching++] = d;
    }
    if (!reached) return gl::DecalSet{};
    // A second glow decal on these layers would take a paint slot, emission and all.
    if (paint_may || glows > 1) set.paint_slots = gl::MAX_DECALS_PER_DRAW;
    set.paint_emission = set.paint_slots > 0 && (emissive_paint || glows > 1);
    set.glow_slot = glows > 0;
    return set;
}

// Fills `out` with the first lights of vs.omnis that share a layer with the entry and reach its
// box, and returns how many. Elements past that count are left unset. With more than MAX_OMNI in
// reach, list order decides, not distance.
int GlRenderer::Impl::select_omnis(const DrawEntry& e, const ViewState& vs,
                                   const OmniLightItem* out[gl::MAX_OMNI]) const {
    if (e.material->shading != ShadingMode::Lit) return 0;
    int n = 0;
    for (const OmniLightItem* o : vs.omnis) {
        if (n >= gl::MAX_OMNI) break;
        if ((o->cull_mask & e.layers) == 0) continue;
        // A light that cannot reach the surface adds nothing; leaving it out spares every pixel the loop.
        if (!e.box.reaches(o->transform.origin, std::max(o->range, 1e-3f))) continue;
        out[n++] = o;
    }
    return n;
}

// Sends what stays the same for all entries of a view. Uniform values live in the program, so each
// newly chosen program needs them. This also puts `p` in use, which the direct glUniform calls in
// set_material_uniforms and draw_entry depend on.
void GlRenderer::Impl::set_view_uniforms(gl::Program& p, const ViewState& vs) {
    p.use();
    p.set("u_view", vs.view);
    p.set("u_proj", vs.proj);
    p.set("u_cam_pos", vs.cam_pos);
    p.set("TIME", static_cast<float>(time));
    p.set("u_albedo_tex", gl::UNIT_ALBEDO);
    p.set("u_shadow_map", gl::UNIT_SHADOW);
    static const char* const dec[4] = {"u_decal_tex0", "u_decal_tex1", "u_decal_tex2", "u_decal_tex3"};
    static const char* const emi[4] = {"u_decal_emit0", "u_decal_emit1", "u_decal_emit2", "u_decal_emit3"};
    for (int i = 0; i < 4; ++i) {
        p.set(dec[i], gl::UNIT_DECAL + i);
        p.set(emi[i], gl::UNIT_DECAL_EMIT + i);
    }
    p.set("u_glow_tex", gl::UNIT_DECAL_GLOW);
    const Environment& env = *vs.env;
    const ProceduralSky& sky = env.sky;
    bool use_sky = env.background == Background::Sky || env.ambient_from_sky;
    p.set("u_sky_top", gl::linear3(sky.top, sky.energy));
    p.set("u_sky_horizon", gl::linear3(sky.horizon, sky.energy));
    p.set("u_sky_ground", gl::linear3(sky.ground, sky.energy));
    p.set("u_sky_curve", sky.curve);
    p.set("u_ambient", use_sky && env.ambient_from_sky ? Vec3(env.ambient_energy)
                                                       : gl::linear3(env.ambient_color, env.ambient_energy));
    p.set("u_reflection_energy", env.reflection_energy);
    if (vs.sun) {
        p.set("u_sun_dir", -vs.sun->direction());
        p.set("u_sun_color", gl::linear3(vs.sun->color, vs.sun->energy));
        p.set("u_light_vp", vs.light_vp);
        p.set("u_shadow_texel", 1.0f / static_cast<float>(options.shadow_map_size));
        p.set("u_shadow_bias", vs.shadow_bias);
        p.set("u_shadow_normal_bias", vs.shadow_normal_bias);
        p.set("u_shadow_opacity", std::clamp(vs.sun->shadow_opacity, 0.0f, 1.0f));
        // The floor and the clamp keep the fade's start below its end. A distance of 100 with a
        // start of 0.8 gives (80, 100), and a start of 1 gives (99.9, 100) rather than a fade of
        // no length.
        float maxd = std::max(vs.sun->shadow_max_distance, 0.1f);
        p.set("u_shadow_fade", Vec2(maxd * std::clamp(vs.sun->shadow_fade_start, 0.0f, 0.999f), maxd));
    }
}

void GlRenderer::Impl::set_material_uniforms(gl::Program& p, const Material& m) {
    p.set("u_albedo", gl::linear4(m.albedo));
    p.set("u_uv_scale", m.uv_scale);
    p.set("u_uv_offset", m.uv_offset);
    p.set("u_tri_sharp", std::max(m.triplanar_sharpness, 0.01f));
    p.set("u_roughness", m.roughness);
    p.set("u_metallic", m.metallic);
    p.set("u_specular", m.specular);
    // Emission has no bit in the variant key, so a material without it sends black instead.
    p.set("u_emission", m.emission_enabled ? gl::linear3(m.emission, m.emission_energy) : Vec3(0.0f));
    p.set("u_clearcoat", m.clearcoat_enabled ? Vec2(m.clearcoat, m.clearcoat_roughness) : Vec2(0.0f));
    p.set("u_rim", m.rim_enabled ? Vec2(m.rim, m.rim_tint) : Vec2(0.0f));
    p.set("u_billboard", m.billboard ? 1 : 0);
    for (const auto& [name, value] : m.uniforms) {
        GLint loc = p.location(name.c_str());
        if (loc < 0) continue;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) glUniform1f(loc, v);
                if constexpr (std::is_same_v<T, Vec2>) glUniform2f(loc, v.x, v.y);
                if constexpr (std::is_same_v<T, Vec3>) glUniform3f(loc, v.x, v.y, v.z);
                if constexpr (std::is_same_v<T, Vec4>) glUniform4f(loc, v.x, v.y, v.z, v.w);
                // Only a Color is taken as sRGB and converted; a Vec4 goes up as it stands, even
                // if it holds a colour.
                if constexpr (std::is_same_v<T, Color>) {
                    Vec4 c = gl::linear4(v);
                    glUniform4f(loc, c.x, c.y, c.z, c.w);
                }
            },
            value);
    }
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_ALBEDO);
    glBindTexture(GL_TEXTURE_2D, gl_texture(m.albedo_texture));
    auto tex = textures.find(m.albedo_texture);
    // A sampler that reads mip levels would find a texture without them incomplete, so the mip
    // samplers are kept for textures that have them.
    bool mips = tex != textures.end() && tex->second.mipmaps;
    bool nearest = m.filter == TextureFilter::Nearest;
    glBindSampler(gl::UNIT_ALBEDO, mips ? (nearest ? sampler_nearest_mip : sampler_linear_mip)
                                        : (nearest ? sampler_nearest : sampler_linear));
}

void GlRenderer::Impl::apply_state(const Material& m, bool blend_pass) {
    if (m.cull == CullMode::Disabled) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (blend_pass) {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that it adds up as coverage: 0.5 over an empty 0 leaves
        // 0.5, where the colour factors would leave 0.25. This matters for a transparent view,
        // whose target starts at alpha 0.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against the opaque depth but write none, so they do not hide
        // what is blended after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (m.no_depth_test) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
}

// Sends what belongs to one entry and draws it. `p` must be in use and be the variant chosen for
// this same decal set and light count, and apply_state must have run. A surface the mesh lacks, or
// one with no indices, draws nothing.
void GlRenderer::Impl::draw_entry(gl::Program& p, const DrawEntry& e, const gl::DecalSet& set,
                                  const OmniLightItem* const* omnis, int omni_count) {
    const Material& m = *e.material;
    auto& bufs = gl::buffers_for(*e.mesh, alive);
    if (e.surface >= bufs.surfaces.size()) return;
    auto& s = bufs.surfaces[e.surface];
    if (s.count == 0) return;
    set_material_uniforms(p, m);
    if (e.texture_override) {
        // Binds without choosing a unit, as set_material_uniforms leaves the albedo unit active.
        // Sampler 0 then hands filtering back to the texture's own settings.
        glBindTexture(GL_TEXTURE_2D, gl_texture(e.texture_override));
        glBindSampler(gl::UNIT_ALBEDO, 0);
    }
    p.set("u_model", e.model);
    // Arrays go up in one call each: setting the first element's location with a count fills the rest.
    const DecalItem* const* decals = set.paint;
    const int decal_count = set.paint_slots;
    if (decal_count > 0) {
        Mat4 inv[gl::MAX_DECALS_PER_DRAW];
        Vec4 modulate[gl::MAX_DECALS_PER_DRAW], params[gl::MAX_DECALS_PER_DRAW];
        Vec3 up[gl::MAX_DECALS_PER_DRAW];
        GLint has_tex[gl::MAX_DECALS_PER_DRAW], has_emit[gl::MAX_DECALS_PER_DRAW];
        for (int n = 0; n < decal_count; ++n) {
            const DecalItem* d = decals[n];
            // Empty slots still get values and a picture: uniforms and bindings keep what an
            // earlier draw gave them, so a slot passed over could show another entry's decal.
            if (!d) {
                inv[n] = EMPTY_SLOT;
                modulate[n] = Vec4(0.0f);
                params[n] = Vec4(0.0f);
                up[n] = Vec3(0, 1, 0);
                has_tex[n] = has_emit[n] = 0;
                glActiveTexture(GL_TEXTURE0 + gl::UNIT_DECAL + n);
                glBindTexture(GL_TEXTURE_2D, white);
                glActiveTexture(GL_TEXTURE0 + gl::UNIT_DECAL_EMIT + n);
                glBindTexture(GL_TEXTURE_2D, white);
                continue;
            }
            inv[n] = decal_inverse(*d);
            modulate[n] = gl::linear4(d->modulate);
            params[n] = decal_params(*d);
            up[n] = safe_normalize(d->transform.basis[1]);
            has_tex[n] = d->albedo_texture ? 1 : 0;
            has_emit[n] = d->emission_texture ? 1 : 0;
            glActiveTexture(GL_TEXTURE0 + gl::UNIT_DECAL + n);
            glBindTexture(GL_TEXTURE_2D, gl_texture(d->albedo_texture));
            glActiveTexture(GL_TEXTURE0 + gl::UNIT_DECAL_EMIT + n);
            glBindTexture(GL_TEXTURE_2D, gl_texture(d->emission_texture));
        }
        glUniformMatrix4fv(p.location("u_decal_inv[0]"), decal_count, GL_FALSE, &inv[0][0][0]);
        glUniform4fv(p.location("u_decal_modulate[0]"), decal_count, &modulate[0].x);
        glUniform4fv(p.location("u_decal_params[0]"), decal_count, &params[0].x);
        glUniform3fv(p.location("u_decal_up[0]"), decal_count, &up[0].x);
        glUniform1iv(p.location("u_decal_has_tex[0]"), decal_count, has_tex);
        glUniform1iv(p.location("u_decal_has_emit[0]"), decal_count, has_emit);
    }
    // The slot can exist with no decal in it, when one shares the surface's layers but is out of
    // reach; it is then emptied like a paint slot.
    if (set.glow_slot) {
        const DecalItem* g = set.glow;
        p.set("u_glow_inv", g ? decal_inverse(*g) : EMPTY_SLOT);
        p.set("u_glow_params", g ? decal_params(*g) : Vec4(0.0f));
        p.set("u_glow_up", g ? safe_normalize(g->transform.basis[1]) : Vec3(0, 1, 0));
        glActiveTexture(GL_TEXTURE0 + gl::UNIT_DECAL_GLOW);
        glBindTexture(GL_TEXTURE_2D, g ? gl_texture(g->emission_texture) : white);
    }
    if (omni_count > 0) {
        Vec4 pos_range[gl::MAX_OMNI], color_att[gl::MAX_OMNI];
        for (int i = 0; i < omni_count; ++i) {
            const OmniLightItem* o = omnis[i];
            pos_range[i] = Vec4(o->transform.origin, std::max(o->range, 1e-3f));
            color_att[i] = Vec4(gl::linear3(o->color, o->energy), o->attenuation);
        }
        glUniform4fv(p.location("u_omni_pos_range[0]"), omni_count, &pos_range[0].x);
        glUniform4fv(p.location("u_omni_color_att[0]"), omni_count, &color_att[0].x);
    }
    p.set("u_omni_count", omni_count);
    glActiveTexture(GL_TEXTURE0);

    if (e.particles) {
        // An emitter with no particles draws one default instance, so that a prewarm still issues
        // a real draw; an instance count of 0 would draw nothing.
        static const std::vector<ParticleInstance> placeholder(1);
        const auto& parts = e.particles->particles.empty() ? placeholder : e.particles->particles;
        if (!s.instanced_vao) {
            glGenVertexArrays(1, &s.instanced_vao);
            glBindVertexArray(s.instanced_vao);
            glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
            gl::set_mesh_attributes();
            // glVertexAttribPointer captures the array buffer bound at that moment: the mesh
            // attributes above were taken from s.vbo, and those from here on come from
            // instance_vbo.
            glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
            // A matrix attribute takes one location per column: 4 to 7, at 0, 16, 32 and 48 bytes
            // from the transform. A divisor of 1 moves on once per instance instead of once per
            // vertex.
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(
                    4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                    reinterpret_cast<void*>(offsetof(ParticleInstance, transform) + c * sizeof(Vec4)));
                glVertexAttribDivisor(4 + c, 1);
            }
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                  reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
            glVertexAttribDivisor(8, 1);
        }
        glBindVertexArray(s.instanced_vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        // One buffer serves every emitter, so it is filled right before its draw. Giving it new
        // storage each time lets the driver keep the old contents for draws still waiting.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(parts.size() * sizeof(ParticleInstance)),
                     parts.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(parts.size()));
    } else {
        glBindVertexArray(s.vao);
        glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
    }
    ++draws;
    glBindVertexArray(0);
}

// Expects a fresh ViewState, as lights, decals and layer masks are added to what it holds. Of
// several visible directional lights the first wins, and `sun` stays null when there is none.
void GlRenderer::Impl::begin_view(RenderWorld& world, const CameraItem& cam, float aspect, ViewState& vs) {
    vs.env = &world.environment();
    vs.view = cam.view();
    vs.proj = cam.projection(aspect);
    vs.cam_pos = cam.transform.origin;
    vs.cull_mask = cam.cull_mask;
    for (auto* l : world.directional_lights.items)
        if (l->visible) {
            vs.sun = l;
            break;
        }
    for (auto* o : world.omni_lights.items)
        if (o->visible && o->energy > 0.0f) vs.omnis.push_back(o);
    for (auto* d : world.decals.items) {
        if ((d->layers & cam.cull_mask) == 0) continue;
        if (d->visible) vs.decals.push_back(d);
        if (gl::is_glow_decal(*d)) continue;
        vs.paint_layers |= d->cull_mask;
        if (d->emission_texture != 0) vs.emissive_paint_layers |= d->cull_mask;
    }
}

// Draws one view in a fixed order: shadow map, opaque, sky, blended, resolve, post. The sky needs
// the opaque depth to skip covered pixels, and blended surfaces need the colours behind them to be
// in place.
void GlRenderer::Impl::render_view(RenderWorld& world, ViewTargets& t, int out_w, int out_h, GLuint out_fbo,
                                   bool transparent, int msaa, bool flip) {
    const CameraItem* cam = world.current_camera();
    const Environment& env = world.environment();
    if (!cam || out_w <= 0 || out_h <= 0) {
        if (out_fbo == 0) flush_window_clear();
        glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
        glViewport(0, 0, std::max(out_w, 1), std::max(out_h, 1));
        Color c = transparent ? Color(0, 0, 0, 0) : env.background_color;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    float scale = std::clamp(env.render_scale, 0.25f, 2.0f);
    int w = std::max(1, static_cast<int>(std::lround(out_w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(out_h * scale)));
    // Taken from the output size, since rounding can shift the inner one: 1001 by 500 at a scale
    // of 0.5 becomes 501 by 250, a ratio of 2.004 instead of 2.002.
    float aspect = static_cast<float>(out_w) / static_cast<float>(out_h);

    ViewState vs;
    begin_view(world, *cam, aspect, vs);

    Mat4 vp = vs.proj * vs.view;
    gl::Frustum frustum(vp);
    collect(world, *cam, vs, frustum);

    // Follows collect, which fills the casters. vs.shadow is set last, because variant_key asks
    // for shadow lookups only when the map has been drawn for this view.
    if (vs.sun && vs.sun->shadows && vs.sun->energy > 0.0f) {
        render_shadow(lists.casters, vs, *cam, aspect);
        vs.shadow = true;
    }

    bool use_msaa = msaa > 1;
    // A request for 8 samples is cut to 4. If the framebuffer cannot be completed, the view is
    // drawn straight into hdr, which otherwise serves as the resolve's destination.
    if (use_msaa && !t.msaa.ensure(w, h, std::min(msaa, 4), hdr_format)) use_msaa = false;
    t.hdr.ensure(w, h, hdr_format, true);
    glBindFramebuffer(GL_FRAMEBUFFER, use_msaa ? t.msaa.fbo : t.hdr.fbo);
    glViewport(0, 0, w, h);
    // The sky pass paints every pixel the opaque pass leaves, so its colour clear would be wasted fill.
    bool sky_fills = env.background == Background::Sky && !transparent;
    Vec4 bg(0.0f);
    if (!transparent) {
        Color bc = env.background == Background::ClearColor ? clear : env.background_color;
        bg = gl::linear4(bc);
        bg.w = 1.0f;
    }
    glClearColor(bg.x, bg.y, bg.z, bg.w);
    // glClear honours the depth mask, so a mask left off by an earlier pass would keep the old
    // depth.
    glDepthMask(GL_TRUE);
    glClear(sky_fills ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glActiveTexture(GL_TEXTURE0);

    gl::Program* current = nullptr;
    auto draw = [&](const DrawEntry& e, bool blend) {
        const OmniLightItem* omnis[gl::MAX_OMNI];
        const gl::DecalSet decals = select_decals(e, vs);
        int no = select_omnis(e, vs, omnis);
        gl::Program* p =
            program_for(*e.material, variant_key(e, vs, decals.paint_slots, decals.paint_emission,
                                                 decals.glow_slot, no, shadow_reaches(e, vs)));
        if (!p) return;
        if (p != current) {
            set_view_uniforms(*p, vs);
            current = p;
        }
        apply_state(*e.material, blend);
        draw_entry(*p, e, decals, omnis, no);
    };
    auto& opaque = lists.opaque;
    auto& blended = lists.blended;
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.material->render_priority != b.material->render_priority)
            return a.material->render_priority < b.material->render_priority;
        return a.depth < b.depth;  // front to back: hidden pixels are rejected before shading
    });
    for (const auto& e : opaque) draw(e, false);

    if (sky_fills) {
        sky.use();
        sky.set("u_flip", 0);
        sky.set("u_inv_view_proj", glm::inverse(vp));
        const ProceduralSky& s = env.sky;
        sky.set("u_sky_top", gl::linear3(s.top));
        sky.set("u_sky_horizon", gl::linear3(s.horizon));
        sky.set("u_sky_ground", gl::linear3(s.ground));
        sky.set("u_sky_curve", s.curve);
        sky.set("u_sun_dir", safe_normalize(s.sun_direction));
        sky.set("u_sun_color", gl::linear3(s.sun_color));
        sky.set("u_sun_size", s.sun_size);
        sky.set("u_energy", s.energy);
        glEnable(GL_DEPTH_TEST);
        // Where nothing was drawn the depth is still the cleared far value, and a strict less-than
        // would reject a sky lying at that very depth.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        fullscreen();
        // The sky program is now in use. Without this, a blended entry with the last opaque
        // entry's variant would skip set_view_uniforms and send its uniforms to the sky program.
        current = nullptr;
    }

    // Entries without a depth test go last, over everything else; within each group the priority
    // decides, then distance: depth 9 is drawn before depth 5. The sort is stable, so ties keep
    // the order they were collected in.
    std::stable_sort(blended.begin(), blended.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.material->no_depth_test != b.material->no_depth_test) return !a.material->no_depth_test;
        if (a.material->render_priority != b.material->render_priority)
            return a.material->render_priority < b.material->render_priority;
        return a.depth > b.depth;  // back to front
    });
    for (const auto& e : blended) draw(e, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);

    if (use_msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.hdr.fbo);
        // Resolves the samples into hdr, with equal rectangles because both targets were made w by
        // h. Only colour is copied, so hdr's depth texture does not hold this view's depth, and
        // post is told below that depth of field is not allowed.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    post(t, env, *cam, out_w, out_h, out_fbo, flip, !use_msaa);
}

}  // namespace eng
