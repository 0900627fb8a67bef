/*
 * Holds the GLSL text for drawing a lit scene and its sky, filling a depth map, shrinking,
 * blurring and compositing the picture, and drawing 2D triangles on top. The strings are plain
 * constants that rely on a version line and feature macros such as SHADOW_TAPS, DECALS or GLOW
 * being put in front before compiling. Stages meet by name: FULLSCREEN_VS hands v_uv to the sky
 * and post shaders, and SCENE_VS feeds the inputs of SCENE_FS. Light stays linear through the
 * scene, sky, shrinking and blurring, and COMPOSITE_FS turns it into display values at the end.
 */
#include "engine/render/gl/gl_shaders.h"

namespace eng::gl::shaders {

// The model matrix is always multiplied by the instance matrix, so a draw of a single object still
// has to supply an identity matrix and a white instance colour. Normals go through the inverse
// transpose to stay perpendicular under uneven scale: a scale of 2 along x halves the normal's x.
// They leave here with any length, and the fragment stage normalises them. A billboard keeps only
// the model's position and its x and y scale; its axes are the rows of the view's rotation.
// v_local stays untransformed so that projected textures stick to the object. The colour fit maps
// 0.5 to about 0.215.
const char* const SCENE_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_inst0;
layout(location = 5) in vec4 a_inst1;
layout(location = 6) in vec4 a_inst2;
layout(location = 7) in vec4 a_inst3;
layout(location = 8) in vec4 a_inst_color;

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform int u_billboard;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_local;
out vec3 v_local_normal;
flat out vec4 v_inst_color;  // already linear: constant per instance, so converting here is exact

vec3 to_linear_vs(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}

void main() {
    mat4 model = u_model * mat4(a_inst0, a_inst1, a_inst2, a_inst3);
    vec4 world;
    vec3 n;
    if (u_billboard == 1) {
        vec3 center = model[3].xyz;
        vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
        vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
        vec3 back = vec3(u_view[0][2], u_view[1][2], u_view[2][2]);
        world = vec4(center + right * a_pos.x * length(model[0].xyz) + up * a_pos.y * length(model[1].xyz), 1.0);
        n = back;
    } else {
        world = model * vec4(a_pos, 1.0);
        n = transpose(inverse(mat3(model))) * a_normal;
    }
    v_world = world.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color;
    v_inst_color = vec4(to_linear_vs(a_inst_color.rgb), a_inst_color.a);
    v_local = a_pos;
    v_local_normal = a_normal;
    gl_Position = u_proj * u_view * world;
}
)";

// Decals paint in order 0 to 3, a later one over an earlier, before the lighting, so reflections
// and lights see the painted albedo; alpha is left alone. The diffuse part omits the usual 1/PI,
// so the specular part is multiplied by PI to match. u_sun_dir is used as it stands and must be a
// unit vector towards the sun. Decals fade near the ends of their box: with params.z = 0.2, a
// point at height 0.9 gets (1 - 0.9) / 0.2, half strength. Points outside the shadow map or beyond
// the fade distance count as fully lit.
const char* const SCENE_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_local;
in vec3 v_local_normal;
flat in vec4 v_inst_color;
layout(location = 0) out vec4 o_color;

const float PI = 3.14159265;

uniform vec4 u_albedo;
uniform sampler2D u_albedo_tex;
uniform vec3 u_uv_scale;
uniform vec3 u_uv_offset;
uniform float u_tri_sharp;
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform vec3 u_emission;
uniform vec2 u_clearcoat;
uniform vec2 u_rim;
uniform vec3 u_cam_pos;
uniform float TIME;

uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_light_vp;
uniform float u_shadow_texel;
uniform float u_shadow_bias;
uniform float u_shadow_normal_bias;
uniform float u_shadow_opacity;
uniform vec2 u_shadow_fade;

uniform int u_omni_count;
uniform vec4 u_omni_pos_range[8];
uniform vec4 u_omni_color_att[8];

uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground;
uniform float u_sky_curve;
uniform vec3 u_ambient;
uniform float u_reflection_energy;

uniform mat4 u_decal_inv[4];
uniform vec4 u_decal_modulate[4];
uniform vec4 u_decal_params[4];
uniform vec3 u_decal_up[4];
uniform int u_decal_has_tex[4];
uniform int u_decal_has_emit[4];
uniform sampler2D u_decal_tex0;
uniform sampler2D u_decal_tex1;
uniform sampler2D u_decal_tex2;
uniform sampler2D u_decal_tex3;
uniform sampler2D u_decal_emit0;
uniform sampler2D u_decal_emit1;
uniform sampler2D u_decal_emit2;
uniform sampler2D u_decal_emit3;
uniform mat4 u_glow_inv;
uniform vec4 u_glow_params;
uniform vec3 u_glow_up;
uniform sampler2D u_glow_tex;

// Texels and vertex colours to linear: a cubic fit of the sRGB curve (within 0.2%), far cheaper than pow
// on a software rasteriser. Uniform colours arrive already exact from the CPU.
vec3 to_linear(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}

float pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

// The same curve as the sky pass's, with one pow instead of one on each side of the horizon: the software
// rasteriser computes both sides of a branch, and this runs twice for every lit pixel.
vec3 sky_gradient(vec3 d) {
    float y = clamp(d.y, -1.0, 1.0);
    bool up = y >= 0.0;
    float e = (up ? 1.0 : 4.0) / max(u_sky_curve, 0.01);
    return mix(u_sky_horizon, up ? u_sky_top : u_sky_ground, clamp(1.0 - pow(1.0 - abs(y), e), 0.0, 1.0));
}

// Features are compiled in or out (the software rasteriser runs both sides of a branch), see variant keys.
vec4 sample_albedo(vec3 n_local) {
#if !HAS_TEX
    return vec4(1.0);
#elif TRIPLANAR == 2
    // Every normal of the surface lies along an axis, so one projection carries all the weight.
    {
        vec3 a = abs(n_local);
        vec3 p = v_local * u_uv_scale + u_uv_offset;
        vec2 uv = a.x >= a.y && a.x >= a.z ? p.zy : (a.y >= a.z ? p.xz : p.xy);
        return texture(u_albedo_tex, uv);
    }
#elif TRIPLANAR
    {
        vec3 w = pow(abs(n_local), vec3(u_tri_sharp));
        w /= max(w.x + w.y + w.z, 1e-5);
        vec3 p = v_local * u_uv_scale + u_uv_offset;
        vec4 tx = texture(u_albedo_tex, p.zy);
        vec4 ty = texture(u_albedo_tex, p.xz);
        vec4 tz = texture(u_albedo_tex, p.xy);
        return tx * w.x + ty * w.y + tz * w.z;
    }
#else
    return texture(u_albedo_tex, v_uv * u_uv_scale.xy + u_uv_offset.xy);
#endif
}

//@CUSTOM

float shadow_at(vec3 n) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    float dist = length(v_world - u_cam_pos);
    float fade = smoothstep(u_shadow_fade.x, u_shadow_fade.y, dist);
    if (fade >= 1.0) return 1.0;
    vec4 lp = u_light_vp * vec4(v_world + n * u_shadow_normal_bias, 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float z = p.z - u_shadow_bias;
    float s = 0.0;
    float t = u_shadow_texel;
#if SHADOW_TAPS == 1
    s = texture(u_shadow_map, vec3(p.xy, z));
#elif SHADOW_TAPS == 4
    {
        s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * t, z));
        s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * t, z));
        s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * t, z));
        s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * t, z));
        s *= 0.25;
    }
#else
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) s += texture(u_shadow_map, vec3(p.xy + vec2(i, j) * t * 1.2, z));
    s /= 9.0;
#endif
    return mix(1.0, mix(s, 1.0, fade), u_shadow_opacity);
#endif
}

float ggx(float ndh, float a) {
    float a2 = a * a;
    float d = ndh * ndh * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d + 1e-6);
}

float smith_vis(float ndl, float ndv, float a) {
    float k = a * 0.5;
    return 0.25 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k) + 1e-5);
}

vec3 fresnel(vec3 f0, float vdh) { return f0 + (1.0 - f0) * pow5(1.0 - vdh); }

// Whether this point lies in a decal's box, and where: its picture's uv and how strongly it paints here.
bool decal_at(mat4 inv, vec4 params, vec3 up, vec3 n, out vec2 uv, out float fade) {
    vec3 p = (inv * vec4(v_world, 1.0)).xyz;
    uv = p.xz + 0.5;
    fade = 0.0;
    if (any(greaterThan(abs(p), vec3(0.5)))) return false;
    float y = p.y + 0.5;
    fade = 1.0;
    if (params.z > 0.0) fade *= clamp((1.0 - y) / params.z, 0.0, 1.0);
    if (params.w > 0.0) fade *= clamp(y / params.w, 0.0, 1.0);
    fade *= clamp(dot(n, up) * 4.0, 0.0, 1.0);
    return true;
}

// A decal that only lights: one picture read, no paint.
void apply_glow(inout vec3 emission, vec3 n) {
    vec2 uv;
    float fade;
    if (!decal_at(u_glow_inv, u_glow_params, u_glow_up, n, uv, fade)) return;
    vec4 e = texture(u_glow_tex, uv);
    emission += to_linear(e.rgb) * e.a * u_glow_params.y * fade;
}

void apply_decal(int i, sampler2D tex, sampler2D emit, inout vec3 albedo, inout vec3 emission, vec3 n) {
    vec4 params = u_decal_params[i];
    vec2 uv;
    float fade;
    if (!decal_at(u_decal_inv[i], params, u_decal_up[i], n, uv, fade)) return;
    vec4 c = u_decal_modulate[i];
    if (u_decal_has_tex[i] == 1) {
        vec4 t = texture(tex, uv);
        c *= vec4(to_linear(t.rgb), t.a);
    }
    albedo = mix(albedo, c.rgb, clamp(c.a * params.x * fade, 0.0, 1.0));
#if DECAL_EMISSION
    if (u_decal_has_emit[i] == 1) {
        vec4 e = texture(emit, uv);
        emission += to_linear(e.rgb) * e.a * params.y * fade;
    }
#endif
}

void main() {
    vec4 tex = sample_albedo(normalize(v_local_normal));
    vec4 base = u_albedo * vec4(to_linear(tex.rgb), tex.a) * v_inst_color;
#if VERTEX_COLOR
    base *= vec4(to_linear(v_color.rgb), v_color.a);
#endif
    vec3 albedo = base.rgb;
    float alpha = base.a;
    vec3 emission = u_emission;
#ifdef HAS_CUSTOM
    custom_fragment(albedo, alpha, emission, v_local, v_uv);
#endif
#if UNSHADED
    o_color = vec4(albedo + emission, alpha);
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#if DECAL_GLOW
    apply_glow(emission, n);
#endif
#if DECALS > 0
    apply_decal(0, u_decal_tex0, u_decal_emit0, albedo, emission, n);
#endif
#if DECALS > 1
    apply_decal(1, u_decal_tex1, u_decal_emit1, albedo, emission, n);
#endif
#if DECALS > 2
    apply_decal(2, u_decal_tex2, u_decal_emit2, albedo, emission, n);
#endif
#if DECALS > 3
    apply_decal(3, u_decal_tex3, u_decal_emit3, albedo, emission, n);
#endif

    vec3 v = normalize(u_cam_pos - v_world);
    float ndv = max(dot(n, v), 1e-4);
    float rough = clamp(u_roughness, 0.04, 1.0);
    float a = rough * rough;
    vec3 f0 = mix(vec3(0.08 * u_specular), albedo, u_metallic);
    vec3 diffuse = albedo * (1.0 - u_metallic);
    vec3 color = vec3(0.0);

    vec3 r = reflect(-v, n);
    vec3 ambient = u_ambient;
    vec3 reflected = u_ambient;
#if AMBIENT_SKY
    ambient *= sky_gradient(n);
    reflected = sky_gradient(r);
#endif
    color += diffuse * ambient;
    float fv = pow5(1.0 - ndv);
    vec3 fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * fv;
    color += reflected * fr * u_reflection_energy * (1.0 - rough * 0.8);
#if CLEARCOAT
    color += reflected * (0.04 + 0.96 * fv) * u_clearcoat.x * u_reflection_energy * 0.5;
#endif

#if SUN
    {
        vec3 l = u_sun_dir;
        float ndl = max(dot(n, l), 0.0);
        if (ndl > 0.0) {
            float sh = shadow_at(n);
            vec3 h = normalize(l + v);
            float ndh = max(dot(n, h), 0.0);
            vec3 f = fresnel(f0, max(dot(v, h), 0.0));
            vec3 spec = f * ggx(ndh, a) * smith_vis(ndl, ndv, a);
            vec3 lit = (diffuse * (1.0 - f) + spec * PI) * ndl;
#if CLEARCOAT
            {
                float ca = max(u_clearcoat.y * u_clearcoat.y, 0.002);
                lit += vec3(0.25 * u_clearcoat.x * ggx(ndh, ca) * smith_vis(ndl, ndv, ca)) * ndl;
            }
#endif
#if RIM
            {
                float rim = pow(1.0 - ndv, 4.0) * u_rim.x * ndl;
                lit += rim * mix(vec3(1.0), albedo, u_rim.y);
            }
#endif
            color += lit * u_sun_color * sh;
        }
    }
#endif
#if OMNI
    for (int i = 0; i < 8; ++i) {
        if (i >= u_omni_count) break;
        vec3 d = u_omni_pos_range[i].xyz - v_world;
        float dist = length(d);
        float range = u_omni_pos_range[i].w;
        if (dist >= range) continue;
        vec3 l = d / max(dist, 1e-4);
        float ndl = max(dot(n, l), 0.0);
        float att = pow(max(1.0 - dist / range, 0.0), u_omni_color_att[i].w);
        vec3 h = normalize(l + v);
        vec3 f = fresnel(f0, max(dot(v, h), 0.0));
        vec3 spec = f * ggx(max(dot(n, h), 0.0), a) * smith_vis(ndl, ndv, a);
        color += (diffuse * (1.0 - f) + spec * PI) * ndl * att * u_omni_color_att[i].rgb;
    }
#endif
    o_color = vec4(color + emission, alpha);
#endif
}
)";

// The constant colour carries no information: the depth comes from the rasteriser, as the shader
// neither writes gl_FragDepth nor discards. A surface with transparent texels therefore leaves its
// full outline in the depth buffer.
const char* const DEPTH_FS = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Needs no vertex buffer, just a draw of three vertices. Ids 0, 1, 2 give p = (0,0), (2,0), (0,2),
// hence clip corners (-1,-1), (3,-1), (-1,3): one triangle that covers the target, with v_uv
// running 0..1 over the visible part. Depth sits on the far plane, so against a buffer cleared to
// 1 a depth test has to accept equal values. u_flip mirrors the position but not v_uv, which turns
// the picture upside down; it also reverses the winding, which matters if faces are culled.
const char* const FULLSCREEN_VS = R"(
out vec2 v_uv;
uniform int u_flip;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
    if (u_flip == 1) gl_Position.y = -gl_Position.y;
}
)";

// Subtracting the near point from the far point of a pixel cancels the camera position, so the
// inverse matrix may include the camera's translation. The gradient has to agree with sky_gradient
// in SCENE_FS, or reflections would differ from the sky behind them. With u_sky_curve = 0.5 the
// exponent is 2, and y = 0.5 goes 1 - 0.25 = 0.75 of the way to the top colour. u_sun_size is an
// angle in radians, soft over its outer fifth; the test above zero keeps smoothstep from getting
// two equal edges. The dot product is clamped because rounding could push it past 1, where acos is
// undefined.
const char* const SKY_FS = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform mat4 u_inv_view_proj;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground;
uniform float u_sky_curve;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_sun_size;
uniform float u_energy;

vec3 sky_gradient(vec3 d) {
    float y = clamp(d.y, -1.0, 1.0);
    float e = 1.0 / max(u_sky_curve, 0.01);
    if (y >= 0.0) return mix(u_sky_horizon, u_sky_top, clamp(1.0 - pow(1.0 - y, e), 0.0, 1.0));
    return mix(u_sky_horizon, u_sky_ground, clamp(1.0 - pow(1.0 + y, e * 4.0), 0.0, 1.0));
}

void main() {
    vec4 far = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 near = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 c = sky_gradient(d);
    float sd = acos(clamp(dot(d, u_sun_dir), -1.0, 1.0));
    if (u_sun_size > 0.0) c += u_sun_color * 8.0 * (1.0 - smoothstep(u_sun_size * 0.8, u_sun_size, sd));
    o_color = vec4(c * u_energy, 1.0);
}
)";

// The offsets are -1.5, -0.5, 0.5 and 1.5 quarter cells, centred on v_uv, and the source needs
// linear filtering for each read to average its neighbours. Take one read of 5 among fifteen of 0,
// with threshold 1, bloom 0 and strength 1: the result is 4 / 16 = 0.25, whereas the mean, 5 / 16,
// would not pass the threshold at all. The threshold applies to each channel by itself, so a
// tinted light can keep one channel and lose another. u_bloom adds a share of the light regardless
// of the threshold.
const char* const GLOW_DOWN_FS = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_src;
uniform vec2 u_step;  // a quarter of the cell, in source coordinates
uniform float u_threshold;
uniform float u_bloom;
uniform float u_strength;
void main() {
    // A 4 x 4 grid of bilinear reads averages the whole cell, so a small bright spark moving across the
    // picture neither flickers nor vanishes between samples.
    // The threshold is taken per read, before averaging: a bright spot smaller than the cell keeps its glow.
    vec3 c = vec3(0.0), over = vec3(0.0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            vec3 t = texture(u_src, v_uv + (vec2(i, j) - 1.5) * u_step).rgb;
            c += t;
            over += max(t - vec3(u_threshold), vec3(0.0));
        }
    o_color = vec4((over + c * u_bloom) * (u_strength / 16.0), 1.0);
}
)";

// GLOW has to be 0 or 1 here because it doubles as the output slot of the far blur: slot 1 after
// the glow, or slot 0 when alone. COMPOSITE_FS uses the same name for a blend mode up to 5, so the
// two cannot share one definition. Pixel (3, 2) reads source texels 12..15 by 8..11, which holds
// only when the viewport starts at the target's origin. At the far edges reads are held to the
// last texel: in a source 10 wide, cell 2 reads columns 8, 9, 9, 9, so there are still sixteen
// values and the weights stay right.
const char* const POST_DOWN_FS = R"(
// GLOW and DOF say which pictures this pass writes, each at a quarter of the source's size.
#if GLOW
layout(location = 0) out vec4 o_glow;
#endif
#if DOF
layout(location = GLOW) out vec4 o_dof;
#endif
uniform sampler2D u_src;
uniform float u_threshold;
uniform float u_bloom;
uniform float u_strength;
void main() {
    // One texel here is one 4 x 4 cell of the source, read texel by texel with no filtering: the glow
    // takes its threshold per source pixel, so a spark smaller than the cell keeps its glow and neither
    // flickers nor vanishes as it moves, and the far blur takes the same sixteen reads.
    ivec2 last = textureSize(u_src, 0) - 1;
    ivec2 base = ivec2(gl_FragCoord.xy) * 4;
    vec3 c = vec3(0.0);
#if GLOW
    vec3 over = vec3(0.0);
#endif
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            vec3 t = texelFetch(u_src, min(base + ivec2(i, j), last), 0).rgb;
            c += t;
#if GLOW
            over += max(t - vec3(u_threshold), vec3(0.0));
#endif
        }
#if GLOW
    o_glow = vec4((over + c * u_bloom) * (u_strength / 16.0), 1.0);
#endif
#if DOF
    // Twice the cell's mean: the far blur has always been gathered at this weight, and the look is
    // tuned with it.
    o_dof = vec4(c * (2.0 / 16.0), 1.0);
#endif
}
)";

// A read between two texels fetches both at once, so the sources need linear filtering. For the
// glow, offset 1.3965 takes about 0.603 of texel 1 and 0.397 of texel 2; times 0.3090 that gives
// weights of about 0.186 and 0.123. With AXES 2 the direction needs both components set and the
// cost is 25 reads; with AXES 1 it has one component and two passes make the full blur at 5 reads
// each. u_glow_scale multiplies the result of every pass, so over two passes it counts twice
// unless one of them uses 1. GLOW is also the far blur's output slot, so it must be 0 or 1.
const char* const POST_BLUR_FS = R"(
// GLOW and DOF say which pictures this pass blurs (both are the same size when both are on). With AXES 2
// each blur is one two-dimensional round, with AXES 1 one axis per pass (u_*_dir holds the axis).
in vec2 v_uv;
#if GLOW
layout(location = 0) out vec4 o_glow;
uniform sampler2D u_glow_src;
uniform vec2 u_glow_dir;  // one texel of the source (scaled)
uniform float u_glow_scale;
#endif
#if DOF
layout(location = GLOW) out vec4 o_dof;
uniform sampler2D u_dof_src;
uniform vec2 u_dof_dir;
#endif

// Per axis 9 taps folded into 5 bilinear reads; the weights sum to 1.
vec4 blur5(sampler2D src, vec2 dir, vec2 o, vec3 w) {
#if AXES == 2
    vec2 off[5] = vec2[5](vec2(0.0), vec2(o.x), vec2(-o.x), vec2(o.y), vec2(-o.y));
    float wt[5] = float[5](w.x, w.y, w.y, w.z, w.z);
    vec4 c = vec4(0.0);
    for (int j = 0; j < 5; ++j) {
        vec4 row = vec4(0.0);
        for (int i = 0; i < 5; ++i) row += texture(src, v_uv + vec2(off[i].x, off[j].y) * dir) * wt[i];
        c += row * wt[j];
    }
    return c;
#else
    vec4 c = texture(src, v_uv) * w.x;
    c += (texture(src, v_uv + dir * o.x) + texture(src, v_uv - dir * o.x)) * w.y;
    c += (texture(src, v_uv + dir * o.y) + texture(src, v_uv - dir * o.y)) * w.z;
    return c;
#endif
}

void main() {
#if GLOW
    // A Gaussian of 1.9 texels over 9 texels per axis.
    o_glow = blur5(u_glow_src, u_glow_dir, vec2(1.3965356, 3.2729283), vec3(0.2145117, 0.3090364, 0.0837077)) *
             u_glow_scale;
#endif
#if DOF
    o_dof = blur5(u_dof_src, u_dof_dir, vec2(1.3846154, 3.2307692), vec3(0.2270270, 0.3162162, 0.0702703));
#endif
}
)";

// The order of steps sets the look. The far blur goes in first, then glow modes 1 (add), 4
// (replace) and 5 (half and half) act on linear light before exposure and tone mapping, while 2
// (screen) and 3 (soft light) act on display values and so need a glow within 0..1. Depth is
// turned back into distance: with near 0.1 and far 100, z = 1 gives 20 / 0.2 = 100. Blur beginning
// at 10 with a transition of 20 is half mixed at distance 20. SAME_SIZE swaps filtered reads for
// exact texels, which fits only when source and output sizes match.
const char* const COMPOSITE_FS = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_hdr;
uniform sampler2D u_glow;
uniform sampler2D u_dof;
uniform sampler2D u_depth;
uniform float u_glow_intensity;
uniform vec3 u_dof_params;  // begin, transition, amount
uniform vec2 u_near_far;
uniform float u_exposure;
uniform float u_white;
uniform vec3 u_bcs;
uniform vec4 u_vignette;        // colour, alpha at full strength
uniform vec2 u_vignette_shape;  // where it begins, 1 / (the radius where it is full - where it begins)

vec3 agx_contrast(vec3 x) {
    vec3 x2 = x * x;
    vec3 x4 = x2 * x2;
    return 15.5 * x4 * x2 - 40.14 * x4 * x + 31.96 * x4 - 6.868 * x2 * x + 0.4298 * x2 + 0.1191 * x - 0.00232;
}

vec3 agx(vec3 c) {
    const mat3 inset = mat3(0.842479062253094, 0.0423282422610123, 0.0423756549057051,
                            0.0784335999999992, 0.878468636469772, 0.0784336,
                            0.0792237451477643, 0.0791661274605434, 0.879142973793104);
    const mat3 outset = mat3(1.19687900512017, -0.0528968517574562, -0.0529716355144438,
                             -0.0980208811401368, 1.15190312990417, -0.0980434501171241,
                             -0.0990297440797205, -0.0989611768448433, 1.15107367264116);
    const float min_ev = -12.47393;
    const float max_ev = 4.026069;
    c = inset * max(c, vec3(1e-10));
    c = clamp(log2(c), min_ev, max_ev);
    c = (c - min_ev) / (max_ev - min_ev);
    c = agx_contrast(c);
    // Already display encoded: no trip through linear and back.
    return clamp(outset * c, 0.0, 1.0);
}

vec3 to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    // Which effects run is compiled in (GLOW: 0 off, else blend mode + 1), not branched on per pixel.
#if SAME_SIZE
    ivec2 texel = ivec2(v_uv * vec2(textureSize(u_hdr, 0)));
    vec4 src = texelFetch(u_hdr, texel, 0);
#else
    vec4 src = texture(u_hdr, v_uv);
#endif
    vec3 c = src.rgb;
#if DOF
    {
#if SAME_SIZE
        float z = texelFetch(u_depth, texel, 0).r * 2.0 - 1.0;
#else
        float z = texture(u_depth, v_uv).r * 2.0 - 1.0;
#endif
        float n = u_near_far.x, f = u_near_far.y;
        float d = 2.0 * n * f / (f + n - z * (f - n));
        float k = clamp((d - u_dof_params.x) / max(u_dof_params.y, 1e-3), 0.0, 1.0) * clamp(u_dof_params.z * 10.0, 0.0, 1.0);
        c = mix(c, texture(u_dof, v_uv).rgb, k);
    }
#endif
#if GLOW && GLOW_READY
    // The blur already scaled the glow by its intensity and the exposure and kept it to 0..1 (8 bits
    // hold that, and are quicker to read).
    vec3 g = texture(u_glow, v_uv).rgb;
#elif GLOW
    vec3 g = texture(u_glow, v_uv).rgb * u_glow_intensity;
#endif
#if GLOW == 1
    c += g;
#elif GLOW == 4
    c = g;
#elif GLOW == 5
    c = mix(c, g, 0.5);
#endif
    c *= u_exposure;
#if AGX
    c = agx(c);
#else
    c = to_srgb(c / max(u_white, 1e-3));
#endif
#if GLOW_READY
#define GLOW_LIGHT(g) (g)
#else
#define GLOW_LIGHT(g) clamp((g) * u_exposure, 0.0, 1.0)
#endif
#if GLOW == 2
    {
        vec3 gl = GLOW_LIGHT(g);
        c = max(c + gl - c * gl, 0.0);
    }
#elif GLOW == 3
    {
        vec3 gl = GLOW_LIGHT(g);
        c = clamp(c, 0.0, 1.0);
        c = mix(2.0 * c * gl + c * c * (1.0 - 2.0 * gl), sqrt(c) * (2.0 * gl - 1.0) + 2.0 * c * (1.0 - gl),
                step(0.5, gl));
    }
#endif
#if ADJUST
    {
        c *= u_bcs.x;
        c = (c - 0.5) * u_bcs.y + 0.5;
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(l), c, u_bcs.z);
    }
#endif
    c = clamp(c, 0.0, 1.0);
#if VIGNETTE
    {
        // Here instead of as a picture blended over the window: one more full-size pass saved.
        float s = clamp((length(v_uv - 0.5) - u_vignette_shape.x) * u_vignette_shape.y, 0.0, 1.0);
        c = mix(c, u_vignette.rgb * s, u_vignette.a * s);
    }
#endif
    o_color = vec4(c, clamp(src.a, 0.0, 1.0));
}
)";

// Positions are in the units of u_screen with the origin at the top left and y downwards, so y is
// turned over for clip space: on an 800 x 600 screen (200, 150) becomes (-0.5, 0.5). u_flip undoes
// that turn for a target whose rows run the other way. Every vertex gets the same depth, so
// overlapping shapes are layered by the order they are drawn in.
const char* const CANVAS_VS = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform int u_flip;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = vec2(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0);
    if (u_flip == 1) ndc.y = -ndc.y;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Texel and vertex colour are multiplied with no conversion between linear and display values, so
// both must already be in the encoding the target expects. Alpha is not multiplied into the colour
// either, which the blend function has to allow for. A plain coloured shape needs a white texture
// bound, since the texture is always read.
const char* const CANVAS_FS = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_tex;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

}  // namespace eng::gl::shaders
