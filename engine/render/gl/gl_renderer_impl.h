// The GL renderer's inner state and passes, shared by the files of the renderer (not for outside use).
// Passes: shadow map (gl_shadow_pass.cpp), world colour pass (gl_scene_pass.cpp, fed by gl_draw_list.cpp),
// glow, depth of field and composite (gl_post_pass.cpp), 2D batches (gl_canvas_pass.cpp); shader variants
// built ahead of play (gl_prewarm.cpp).
#pragma once

#include <epoxy/gl.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/color_space.h"
#include "engine/render/gl/gl_culling.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_items.h"
#include "engine/render/render_world.h"

namespace eng {

namespace gl {

constexpr int MAX_DECALS_PER_DRAW = 4;
constexpr int MAX_OMNI = 8;
constexpr int UNIT_ALBEDO = 0;
constexpr int UNIT_SHADOW = 1;
constexpr int UNIT_DECAL = 2;       // 2..5
constexpr int UNIT_DECAL_EMIT = 6;  // 6..9
constexpr int UNIT_POST = 10;       // post passes use 10..13
constexpr int UNIT_DECAL_GLOW = 14;

// A decal that only lights what it falls on (an emission picture, no albedo of its own), such as a lamp's
// glow over a table: it has a slot of its own that reads that one picture.
inline bool is_glow_decal(const DecalItem& d) {
    return d.emission_texture != 0 && d.albedo_texture == 0 && d.albedo_mix == 0.0f;
}

// The decals one draw carries: paint slots (all four or none) and a glow slot for the first glow decal
// that reaches the surface (a further one takes a paint slot). An empty slot paints nothing.
struct DecalSet {
    const DecalItem* paint[MAX_DECALS_PER_DRAW] = {};
    int paint_slots = 0;
    bool paint_emission = false;  // the paint slots read emission pictures too
    bool glow_slot = false;
    const DecalItem* glow = nullptr;
    bool any() const { return paint_slots > 0 || glow_slot; }
};

inline Vec4 linear4(const Color& c) {
    Color l = srgb_to_linear(c);
    return {l.r, l.g, l.b, c.a};
}
inline Vec3 linear3(const Color& c, float energy = 1.0f) {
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
    WorldBox box;  // for light culling; unknown for particles and labels
};

struct LabelTexture {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
    uint64_t last_used = 0;
};

const Material& default_material();

}  // namespace gl

struct GlRenderer::Impl {
    using DrawEntry = gl::DrawEntry;

    GlRendererOptions options;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    gl::Program depth, sky, glow_down, canvas;
    std::map<uint32_t, std::unique_ptr<gl::Program>> composites;
    // The passes that gather and blur the glow and the far blur, by which pictures they write (see
    // post_program_for).
    std::map<uint32_t, std::unique_ptr<gl::Program>> post_programs;
    // Scene shader variants by feature key, per custom shader (null = the standard one). A failed build is
    // kept as null so it is not retried every frame.
    std::map<std::pair<const CustomShader*, uint32_t>, std::unique_ptr<gl::Program>> variants;
    std::unordered_map<TextureId, gl::Texture> textures;
    TextureId next_texture = 1;
    GLuint white = 0;
    GLuint empty_vao = 0;
    GLuint sampler_linear = 0, sampler_nearest = 0, sampler_linear_mip = 0, sampler_nearest_mip = 0;
    // Decal slots sample through one sampler whatever texture they hold (an empty slot holds `white`), so
    // the software rasteriser's code for a variant does not change as decals take and leave the slots.
    GLuint sampler_decal = 0;
    GLuint shadow_fbo = 0, shadow_tex = 0;
    std::vector<uint64_t> shadow_signature;  // what the shadow map holds now
    GLuint instance_vbo = 0;
    GLuint canvas_vao = 0, canvas_vbo = 0, canvas_ibo = 0;
    std::vector<CanvasVertex> canvas_verts;
    GLenum hdr_format = GL_RGBA16F;
    MeshRef quad;
    bool software_gl = false;

    struct ViewTargets {
        gl::Target hdr;
        gl::MsaaTarget msaa;
        gl::Target glow_a, glow_b, dof_a, dof_b;
        gl::Target glow_ready;  // the blurred glow as the composite lays it, when 8 bits hold it
        gl::TargetPair pair_a, pair_b, pair_ready;  // glow_a, glow_b, glow_ready with dof_a, dof_b, dof_a
        gl::Target output;  // off-screen views only
    };
    ViewTargets main_view;
    std::map<const ViewportItem*, std::unique_ptr<ViewTargets>> viewports;
    std::map<std::string, gl::LabelTexture> labels;

    FrameSize frame;
    Color clear{0, 0, 0, 1};
    // The window is cleared only when something would leave pixels uncovered: a world view's composite
    // writes every pixel, so clearing first would be a wasted full-screen pass.
    bool window_clear_pending = false;
    int draws = 0;
    int draws_last = 0;
    int programs_built = 0;
    double prewarm_ms = 0.0;
    std::function<void()> busy_hook;
    double busy_interval_ms = GlRenderer::BUSY_INTERVAL_MS;
    std::chrono::steady_clock::time_point last_busy{};
    // Runs the busy hook when busy_interval_ms have passed since it last ran.
    void busy();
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
        float shadow_distance = 0.0f;  // from the camera; farther pixels are lit
        std::vector<const OmniLightItem*> omnis;
        std::vector<const DecalItem*> decals;
        // The layers every paint decal of the world may reach, and those with emission, hidden ones
        // too: a blob shadow hidden while its car is out must not change the shader of the surfaces under
        // it (all cars out at once would have every one of them meet a new variant in play).
        uint32_t paint_layers = 0, emissive_paint_layers = 0;
        uint32_t cull_mask = ALL_LAYERS;
    };

    // What one view draws; kept between frames so the lists do not reallocate every frame.
    struct DrawList {
        std::vector<DrawEntry> opaque, blended, casters;
        std::vector<const DrawEntry*> shadow_drawn;
        std::vector<uint64_t> shadow_signature;  // what this frame's shadow map would hold
        std::vector<Material> label_materials;
        void clear() {
            opaque.clear();
            blended.clear();
            casters.clear();
            label_materials.clear();
        }
    };
    DrawList lists;

    bool init(std::string* error);
    ~Impl();
    GLuint gl_texture(TextureId id) const {
        auto it = textures.find(id);
        return it == textures.end() ? white : it->second.id;
    }
    void flush_window_clear();
    // Instance data for ordinary draws: identity placement, white. Mesa feeds these constant attributes
    // to the vertex code in the format they were last given in (one float before the first call), and
    // its software rasteriser compiles that code per format: so a draw made before them warms nothing.
    void set_instance_defaults();

    // Scene pass.
    // Whether any pixel of the entry can be darkened by the shadow map; others skip the lookups.
    bool shadow_reaches(const DrawEntry& e, const ViewState& vs) const;
    // `shadowed`: whether the entry lies where the shadow map can darken it (see shadow_reaches).
    uint32_t variant_key(const DrawEntry& e, const ViewState& vs, int decals, bool decal_emission, bool glow,
                         int omnis, bool shadowed) const;
    gl::Program* program_for(const Material& m, uint32_t key);
    // The decals whose layers and box reach the entry (with `anywhere`, every one on its layers: a prewarm
    // does not know where they will be). A surface that any decal reaches gets every slot that a decal on
    // its layers may take (paint slots when a paint decal may, the glow slot when a glow decal may), and
    // emission in the paint slots when a decal that may take one has some: the variant then does not
    // change as decals slide over it, which keeps the set a round can meet small enough to build while it
    // loads.
    gl::DecalSet select_decals(const DrawEntry& e, const ViewState& vs, bool anywhere = false) const;
    int select_omnis(const DrawEntry& e, const ViewState& vs, const OmniLightItem* out[gl::MAX_OMNI]) const;
    void set_view_uniforms(gl::Program& p, const ViewState& vs);
    void set_material_uniforms(gl::Program& p, const Material& m);
    void apply_state(const Material& m, bool blend_pass);
    void draw_entry(gl::Program& p, const DrawEntry& e, const gl::DecalSet& decals,
                    const OmniLightItem* const* omnis, int omni_count);
    void begin_view(RenderWorld& world, const CameraItem& cam, float aspect, ViewState& vs);
    void render_view(RenderWorld& world, ViewTargets& targets, int out_w, int out_h, GLuint out_fbo,
                     bool transparent, int msaa, bool flip);

    // Draw lists. With `everything`, also what the camera does not see and emitters with no particle yet.
    void collect(RenderWorld& world, const CameraItem& cam, ViewState& vs, const gl::Frustum& frustum,
                 bool everything = false);

    // Builds every shader variant the entries of `world` (and of `samples`, lit as in `world`) can meet as
    // lights, decals and the shadow map's reach change, each drawn once into one pixel so the driver
    // compiles its code for the state it is drawn with.
    void prewarm(RenderWorld& world, RenderWorld* samples);
    TextureId label_texture(const LabelItem& l, int* w, int* h);
    // A picture sampled as a label's is, registered in `textures`; the caller frees it (drop_texture).
    TextureId add_label_picture(int w, int h, const uint8_t* rgba);
    // Frees a texture this renderer owns and forgets its id; others' and unknown ids are left alone.
    void drop_texture(TextureId id);

    // Shadow pass.
    void render_shadow(const std::vector<DrawEntry>& casters, ViewState& vs, const CameraItem& cam,
                       float aspect);

    // Post passes.
    void post(ViewTargets& t, const Environment& env, const CameraItem& cam, int out_w, int out_h,
              GLuint out_fbo, bool flip, bool dof_allowed);
    gl::Program* composite_for(uint32_t key, std::string* error);
    // `blur` false: the gathering pass; true: a blur pass with `axes` 1 or 2.
    gl::Program* post_program_for(bool blur, bool glow, bool dof, int axes);

    // 2D pass.
    void draw_canvas(const std::vector<CanvasBatch>& batches);

    void fullscreen() {
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
    }
};

}  // namespace eng
