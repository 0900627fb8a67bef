// What the renderer draws, as plain data. Nodes own one item each and keep it current in sync(); tests and
// tools can fill items directly without a scene tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {


struct RenderItem {
    virtual ~RenderItem() = default;
    // Called by the renderer before each frame: copy transform and visibility from the owner.
    virtual void sync() {}
    Transform transform;
    bool visible = true;
    uint32_t layers = 1;  // render layers this item is on (bit n = layer n+1)
};

struct MeshItem : RenderItem {
    MeshRef mesh;
    std::vector<MaterialRef> surface_overrides;  // per surface; null entries keep the mesh's own
    MaterialRef material_override;               // whole mesh, below per-surface overrides
    bool cast_shadows = true;
    MaterialRef material_for(size_t surface) const;
};

enum class ShadowFilter { Hard, SoftLow, Medium };

struct DirectionalLightItem : RenderItem {
    Color color{1, 1, 1};
    float energy = 1.0f;
    bool shadows = false;
    ShadowFilter shadow_filter = ShadowFilter::SoftLow;
    float shadow_bias = 0.03f;
    float shadow_normal_bias = 1.0f;
    float shadow_opacity = 1.0f;
    float shadow_max_distance = 60.0f;
    float shadow_fade_start = 0.8f;  // share of max distance where the shadow starts to fade out
    uint32_t cull_mask = ALL_LAYERS;
    Vec3 direction() const { return safe_normalize(-transform.basis[2]); }  // the way light travels
};

struct OmniLightItem : RenderItem {
    Color color{1, 1, 1};
    float energy = 1.0f;
    float range = 5.0f;
    float attenuation = 1.0f;  // exponent of the falloff curve
    uint32_t cull_mask = ALL_LAYERS;
};

struct CameraItem : RenderItem {
    float fov = 75.0f;  // vertical, degrees
    float near = 0.05f;
    float far = 4000.0f;
    bool current = false;
    uint32_t cull_mask = ALL_LAYERS;

    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // Pixel position (origin top-left) of a world point; behind is true when the point is behind the camera.
    Vec2 project(const Vec3& world, Vec2 viewport, bool* behind = nullptr) const;
    // The world-space ray through a pixel.
    Vec3 project_ray_origin(Vec2 pixel, Vec2 viewport) const;
    Vec3 project_ray_normal(Vec2 pixel, Vec2 viewport) const;
};

struct EnvironmentItem : RenderItem {
    Environment environment;
};

// A box projected down its local -Y: paints onto surfaces inside it whose layers meet the mask.
struct DecalItem : RenderItem {
    Vec3 size{2.0f, 2.0f, 2.0f};
    TextureId albedo_texture = 0;  // 0: plain modulate colour
    TextureId emission_texture = 0;
    Color modulate{1, 1, 1, 1};
    float albedo_mix = 1.0f;
    float emission_energy = 1.0f;
    float upper_fade = 0.3f;  // fade over this share of the box height near its top and bottom
    float lower_fade = 0.3f;
    uint32_t cull_mask = ALL_LAYERS;
};

// One particle as the simulation gives it.
struct ParticleInstance {
    Mat4 transform{1.0f};  // world (or emitter-local when the item's local_coords is set)
    Color color{1, 1, 1, 1};
};

struct ParticlesItem : RenderItem {
    MeshRef mesh;  // drawn once per particle
    MaterialRef material;
    std::vector<ParticleInstance> particles;
    bool local_coords = false;
    bool cast_shadows = false;
};

// Text centred on the item's origin; the raster is made once per distinct text and style.
struct LabelItem : RenderItem {
    std::string text;
    int font_size = 32;        // pixels of the glyph raster
    float pixel_size = 0.01f;  // metres per raster pixel
    Color modulate{1, 1, 1, 1};
    Color outline_color{0, 0, 0, 1};
    int outline_size = 4;
    bool billboard = true;
    bool no_depth_test = false;
    bool shaded = false;
    int render_priority = 0;
};

}  // namespace eng
