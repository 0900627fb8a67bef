// The look of a whole view: background or sky, ambient light, tone mapping, colour adjustment, glow, depth of
// field and the 3D render scale.
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

enum class Background { ClearColor, Color, Sky, Transparent };
enum class ToneMapper { Linear, AgX };
enum class GlowBlend { Additive, Screen, Softlight, Replace, Mix };

// A sky drawn from three colours blended by height, with a sun disc; also lights surfaces (ambient and
// reflections follow the same gradient).
struct ProceduralSky {
    Color top{0.38f, 0.55f, 0.85f};
    Color horizon{0.75f, 0.82f, 0.9f};
    Color ground{0.35f, 0.3f, 0.27f};
    float curve = 0.15f;                   // how fast the gradient leaves the horizon
    Vec3 sun_direction{0.3f, 0.8f, 0.5f};  // towards the sun
    Color sun_color{1.0f, 0.95f, 0.85f};
    float sun_size = 0.03f;  // radians of the disc
    float energy = 1.0f;
};

struct Environment {
    Background background = Background::ClearColor;
    Color background_color{0.3f, 0.3f, 0.3f};
    ProceduralSky sky;

    Color ambient_color{0.4f, 0.4f, 0.45f};
    float ambient_energy = 1.0f;
    bool ambient_from_sky = true;  // when there is a sky, its gradient replaces ambient_color
    float reflection_energy = 1.0f;

    ToneMapper tonemap = ToneMapper::Linear;
    float exposure = 1.0f;
    float white = 1.0f;

    bool adjustments = false;
    float brightness = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;

    bool glow = false;
    float glow_threshold = 1.0f;
    float glow_intensity = 0.8f;
    float glow_bloom = 0.0f;  // share of the whole picture (not only over threshold) that glows
    float glow_strength = 1.0f;
    GlowBlend glow_blend = GlowBlend::Softlight;
    int glow_downscale = 2;  // 2 = half size, 4 = quarter size

    // Far depth of field: blur grows from begin to begin+transition (metres from the camera).
    bool dof_far = false;
    float dof_far_begin = 10.0f;
    float dof_far_transition = 5.0f;
    float dof_amount = 0.1f;

    // A tint laid over the finished picture toward its edges, as an overlay blended over it would be:
    // none out to `vignette_begin` (a share of `vignette_radius`), then growing linearly to the colour at
    // its alpha at `vignette_radius` and beyond. Distances are in the picture's own units (0..1 on each
    // side, from its centre), so on a wide picture the tint follows an ellipse.
    bool vignette = false;
    Color vignette_color{0.0f, 0.0f, 0.0f, 0.4f};
    float vignette_begin = 0.6f;
    float vignette_radius = 0.75f;

    float render_scale = 1.0f;  // 3D drawn at this share of the window size, then bilinear upscale
};

}  // namespace eng
