#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <unordered_map>

#include "engine/render/color_space.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_world.h"
#include "engine/render/text_raster.h"

namespace eng {

namespace {

constexpr int MAX_DECALS_PER_DRAW = 4;
constexpr int MAX_OMNI = 8;
constexpr int UNIT_ALBEDO = 0;
constexpr int UNIT_SHADOW = 1;
constexpr int UNIT_DECAL = 2;       // 2..5
constexpr int UNIT_DECAL_EMIT = 6;  // 6..9
constexpr int UNIT_POST = 10;       // post passes use 10..13

// A plane test on a bounding sphere; planes come from the view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool sees(const Vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

Sphere world_sphere(const Aabb& b, const Mat4& m) {
    Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
    float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return {c, glm::length(b.size()) * 0.5f * s};
}

Vec4 linear4(const Color& c) {
    Color l = srgb_to_linear(c);
    return {l.r, l.g, l.b, c.a};
}
Vec3 linear3(const Color& c, float energy = 1.0f) {
    Color l = srgb_to_linear(c);
    return Vec3(l.r, l.g, l.b) * energy;
}

// One thing to draw in the colour pass.
struct DrawEntry {
    const Mesh* mesh = nullptr;
    size_t surface = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    uint32_t layers = 1;
    Sphere bounds;
    const ParticlesItem* particles = nullptr;
    TextureId texture_override = 0;
    float depth = 0.0f;
};

const Material& default_material() {
    static const Material m;
    return m;
}

struct LabelTexture {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
    uint64_t last_used = 0;
};

}  // namespace

struct GlRenderer::Impl {
    GlRendererOptions options;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    gl::Program depth, sky, glow_extract, blur, canvas;
    std::map<uint32_t, std::unique_ptr<gl::Program>> composites;
    // Scene shader variants by feature key, per custom shader (null = the standard one). A failed build is
    // kept as null so it is not retried every frame.
    std::map<std::pair<const CustomShader*, uint32_t>, std::unique_ptr<gl::Program>> variants;
    std::unordered_map<TextureId, gl::Texture> textures;
    TextureId next_texture = 1;
    GLuint white = 0;
    GLuint empty_vao = 0;
    GLuint sampler_linear = 0, sampler_nearest = 0, sampler_linear_mip = 0, sampler_nearest_mip = 0;
    GLuint shadow_fbo = 0, shadow_tex = 0;
    GLuint instance_vbo = 0;
    GLuint canvas_vao = 0, canvas_vbo = 0, canvas_ibo = 0;
    GLenum hdr_format = GL_RGBA16F;
    MeshRef quad;

    struct ViewTargets {
        gl::Target hdr;
        gl::MsaaTarget msaa;
        gl::Target glow_a, glow_b, dof_a, dof_b;
        gl::Target output;  // off-screen views only
    };
    ViewTargets main_view;
    std::map<const ViewportItem*, std::unique_ptr<ViewTargets>> viewports;
    std::map<std::string, LabelTexture> labels;

    FrameSize frame;
    Color clear{0, 0, 0, 1};
    int draws = 0;
    int draws_last = 0;
    uint64_t frame_counter = 0;
    double time = 0.0;

    // Per-view state shared by the colour passes.
    struct ViewState {
        Mat4 view{1.0f}, proj{1.0f};
        Vec3 cam_pos{0.0f};
        const Environment* env = nullptr;
        const DirectionalLightItem* sun = nullptr;
        bool shadow = false;
        Mat4 light_vp{1.0f};
        float shadow_texel = 0.0f;
        float shadow_bias = 0.0f;
        float shadow_normal_bias = 0.0f;
        std::vector<const OmniLightItem*> omnis;
        std::vector<const DecalItem*> decals;
        uint32_t cull_mask = ALL_LAYERS;
    };

    bool init(std::string* error);
    ~Impl();
    GLuint gl_texture(TextureId id) const {
        auto it = textures.find(id);
        return it == textures.end() ? white : it->second.id;
    }
    uint32_t variant_key(const DrawEntry& e, const ViewState& vs, int decals) const;
    gl::Program* program_for(const Material& m, uint32_t key);
    int select_decals(const DrawEntry& e, const ViewState& vs,
                      const DecalItem* out[MAX_DECALS_PER_DRAW]) const;
    void set_view_uniforms(gl::Program& p, const ViewState& vs);
    void set_material_uniforms(gl::Program& p, const Material& m);
    void apply_state(const Material& m, bool blend_pass);
    void draw_entry(gl::Program& p, const DrawEntry& e, const ViewState& vs, const DecalItem* const* decals,
                    int decal_count);
    void render_shadow(const std::vector<DrawEntry>& casters, ViewState& vs, const CameraItem& cam,
                       float aspect);
    void render_view(RenderWorld& world, ViewTargets& targets, int out_w, int out_h, GLuint out_fbo,
                     bool transparent, int msaa, bool flip);
    void post(ViewTargets& t, const Environment& env, const CameraItem& cam, int out_w, int out_h,
              GLuint out_fbo, bool flip, bool dof_allowed);
    TextureId label_texture(const LabelItem& l, int* w, int* h);
    gl::Program* composite_for(uint32_t key, std::string* error);
    void fullscreen() {
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
    }
};

bool GlRenderer::Impl::init(std::string* error) {
    bool g = options.gles;
    if (!program_for(default_material(), 0)) {
        if (error) *error = "scene shader does not build";
        return false;
    }
    if (!depth.build(gl::shaders::SCENE_VS, gl::shaders::DEPTH_FS, g, "", error)) return false;
    if (!sky.build(gl::shaders::FULLSCREEN_VS, gl::shaders::SKY_FS, g, "", error)) return false;
    if (!glow_extract.build(gl::shaders::FULLSCREEN_VS, gl::shaders::GLOW_EXTRACT_FS, g, "", error))
        return false;
    if (!blur.build(gl::shaders::FULLSCREEN_VS, gl::shaders::BLUR_FS, g, "", error)) return false;
    if (!composite_for(0, error)) return false;
    if (!canvas.build(gl::shaders::CANVAS_VS, gl::shaders::CANVAS_FS, g, "", error)) return false;

    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &empty_vao);

    glGenSamplers(1, &sampler_linear);
    glSamplerParameteri(sampler_linear, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_linear, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_linear, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_linear, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Mipmapped textures get trilinear sampling: a repeated texture seen at a grazing angle otherwise reads
    // texels far apart, which is slow on a software rasteriser as well as noisy.
    glGenSamplers(1, &sampler_linear_mip);
    glSamplerParameteri(sampler_linear_mip, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_linear_mip, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_linear_mip, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_linear_mip, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &sampler_nearest_mip);
    glSamplerParameteri(sampler_nearest_mip, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler_nearest_mip, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_nearest_mip, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_nearest_mip, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &sampler_nearest);
    glSamplerParameteri(sampler_nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_nearest, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_nearest, GL_TEXTURE_WRAP_T, GL_REPEAT);

    int size = std::clamp(options.shadow_map_size, 256, 8192);
    options.shadow_map_size = size;
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenBuffers(1, &instance_vbo);
    glGenVertexArrays(1, &canvas_vao);
    glGenBuffers(1, &canvas_vbo);
    glGenBuffers(1, &canvas_ibo);
    glBindVertexArray(canvas_vao);
    glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvas_ibo);
    const GLsizei stride = sizeof(CanvasVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
    glBindVertexArray(0);

    // Float colour targets are optional on GLES 3.0; fall back to 8 bits (no HDR glow, still correct).
    gl::Target probe;
    if (!probe.ensure(4, 4, GL_RGBA16F, true)) hdr_format = GL_RGBA8;

    quad = make_quad_mesh();
    return true;
}

GlRenderer::Impl::~Impl() {
    for (auto& [id, t] : textures)
        if (t.owned) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white);
    glDeleteVertexArrays(1, &empty_vao);
    glDeleteSamplers(1, &sampler_linear);
    glDeleteSamplers(1, &sampler_nearest);
    glDeleteSamplers(1, &sampler_linear_mip);
    glDeleteSamplers(1, &sampler_nearest_mip);
    glDeleteFramebuffers(1, &shadow_fbo);
    glDeleteTextures(1, &shadow_tex);
    glDeleteBuffers(1, &instance_vbo);
    glDeleteVertexArrays(1, &canvas_vao);
    glDeleteBuffers(1, &canvas_vbo);
    glDeleteBuffers(1, &canvas_ibo);
}

uint32_t GlRenderer::Impl::variant_key(const DrawEntry& e, const ViewState& vs, int decals) const {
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
        if (!vs.omnis.empty()) k |= 128u;
        const Environment& env = *vs.env;
        if (env.ambient_from_sky) k |= 256u;
        if (vs.sun && vs.shadow && m.receive_shadows) {
            uint32_t taps = vs.sun->shadow_filter == ShadowFilter::Hard      ? 1u
                            : vs.sun->shadow_filter == ShadowFilter::SoftLow ? 2u
                                                                             : 3u;
            k |= taps << 9;
        }
        k |= static_cast<uint32_t>(decals) << 11;
    }
    return k;
}

gl::Program* GlRenderer::Impl::program_for(const Material& m, uint32_t key) {
    auto id = std::make_pair(m.shader.get(), key);
    auto it = variants.find(id);
    if (it != variants.end()) {
        if (it->second) return it->second.get();
        return m.shader ? program_for(default_material(), key) : nullptr;
    }
    static const int TAPS[4] = {0, 1, 4, 9};
    std::string defines;
    auto def = [&](const char* name, uint32_t v) {
        defines += "#define " + std::string(name) + " " + std::to_string(v) + "\n";
    };
    def("UNSHADED", key & 1u);
    def("HAS_TEX", (key >> 1) & 1u);
    def("TRIPLANAR", (key >> 2) & 1u);
    def("VERTEX_COLOR", (key >> 3) & 1u);
    def("CLEARCOAT", (key >> 4) & 1u);
    def("RIM", (key >> 5) & 1u);
    def("SUN", (key >> 6) & 1u);
    def("OMNI", (key >> 7) & 1u);
    def("AMBIENT_SKY", (key >> 8) & 1u);
    def("SHADOW_TAPS", static_cast<uint32_t>(TAPS[(key >> 9) & 3u]));
    def("DECALS", (key >> 11) & 7u);
    std::string fs = gl::shaders::SCENE_FS;
    if (m.shader) {
        fs.replace(fs.find("//@CUSTOM"), 9, m.shader->fragment);
        defines += "#define HAS_CUSTOM 1\n";
    }
    auto p = std::make_unique<gl::Program>();
    std::string error;
    if (!p->build(gl::shaders::SCENE_VS, fs, options.gles, defines, &error)) {
        variants[id] = nullptr;
        // A broken custom shader falls back to the standard one rather than drawing nothing.
        return m.shader ? program_for(default_material(), key) : nullptr;
    }
    gl::Program* raw = p.get();
    variants[id] = std::move(p);
    return raw;
}

int GlRenderer::Impl::select_decals(const DrawEntry& e, const ViewState& vs,
                                    const DecalItem* out[MAX_DECALS_PER_DRAW]) const {
    if (e.material->shading != ShadingMode::Lit) return 0;
    int n = 0;
    for (const DecalItem* d : vs.decals) {
        if (n >= MAX_DECALS_PER_DRAW) break;
        // A decal paints only surfaces whose layers are in its mask, and only those its box reaches.
        if ((d->cull_mask & e.layers) == 0) continue;
        float r = glm::length(d->size) * 0.5f *
                  std::max({glm::length(d->transform.basis[0]), glm::length(d->transform.basis[1]),
                            glm::length(d->transform.basis[2])});
        if (!e.particles && glm::length(d->transform.origin - e.bounds.center) > r + e.bounds.radius)
            continue;
        out[n++] = d;
    }
    return n;
}

void GlRenderer::Impl::set_view_uniforms(gl::Program& p, const ViewState& vs) {
    p.use();
    p.set("u_view", vs.view);
    p.set("u_proj", vs.proj);
    p.set("u_cam_pos", vs.cam_pos);
    p.set("TIME", static_cast<float>(time));
    p.set("u_albedo_tex", UNIT_ALBEDO);
    p.set("u_shadow_map", UNIT_SHADOW);
    const char* dec[4] = {"u_decal_tex0", "u_decal_tex1", "u_decal_tex2", "u_decal_tex3"};
    const char* emi[4] = {"u_decal_emit0", "u_decal_emit1", "u_decal_emit2", "u_decal_emit3"};
    for (int i = 0; i < 4; ++i) {
        p.set(dec[i], UNIT_DECAL + i);
        p.set(emi[i], UNIT_DECAL_EMIT + i);
    }
    const Environment& env = *vs.env;
    const ProceduralSky& sky = env.sky;
    bool use_sky = env.background == Background::Sky || env.ambient_from_sky;
    p.set("u_sky_top", linear3(sky.top, sky.energy));
    p.set("u_sky_horizon", linear3(sky.horizon, sky.energy));
    p.set("u_sky_ground", linear3(sky.ground, sky.energy));
    p.set("u_sky_curve", sky.curve);
    p.set("u_ambient", use_sky && env.ambient_from_sky ? Vec3(env.ambient_energy)
                                                       : linear3(env.ambient_color, env.ambient_energy));
    p.set("u_reflection_energy", env.reflection_energy);
    if (vs.sun) {
        p.set("u_sun_dir", -vs.sun->direction());
        p.set("u_sun_color", linear3(vs.sun->color, vs.sun->energy));
        p.set("u_light_vp", vs.light_vp);
        p.set("u_shadow_texel", 1.0f / static_cast<float>(options.shadow_map_size));
        p.set("u_shadow_bias", vs.shadow_bias);
        p.set("u_shadow_normal_bias", vs.shadow_normal_bias);
        p.set("u_shadow_opacity", std::clamp(vs.sun->shadow_opacity, 0.0f, 1.0f));
        float maxd = std::max(vs.sun->shadow_max_distance, 0.1f);
        p.set("u_shadow_fade", Vec2(maxd * std::clamp(vs.sun->shadow_fade_start, 0.0f, 0.999f), maxd));
    }
}

void GlRenderer::Impl::set_material_uniforms(gl::Program& p, const Material& m) {
    p.set("u_albedo", linear4(m.albedo));
    p.set("u_uv_scale", m.uv_scale);
    p.set("u_uv_offset", m.uv_offset);
    p.set("u_tri_sharp", std::max(m.triplanar_sharpness, 0.01f));
    p.set("u_roughness", m.roughness);
    p.set("u_metallic", m.metallic);
    p.set("u_specular", m.specular);
    p.set("u_emission", m.emission_enabled ? linear3(m.emission, m.emission_energy) : Vec3(0.0f));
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
                if constexpr (std::is_same_v<T, Color>) {
                    Vec4 c = linear4(v);
                    glUniform4f(loc, c.x, c.y, c.z, c.w);
                }
            },
            value);
    }
    glActiveTexture(GL_TEXTURE0 + UNIT_ALBEDO);
    glBindTexture(GL_TEXTURE_2D, gl_texture(m.albedo_texture));
    auto tex = textures.find(m.albedo_texture);
    bool mips = tex != textures.end() && tex->second.mipmaps;
    bool nearest = m.filter == TextureFilter::Nearest;
    glBindSampler(UNIT_ALBEDO, mips ? (nearest ? sampler_nearest_mip : sampler_linear_mip)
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
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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

void GlRenderer::Impl::draw_entry(gl::Program& p, const DrawEntry& e, const ViewState& vs,
                                  const DecalItem* const* decals, int decal_count) {
    const Material& m = *e.material;
    auto& bufs = gl::buffers_for(*e.mesh, alive);
    if (e.surface >= bufs.surfaces.size()) return;
    const auto& s = bufs.surfaces[e.surface];
    if (s.count == 0) return;
    set_material_uniforms(p, m);
    if (e.texture_override) {
        glBindTexture(GL_TEXTURE_2D, gl_texture(e.texture_override));
        glBindSampler(UNIT_ALBEDO, 0);
    }
    p.set("u_model", e.model);
    int n = 0;
    for (; n < decal_count; ++n) {
        const DecalItem* d = decals[n];
        Mat4 box = d->transform.to_mat4() * glm::scale(Mat4(1.0f), glm::max(d->size, Vec3(1e-4f)));
        std::string idx = std::to_string(n);
        p.set(("u_decal_inv[" + idx + "]").c_str(), glm::inverse(box));
        p.set(("u_decal_modulate[" + idx + "]").c_str(), linear4(d->modulate));
        p.set(("u_decal_params[" + idx + "]").c_str(),
              Vec4(d->albedo_mix, d->emission_energy, d->upper_fade, d->lower_fade));
        p.set(("u_decal_up[" + idx + "]").c_str(), safe_normalize(d->transform.basis[1]));
        p.set(("u_decal_has_tex[" + idx + "]").c_str(), d->albedo_texture ? 1 : 0);
        p.set(("u_decal_has_emit[" + idx + "]").c_str(), d->emission_texture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0 + UNIT_DECAL + n);
        glBindTexture(GL_TEXTURE_2D, gl_texture(d->albedo_texture));
        glActiveTexture(GL_TEXTURE0 + UNIT_DECAL_EMIT + n);
        glBindTexture(GL_TEXTURE_2D, gl_texture(d->emission_texture));
    }
    int omni =
        m.shading == ShadingMode::Lit ? static_cast<int>(std::min<size_t>(vs.omnis.size(), MAX_OMNI)) : 0;
    int used = 0;
    for (int i = 0; i < omni; ++i) {
        const OmniLightItem* o = vs.omnis[i];
        if ((o->cull_mask & e.layers) == 0) continue;
        std::string idx = std::to_string(used++);
        p.set(("u_omni_pos_range[" + idx + "]").c_str(),
              Vec4(o->transform.origin, std::max(o->range, 1e-3f)));
        p.set(("u_omni_color_att[" + idx + "]").c_str(), Vec4(linear3(o->color, o->energy), o->attenuation));
    }
    p.set("u_omni_count", used);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(s.vao);
    if (e.particles) {
        const auto& parts = e.particles->particles;
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(parts.size() * sizeof(ParticleInstance)),
                     parts.data(), GL_STREAM_DRAW);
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
        glDrawElementsInstanced(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(parts.size()));
        for (int a = 4; a <= 8; ++a) {
            glVertexAttribDivisor(a, 0);
            glDisableVertexAttribArray(a);
        }
    } else {
        glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
    }
    ++draws;
    glBindVertexArray(0);
}

void GlRenderer::Impl::render_shadow(const std::vector<DrawEntry>& casters, ViewState& vs,
                                     const CameraItem& cam, float aspect) {
    const DirectionalLightItem& sun = *vs.sun;
    float maxd = std::clamp(sun.shadow_max_distance, 0.5f, cam.far);
    // A sphere around the camera's view up to the shadow distance, snapped to texels so edges do not crawl.
    Vec3 fwd = safe_normalize(-cam.transform.basis[2]);
    Vec3 right = safe_normalize(cam.transform.basis[0]);
    Vec3 up = safe_normalize(cam.transform.basis[1]);
    float th = std::tan(glm::radians(cam.fov) * 0.5f);
    Vec3 center = cam.transform.origin + fwd * (maxd * 0.5f);
    Vec3 corner = cam.transform.origin + maxd * (fwd + right * th * aspect + up * th);
    float radius = std::max(glm::length(corner - center), 0.5f);
    Vec3 dir = sun.direction();
    if (glm::length(dir) < 0.5f) dir = Vec3(0, -1, 0);
    Vec3 upv = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 light_view = glm::lookAt(Vec3(0.0f), dir, upv);
    float texel = radius * 2.0f / static_cast<float>(options.shadow_map_size);
    Vec3 lc = Vec3(light_view * Vec4(center, 1.0f));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    float depth_range = radius * 2.0f + 100.0f;
    Mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                           -lc.z - radius - 100.0f, -lc.z + radius);
    vs.light_vp = proj * light_view;
    vs.shadow_texel = texel;
    vs.shadow_bias = std::max(sun.shadow_bias, 0.0f) / depth_range;
    vs.shadow_normal_bias = std::max(sun.shadow_normal_bias, 0.0f) * texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, options.shadow_map_size, options.shadow_map_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth.use();
    depth.set("u_view", vs.light_vp);
    depth.set("u_proj", Mat4(1.0f));
    depth.set("u_billboard", 0);
    Frustum fr(vs.light_vp);
    for (const auto& e : casters) {
        if ((sun.cull_mask & e.layers) == 0) continue;
        if (!e.particles && !fr.sees(e.bounds.center, e.bounds.radius)) continue;
        auto& bufs = gl::buffers_for(*e.mesh, alive);
        if (e.surface >= bufs.surfaces.size() || bufs.surfaces[e.surface].count == 0) continue;
        depth.set("u_model", e.model);
        glBindVertexArray(bufs.surfaces[e.surface].vao);
        glDrawElements(GL_TRIANGLES, bufs.surfaces[e.surface].count, GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

gl::Program* GlRenderer::Impl::composite_for(uint32_t key, std::string* error) {
    auto it = composites.find(key);
    if (it != composites.end()) return it->second.get();
    std::string defines = "#define GLOW " + std::to_string(key & 7u) + "\n#define DOF " +
                          std::to_string((key >> 3) & 1u) + "\n#define AGX " +
                          std::to_string((key >> 4) & 1u) + "\n#define ADJUST " +
                          std::to_string((key >> 5) & 1u) + "\n";
    auto p = std::make_unique<gl::Program>();
    if (!p->build(gl::shaders::FULLSCREEN_VS, gl::shaders::COMPOSITE_FS, options.gles, defines, error))
        return nullptr;
    return (composites[key] = std::move(p)).get();
}

TextureId GlRenderer::Impl::label_texture(const LabelItem& l, int* w, int* h) {
    std::string key = l.text + '\x1f' + std::to_string(l.font_size) + '\x1f' +
                      std::to_string(l.outline_size) + '\x1f' + l.modulate.to_html() +
                      l.outline_color.to_html();
    auto it = labels.find(key);
    if (it == labels.end()) {
        TextRaster r = rasterize_text(l.text, l.font_size, l.modulate, l.outline_size, l.outline_color);
        LabelTexture lt;
        if (!r.empty()) {
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, r.width, r.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         r.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            lt.texture = next_texture++;
            textures[lt.texture] = gl::Texture{id, r.width, r.height, 4, true, false};
            lt.width = r.width;
            lt.height = r.height;
        }
        it = labels.emplace(key, lt).first;
    }
    it->second.last_used = frame_counter;
    *w = it->second.width;
    *h = it->second.height;
    return it->second.texture;
}

void GlRenderer::Impl::render_view(RenderWorld& world, ViewTargets& t, int out_w, int out_h, GLuint out_fbo,
                                   bool transparent, int msaa, bool flip) {
    const CameraItem* cam = world.current_camera();
    const Environment& env = world.environment();
    if (!cam || out_w <= 0 || out_h <= 0) {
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
    float aspect = static_cast<float>(out_w) / static_cast<float>(out_h);

    ViewState vs;
    vs.env = &env;
    vs.view = cam->view();
    vs.proj = cam->projection(aspect);
    vs.cam_pos = cam->transform.origin;
    vs.cull_mask = cam->cull_mask;
    for (auto* l : world.directional_lights.items)
        if (l->visible) {
            vs.sun = l;
            break;
        }
    for (auto* o : world.omni_lights.items)
        if (o->visible && o->energy > 0.0f) vs.omnis.push_back(o);
    for (auto* d : world.decals.items)
        if (d->visible && (d->layers & cam->cull_mask)) vs.decals.push_back(d);

    Mat4 vp = vs.proj * vs.view;
    Frustum frustum(vp);
    std::vector<DrawEntry> opaque, blended, casters;
    auto depth_of = [&](const Vec3& p) { return -(vs.view * Vec4(p, 1.0f)).z; };
    for (const MeshItem* mi : world.meshes.items) {
        if (!mi->visible || !mi->mesh) continue;
        Mat4 model = mi->transform.to_mat4();
        Sphere sph = world_sphere(mi->mesh->bounds(), model);
        bool seen = (mi->layers & cam->cull_mask) && frustum.sees(sph.center, sph.radius);
        for (size_t s = 0; s < mi->mesh->surfaces().size(); ++s) {
            MaterialRef mr = mi->material_for(s);
            const Material* m = mr ? mr.get() : &default_material();
            DrawEntry e{mi->mesh.get(), s, m, model, mi->layers, sph, nullptr, 0, depth_of(sph.center)};
            if (mi->cast_shadows && !m->is_transparent() && m->shading == ShadingMode::Lit)
                casters.push_back(e);
            if (!seen) continue;
            (m->is_transparent() ? blended : opaque).push_back(e);
        }
    }
    for (const ParticlesItem* pi : world.particles.items) {
        if (!pi->visible || !pi->mesh || pi->particles.empty() || !(pi->layers & cam->cull_mask)) continue;
        Mat4 model = pi->local_coords ? pi->transform.to_mat4() : Mat4(1.0f);
        for (size_t s = 0; s < pi->mesh->surfaces().size(); ++s) {
            const Material* m = pi->material ? pi->material.get() : &default_material();
            DrawEntry e{pi->mesh.get(), s, m, model, pi->layers, {}, pi, 0, depth_of(pi->transform.origin)};
            (m->is_transparent() ? blended : opaque).push_back(e);
        }
    }
    // Labels share one material per style; kept alive for this frame only.
    std::vector<Material> label_materials;
    label_materials.reserve(world.labels.items.size());
    std::vector<std::pair<DrawEntry, size_t>> label_entries;
    for (const LabelItem* li : world.labels.items) {
        if (!li->visible || li->text.empty() || !(li->layers & cam->cull_mask)) continue;
        int tw = 0, th = 0;
        TextureId tex = label_texture(*li, &tw, &th);
        if (!tex) continue;
        Material m;
        m.shading = li->shaded ? ShadingMode::Lit : ShadingMode::Unshaded;
        m.transparency = Transparency::AlphaBlend;
        m.cull = CullMode::Disabled;
        m.billboard = li->billboard;
        m.no_depth_test = li->no_depth_test;
        m.render_priority = li->render_priority;
        label_materials.push_back(m);
        Mat4 model = li->transform.to_mat4() *
                     glm::scale(Mat4(1.0f), Vec3(tw * li->pixel_size, th * li->pixel_size, 1));
        DrawEntry e{quad.get(), 0,          nullptr,
                    model,      li->layers, {li->transform.origin, 1.0f},
                    nullptr,    tex,        depth_of(li->transform.origin)};
        label_entries.emplace_back(e, label_materials.size() - 1);
    }
    for (auto& [e, i] : label_entries) {
        e.material = &label_materials[i];
        blended.push_back(e);
    }

    if (vs.sun && vs.sun->shadows && vs.sun->energy > 0.0f) {
        render_shadow(casters, vs, *cam, aspect);
        vs.shadow = true;
    }

    bool use_msaa = msaa > 1;
    if (use_msaa && !t.msaa.ensure(w, h, std::min(msaa, 4), hdr_format)) use_msaa = false;
    t.hdr.ensure(w, h, hdr_format, true);
    glBindFramebuffer(GL_FRAMEBUFFER, use_msaa ? t.msaa.fbo : t.hdr.fbo);
    glViewport(0, 0, w, h);
    Vec4 bg(0.0f);
    if (!transparent) {
        Color bc = env.background == Background::ClearColor ? clear : env.background_color;
        bg = linear4(bc);
        bg.w = 1.0f;
    }
    glClearColor(bg.x, bg.y, bg.z, bg.w);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glActiveTexture(GL_TEXTURE0);

    gl::Program* current = nullptr;
    auto draw = [&](const DrawEntry& e, bool blend) {
        const DecalItem* decals[MAX_DECALS_PER_DRAW];
        int nd = select_decals(e, vs, decals);
        gl::Program* p = program_for(*e.material, variant_key(e, vs, nd));
        if (!p) return;
        if (p != current) {
            set_view_uniforms(*p, vs);
            current = p;
        }
        apply_state(*e.material, blend);
        draw_entry(*p, e, vs, decals, nd);
    };
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.material->render_priority != b.material->render_priority)
            return a.material->render_priority < b.material->render_priority;
        return a.depth < b.depth;  // front to back: hidden pixels are rejected before shading
    });
    for (const auto& e : opaque) draw(e, false);

    if (env.background == Background::Sky && !transparent) {
        sky.use();
        sky.set("u_flip", 0);
        sky.set("u_inv_view_proj", glm::inverse(vp));
        const ProceduralSky& s = env.sky;
        sky.set("u_sky_top", linear3(s.top));
        sky.set("u_sky_horizon", linear3(s.horizon));
        sky.set("u_sky_ground", linear3(s.ground));
        sky.set("u_sky_curve", s.curve);
        sky.set("u_sun_dir", safe_normalize(s.sun_direction));
        sky.set("u_sun_color", linear3(s.sun_color));
        sky.set("u_sun_size", s.sun_size);
        sky.set("u_energy", s.energy);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        fullscreen();
        current = nullptr;
    }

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
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    post(t, env, *cam, out_w, out_h, out_fbo, flip, !use_msaa);
}

void GlRenderer::Impl::post(ViewTargets& t, const Environment& env, const CameraItem& cam, int out_w,
                            int out_h, GLuint out_fbo, bool flip, bool dof_allowed) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    int w = t.hdr.width, h = t.hdr.height;
    auto blur_pass = [&](gl::Target& src, gl::Target& dst, Vec2 dir) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        blur.use();
        blur.set("u_flip", 0);
        blur.set("u_src", UNIT_POST);
        blur.set("u_dir", Vec2(dir.x / src.width, dir.y / src.height));
        glActiveTexture(GL_TEXTURE0 + UNIT_POST);
        glBindTexture(GL_TEXTURE_2D, src.color);
        fullscreen();
    };
    auto extract = [&](gl::Target& dst, int div, float threshold, float bloom, float strength) {
        int gw = std::max(1, w / div), gh = std::max(1, h / div);
        dst.ensure(gw, gh, hdr_format, false);
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, gw, gh);
        glow_extract.use();
        glow_extract.set("u_flip", 0);
        glow_extract.set("u_src", UNIT_POST);
        glow_extract.set("u_texel", Vec2(1.0f / w, 1.0f / h) * static_cast<float>(div) * 0.5f);
        glow_extract.set("u_threshold", threshold);
        glow_extract.set("u_bloom", bloom);
        glow_extract.set("u_strength", strength);
        glActiveTexture(GL_TEXTURE0 + UNIT_POST);
        glBindTexture(GL_TEXTURE_2D, t.hdr.color);
        fullscreen();
    };
    if (env.glow) {
        int div = env.glow_downscale >= 4 ? 4 : 2;
        extract(t.glow_a, div, env.glow_threshold, env.glow_bloom, env.glow_strength);
        t.glow_b.ensure(t.glow_a.width, t.glow_a.height, hdr_format, false);
        blur_pass(t.glow_a, t.glow_b, Vec2(1, 0));
        blur_pass(t.glow_b, t.glow_a, Vec2(0, 1));
        // A second, wider round so bright spots bleed softly instead of as a tight halo.
        blur_pass(t.glow_a, t.glow_b, Vec2(2, 0));
        blur_pass(t.glow_b, t.glow_a, Vec2(0, 2));
    }
    bool dof = env.dof_far && dof_allowed && t.hdr.depth != 0;
    if (dof) {
        extract(t.dof_a, 2, 0.0f, 1.0f, 1.0f);
        t.dof_b.ensure(t.dof_a.width, t.dof_a.height, hdr_format, false);
        float spread = 1.0f + std::clamp(env.dof_amount, 0.0f, 1.0f) * 4.0f;
        blur_pass(t.dof_a, t.dof_b, Vec2(spread, 0));
        blur_pass(t.dof_b, t.dof_a, Vec2(0, spread));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
    glViewport(0, 0, out_w, out_h);
    uint32_t key = (env.glow ? static_cast<uint32_t>(env.glow_blend) + 1u : 0u) | (dof ? 8u : 0u) |
                   (env.tonemap == ToneMapper::AgX ? 16u : 0u) | (env.adjustments ? 32u : 0u);
    gl::Program* cp = composite_for(key, nullptr);
    if (!cp) return;
    gl::Program& composite = *cp;
    composite.use();
    composite.set("u_flip", flip ? 1 : 0);
    composite.set("u_hdr", UNIT_POST);
    composite.set("u_glow", UNIT_POST + 1);
    composite.set("u_dof", UNIT_POST + 2);
    composite.set("u_depth", UNIT_POST + 3);
    composite.set("u_glow_intensity", env.glow_intensity);
    composite.set("u_dof_params", Vec3(env.dof_far_begin, env.dof_far_transition, env.dof_amount));
    composite.set("u_near_far", Vec2(cam.near, cam.far));
    composite.set("u_exposure", env.exposure);
    composite.set("u_white", env.white);
    composite.set("u_bcs", Vec3(env.brightness, env.contrast, env.saturation));
    glActiveTexture(GL_TEXTURE0 + UNIT_POST);
    glBindTexture(GL_TEXTURE_2D, t.hdr.color);
    glActiveTexture(GL_TEXTURE0 + UNIT_POST + 1);
    glBindTexture(GL_TEXTURE_2D, env.glow ? t.glow_a.color : white);
    glActiveTexture(GL_TEXTURE0 + UNIT_POST + 2);
    glBindTexture(GL_TEXTURE_2D, dof ? t.dof_a.color : white);
    glActiveTexture(GL_TEXTURE0 + UNIT_POST + 3);
    glBindTexture(GL_TEXTURE_2D, dof ? t.hdr.depth : white);
    fullscreen();
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererOptions& options, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_->options = options;
    if (!r->impl_->init(error)) return nullptr;
    return r;
}

TextureId GlRenderer::create_texture(const TexturePixels& px, const TextureOptions& options) {
    if (!px.valid()) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (px.channels == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, px.width, px.height, 0, GL_RED, GL_UNSIGNED_BYTE, px.data);
        // Coverage: white with the byte as alpha, so fonts and masks tint with the vertex colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data);
    }
    bool nearest = options.filter == TextureFilter::Nearest;
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    options.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                    : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    TextureId tid = impl_->next_texture++;
    impl_->textures[tid] = gl::Texture{id, px.width, px.height, px.channels, true, options.mipmaps};
    return tid;
}

void GlRenderer::update_texture(TextureId id, int x, int y, const TexturePixels& px) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !it->second.owned || !px.valid()) return;
    const gl::Texture& t = it->second;
    if (px.channels != t.channels || x < 0 || y < 0 || x + px.width > t.width || y + px.height > t.height)
        return;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, px.width, px.height, px.channels == 1 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, px.data);
}

void GlRenderer::destroy_texture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !it->second.owned) return;
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
}

FrameSize GlRenderer::texture_size(TextureId id) const {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return {};
    return {it->second.width, it->second.height};
}

void GlRenderer::begin_frame(FrameSize size) {
    impl_->frame = size;
    impl_->draws = 0;
    ++impl_->frame_counter;
    impl_->time += 1.0 / 60.0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_SCISSOR_TEST);
    const Color& c = impl_->clear;
    glClearColor(c.r, c.g, c.b, c.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Instance data for ordinary draws: identity placement, white.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
}

void GlRenderer::render_world(RenderWorld& world) {
    Impl& im = *impl_;
    world.sync_all();
    // Off-screen views first, so their textures are ready for this frame's 2D layers.
    for (ViewportItem* v : world.viewports.items) {
        if (!v->world || v->world == &world) continue;
        bool draw = v->update == ViewportUpdate::Always ||
                    (v->update == ViewportUpdate::WhenVisible && v->shown) ||
                    (v->update == ViewportUpdate::Once && !v->rendered);
        int vw = std::clamp(v->width, 1, 8192), vh = std::clamp(v->height, 1, 8192);
        auto& slot = im.viewports[v];
        if (!slot) slot = std::make_unique<Impl::ViewTargets>();
        bool fresh = slot->output.width != vw || slot->output.height != vh;
        slot->output.ensure(vw, vh, GL_RGBA8, false);
        if (fresh) {
            if (v->texture) im.textures.erase(v->texture);
            v->texture = im.next_texture++;
            im.textures[v->texture] = gl::Texture{slot->output.color, vw, vh, 4, false, false};
            draw = draw || v->update != ViewportUpdate::Disabled;
        }
        if (!draw) continue;
        v->world->sync_all();
        im.render_view(*v->world, *slot, vw, vh, slot->output.fbo, v->transparent_background, v->msaa, true);
        v->rendered = true;
    }
    // Targets of views that went away.
    for (auto it = im.viewports.begin(); it != im.viewports.end();) {
        if (std::find(world.viewports.items.begin(), world.viewports.items.end(), it->first) ==
            world.viewports.items.end()) {
            for (auto t = im.textures.begin(); t != im.textures.end();) {
                if (!t->second.owned && t->second.id == it->second->output.color)
                    t = im.textures.erase(t);
                else
                    ++t;
            }
            it = im.viewports.erase(it);
        } else {
            ++it;
        }
    }
    im.render_view(world, im.main_view, im.frame.width, im.frame.height, 0, false, 0, false);
}

void GlRenderer::draw_canvas(const std::vector<CanvasBatch>& batches) {
    Impl& im = *impl_;
    if (batches.empty() || im.frame.width <= 0 || im.frame.height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, im.frame.width, im.frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    im.canvas.use();
    im.canvas.set("u_screen", Vec2(im.frame.width, im.frame.height));
    im.canvas.set("u_flip", 0);
    im.canvas.set("u_tex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(im.canvas_vao);
    std::vector<CanvasVertex> verts;
    for (const CanvasBatch& b : batches) {
        if (b.vertices.empty() || b.indices.size() < 3) continue;
        // Indices past the vertices would read outside the buffer: skip such a batch whole.
        uint32_t n = static_cast<uint32_t>(b.vertices.size());
        if (std::any_of(b.indices.begin(), b.indices.end(), [n](uint32_t i) { return i >= n; })) continue;
        verts = b.vertices;
        if (b.transform != Mat3(1.0f))
            for (auto& v : verts) v.pos = Vec2(b.transform * Vec3(v.pos, 1.0f));
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            const auto& s = *b.scissor;
            glScissor(s.x, im.frame.height - s.y - s.height, std::max(s.width, 0), std::max(s.height, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, im.gl_texture(b.texture));
        glBindBuffer(GL_ARRAY_BUFFER, im.canvas_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(CanvasVertex)),
                     verts.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                     b.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size() / 3 * 3), GL_UNSIGNED_INT,
                       nullptr);
        ++im.draws;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::end_frame() {
    Impl& im = *impl_;
    im.draws_last = im.draws;
    // Label rasters nobody drew for a while are dropped (texts that change every frame would pile up).
    for (auto it = im.labels.begin(); it != im.labels.end();) {
        if (im.frame_counter - it->second.last_used > 120) {
            destroy_texture(it->second.texture);
            it = im.labels.erase(it);
        } else {
            ++it;
        }
    }
}

int GlRenderer::draw_calls_last_frame() const {
    return impl_->draws_last;
}

void GlRenderer::set_clear_color(const Color& c) {
    impl_->clear = c;
}

std::vector<uint8_t> GlRenderer::read_pixels() const {
    int w = impl_->frame.width, h = impl_->frame.height;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    if (px.empty()) return px;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<uint8_t> flipped(px.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<long>(y * row), row,
                    flipped.begin() + static_cast<long>((h - 1 - y) * row));
    return flipped;
}

std::vector<uint8_t> GlRenderer::read_texture(TextureId id) const {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return {};
    const gl::Texture& t = it->second;
    std::vector<uint8_t> px(static_cast<size_t>(t.width) * t.height * 4);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else {
        px.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return px;
}

}  // namespace eng
