/*
 * Draws two textures in code, a soft round shadow and a wood grain, and keeps their ids in one
 * object that of() fetches from the scene tree. Each texture method makes its image on the first
 * call that finds a renderer. Later calls return the stored id, so the pixel loops don't run
 * again.
 */
#include "game/match/match_render.h"

#include <algorithm>
#include <cmath>

#include "engine/image/gradient_image.h"
#include "engine/image/gradient_noise.h"
#include "engine/render/image_texture.h"
#include "engine/scene/scene_tree.h"

namespace pf {

MatchRender& MatchRender::of(eng::SceneTree& tree) {
    return tree.ext<MatchRender>();
}

eng::TextureId MatchRender::blob_shadow_texture() {
    if (!renderer) return 0;
    if (blob_shadow == 0) {
        eng::Color c(0.05f, 0.03f, 0.02f, 0.75f);
        eng::ColorRamp ramp{
            {0.0f, c}, {0.55f, eng::Color(c.r, c.g, c.b, 0.45f)}, {1.0f, eng::Color(c.r, c.g, c.b, 0.0f)}};
        // The ramp runs from the centre to the middle of the right edge, so the shadow has faded
        // out at the image's edges and the corners stay clear.
        eng::Image img = eng::radial_gradient_image(128, 128, ramp, {0.5f, 0.5f}, {1.0f, 0.5f});
        blob_shadow = eng::create_texture_from_image(*renderer, img);
    }
    return blob_shadow;
}

eng::TextureId MatchRender::wood_texture() {
    if (!renderer) return 0;
    if (wood == 0) {
        const int n = 512;
        eng::NoiseSettings ns;
        ns.seed = 7;
        ns.frequency = 1.0f;
        ns.octaves = 4;
        eng::GradientNoise noise(ns);
        eng::Image img(n, n);
        const eng::Color light = eng::Color::hex(0xf0ad62), dark = eng::Color::hex(0xc47a37);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Long rings along x, bent by noise, with a fine grain on top.
                float u = float(x) / n, v = float(y) / n;
                // The noise periods equal the spans sampled, 2 by 8 here and 32 by 128 for the
                // grain, and the sine makes 18 whole turns over v. That is what lets opposite
                // edges meet without a seam.
                float warp = noise.get_noise_2d_periodic(u * 2, v * 8, 2, 8);
                float ring = 0.5f + 0.5f * std::sin((v * 18.0f + warp * 1.6f) * eng::TAU_F);
                float grain = noise.get_noise_2d_periodic(u * 32, v * 128, 32, 128);
                // The weights add up to 0.8, so with noise between -1 and 1 the darkest grain
                // stays short of the full dark colour.
                float t = std::clamp(0.55f * ring * ring + 0.25f * (grain * 0.5f + 0.5f), 0.0f, 1.0f);
                img.set_pixel(x, y,
                              eng::Color(light.r + (dark.r - light.r) * t, light.g + (dark.g - light.g) * t,
                                         light.b + (dark.b - light.b) * t, 1.0f));
            }
        }
        eng::TextureOptions opt;
        opt.repeat = true;
        opt.mipmaps = true;
        wood = eng::create_texture_from_image(*renderer, img, opt);
    }
    return wood;
}

}  // namespace pf
