// How a surface is shaded: lit (PBR) or unshaded, opaque or blended, plus the texture and its mapping.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/canvas_batch.h"
#include "engine/render/texture_data.h"

namespace eng {

enum class ShadingMode { Lit, Unshaded };
enum class Transparency { Opaque, AlphaBlend };
enum class CullMode { Back, Front, Disabled };

using ShaderUniform = std::variant<float, Vec2, Vec3, Vec4, Color>;

// GLSL added to the standard fragment stage. The snippet must define
//   void custom_fragment(inout vec3 albedo, inout float alpha, inout vec3 emission, vec3 local_pos, vec2 uv)
// and may declare its own uniforms (set through Material::uniforms by name); TIME holds seconds.
struct CustomShader {
    std::string fragment;
};

struct Material {
    ShadingMode shading = ShadingMode::Lit;
    Transparency transparency = Transparency::Opaque;
    CullMode cull = CullMode::Back;

    Color albedo{1, 1, 1, 1};
    TextureId albedo_texture = 0;
    TextureFilter filter = TextureFilter::Linear;
    bool vertex_color_as_albedo = false;
    Vec3 uv_scale{1.0f};
    Vec3 uv_offset{0.0f};
    // Texture projected along the three object axes (no UVs needed; seams hidden by blending).
    bool triplanar = false;
    float triplanar_sharpness = 1.0f;

    float roughness = 1.0f;
    float metallic = 0.0f;
    float specular = 0.5f;
    bool emission_enabled = false;
    Color emission{0, 0, 0, 1};
    float emission_energy = 1.0f;
    bool clearcoat_enabled = false;
    float clearcoat = 1.0f;
    float clearcoat_roughness = 0.5f;
    bool rim_enabled = false;
    float rim = 1.0f;
    float rim_tint = 0.5f;

    // Overlays: drawn after everything else in priority order, optionally through walls.
    bool no_depth_test = false;
    int render_priority = 0;
    bool billboard = false;  // faces the camera (labels, sprites)
    bool receive_shadows = true;

    std::shared_ptr<const CustomShader> shader;
    std::map<std::string, ShaderUniform> uniforms;

    bool is_transparent() const { return transparency == Transparency::AlphaBlend || no_depth_test; }
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace eng
