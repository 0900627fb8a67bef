// The five flank stickers: their pictures (the game's file when it ships one, else drawn here in plain
// shapes on a transparent ground) and their materials, made once per sticker and renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/assets.h"
#include "engine/image/image_io.h"
#include "game/world/car_models.h"
#include "game/world/props_textures.h"

namespace pf {

namespace {

using P = eng::Vec2;
using Polygon = std::vector<P>;

// Even-odd test: a ray from p toward +x flips the result at each edge it crosses. The strict
// comparison on both ends counts a shared corner once and skips level edges, so the division never
// meets b.y equal to a.y. For an empty polygon j wraps around, but the loop does not run and the
// answer is false.
bool inside(const Polygon& poly, P p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Shapes in a unit frame (x 0..aspect, y 0..1 downward), painted over each other in order, four samples a
// pixel so the edges are smooth.
struct Shape {
    Polygon poly;
    eng::Color color;
};

eng::Image paint(int width, int height, const std::vector<Shape>& shapes) {
    eng::Image img(width, height);
    // Both axes are divided by the height, so x runs to width / height: 1.5 for a picture of 192
    // by 128.
    const float unit = float(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            eng::Color sum(0, 0, 0, 0);
            for (int s = 0; s < 4; ++s) {
                // The four samples sit at 0.25 and 0.75 of the pixel on each axis; s % 2 picks the
                // column and s / 2 the row.
                P p((float(x) + 0.25f + 0.5f * float(s % 2)) / unit,
                    (float(y) + 0.25f + 0.5f * float(s / 2)) / unit);
                eng::Color c(0, 0, 0, 0);
                // The last shape that covers the sample wins outright, so the order of the list is
                // the order of painting and shapes are not blended with each other.
                for (const Shape& sh : shapes)
                    if (inside(sh.poly, p)) c = sh.color;
                // Colour weighted by coverage, so the transparent ground does not darken the edges.
                sum = eng::Color(sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a);
            }
            // Dividing by the summed alpha undoes the weighting, and alpha becomes the share of
            // samples covered. With two of four samples in opaque red, the pixel is full red at
            // alpha 0.5. The test also keeps an uncovered pixel from dividing by zero.
            if (sum.a > 0.0f)
                img.set_pixel(x, y, eng::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4.0f));
        }
    return img;
}

Polygon circle(P c, float r, int n = 48) {
    Polygon out;
    for (int i = 0; i < n; ++i) {
        float a = eng::TAU_F * float(i) / float(n);
        out.push_back(c + r * P(std::cos(a), std::sin(a)));
    }
    return out;
}

// Ten points 36 degrees apart, even ones on the outer radius and odd ones on the inner. The start
// at -90 degrees points up because y runs downward, and a positive turn, in radians, leans the
// star clockwise.
Polygon star(P c, float outer, float inner, float turn = 0.0f) {
    Polygon out;
    for (int i = 0; i < 10; ++i) {
        float a = turn - eng::PI_F / 2 + eng::PI_F * float(i) / 5.0f;
        out.push_back(c + (i % 2 ? inner : outer) * P(std::cos(a), std::sin(a)));
    }
    return out;
}

Polygon rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

constexpr eng::Color WHITE = eng::Color::hex(0xfbf8f0);
constexpr eng::Color INK = eng::Color::hex(0x1c1e24);
constexpr eng::Color RED = eng::Color::hex(0xe53a2c);
constexpr eng::Color YELLOW = eng::Color::hex(0xffd21f);
constexpr eng::Color ORANGE = eng::Color::hex(0xff7a1a);
constexpr eng::Color GOLD = eng::Color::hex(0xe9b526);

// 1: a racing number, a white roundel with a dark ring and a bold 1.
eng::Image number_picture() {
    return paint(128, 128,
                 {{circle({0.5f, 0.5f}, 0.47f), INK},
                  {circle({0.5f, 0.5f}, 0.41f), WHITE},
                  {{{0.43f, 0.22f},
                    {0.58f, 0.22f},
                    {0.58f, 0.7f},
                    {0.67f, 0.7f},
                    {0.67f, 0.79f},
                    {0.33f, 0.79f},
                    {0.33f, 0.7f},
                    {0.43f, 0.7f},
                    {0.43f, 0.36f},
                    {0.34f, 0.4f},
                    {0.34f, 0.3f}},
                   RED}});
}

// 2: a lightning flash, yellow with a dark edge.
eng::Image flash_picture() {
    const Polygon bolt{{0.62f, 0.04f}, {0.22f, 0.56f}, {0.47f, 0.56f},
                       {0.36f, 0.96f}, {0.8f, 0.4f},   {0.54f, 0.4f}};
    Polygon edge;
    const P c(0.51f, 0.5f);
    // The border is the bolt itself enlarged about c and painted first, so it shows as a rim that
    // widens with distance from c. The corner (0.8, 0.4) moves to about (0.835, 0.388).
    for (const P& p : bolt) edge.push_back(c + 1.12f * (p - c));
    return paint(128, 128, {{edge, INK}, {bolt, YELLOW}});
}

// 3: flames licking from the left edge (the car's front) toward the right, half as wide again as high.
eng::Image flames_picture() {
    std::vector<Shape> shapes;
    const std::array<std::tuple<float, float, float, eng::Color>, 3> layers{
        {{0.1f, 0.9f, 1.45f, RED}, {0.22f, 0.78f, 1.2f, ORANGE}, {0.34f, 0.66f, 0.95f, YELLOW}}};
    // Each layer is shorter and narrower than the one before, so painting them in this order
    // leaves red outside, orange within it and yellow at the core.
    for (const auto& [top, bottom, reach, color] : layers) {
        Polygon p{{0.0f, top}};
        // Three tongues, each reaching back and curling up.
        const int tongues = 3;
        for (int i = 0; i < tongues; ++i) {
            float y0 = top + (bottom - top) * float(i) / tongues;
            float y1 = top + (bottom - top) * float(i + 1) / tongues;
            // The middle tongue has the full reach and the outer two 0.8 of it. In the red layer
            // that is 1.45 and 1.16, inside the frame's width of 1.5.
            float len = reach * (i == 1 ? 1.0f : 0.8f);
            p.push_back({0.35f * len, y0 + 0.02f});
            // The tip lies above the tongue's own band, which gives the upward curl; for the
            // topmost red tongue it is at 0.1 - 0.06 = 0.04, still inside the picture.
            p.push_back({len, y0 - 0.06f});
            p.push_back({0.55f * len, 0.5f * (y0 + y1) + 0.02f});
            p.push_back({0.45f * len, y1});
        }
        // The outline began at the top of the left edge and ends at its bottom, so the closing
        // edge runs straight down the picture's side.
        p.push_back({0.0f, bottom});
        shapes.push_back({p, color});
    }
    return paint(192, 128, shapes);
}

// 4: three stars.
eng::Image stars_picture() {
    // Each dark star comes just before a smaller coloured one with the same centre and turn, which
    // leaves an even-looking outline. Changing one of a pair means changing the other.
    return paint(128, 128,
                 {{star({0.34f, 0.38f}, 0.3f, 0.13f, 0.1f), INK},
                  {star({0.34f, 0.38f}, 0.25f, 0.105f, 0.1f), YELLOW},
                  {star({0.74f, 0.28f}, 0.19f, 0.08f, -0.2f), INK},
                  {star({0.74f, 0.28f}, 0.15f, 0.063f, -0.2f), WHITE},
                  {star({0.68f, 0.74f}, 0.22f, 0.095f, 0.3f), INK},
                  {star({0.68f, 0.74f}, 0.175f, 0.075f, 0.3f), YELLOW}});
}

// 5: a crown with three jewels.
eng::Image crown_picture() {
    const Polygon crown{{0.12f, 0.8f},  {0.08f, 0.3f}, {0.32f, 0.52f}, {0.5f, 0.18f},
                        {0.68f, 0.52f}, {0.92f, 0.3f}, {0.88f, 0.8f}};
    Polygon edge;
    const P c(0.5f, 0.52f);
    // Enlarged about c like the flash's border: the middle point (0.5, 0.18) rises to 0.52 - 1.1 *
    // 0.34 = 0.146.
    for (const P& p : crown) edge.push_back(c + 1.1f * (p - c));
    return paint(128, 128,
                 {{edge, INK},
                  {crown, GOLD},
                  {rect(0.12f, 0.7f, 0.88f, 0.8f), eng::Color::hex(0xc48f12)},
                  {circle({0.5f, 0.56f}, 0.07f), RED},
                  {circle({0.27f, 0.62f}, 0.05f), eng::Color::hex(0x2e9e4a)},
                  {circle({0.73f, 0.62f}, 0.05f), eng::Color::hex(0x1e5fd8)}});
}

}  // namespace

// A file is looked for at any number from 1 up, so numbers beyond the drawn five work when a file
// exists. A file that loads empty falls through to the drawn picture, and a number with neither
// gives an empty image.
eng::Image CarModels::sticker_image(int n) {
    if (n < 1) return {};
    if (auto path = eng::Assets::find("textures/stickers/sticker_" + std::to_string(n) + ".png")) {
        eng::Image file = eng::load_image(path->string());
        if (!file.empty()) return file;
    }
    switch (n) {
        case 1:
            return number_picture();
        case 2:
            return flash_picture();
        case 3:
            return flames_picture();
        case 4:
            return stars_picture();
        case 5:
            return crown_picture();
        default:
            return {};
    }
}

eng::MaterialRef CarModels::sticker_material(int n, bool mirrored) {
    const std::string key = "sticker_" + std::to_string(n);
    static std::map<std::string, bool> made;
    // A new key starts as false, so the picture is made and registered on the first request for
    // this number, whichever way round it is asked for; both sides then use the same picture.
    if (!made[key]) {
        made[key] = true;
        eng::TextureOptions options;
        options.mipmaps = true;
        PropTextures::add_picture(key, sticker_image(n), options);
    }
    // A picture lives on one renderer; without one (a headless match) the quads are plain white.
    const eng::TextureId tex = PropTextures::texture(key);
    // The texture id is part of the key, so a different id, as on another renderer, gets its own
    // material instead of one that points at the old texture.
    static std::map<std::tuple<int, bool, eng::TextureId>, eng::MaterialRef> cache;
    auto& slot = cache[{n, mirrored, tex}];
    if (!slot) {
        auto m = std::make_shared<eng::Material>();
        m->albedo = eng::Color(1, 1, 1, 1);
        m->albedo_texture = tex;
        m->transparency = eng::Transparency::AlphaBlend;
        m->render_priority = 1;
        m->roughness = 0.4f;
        m->cull = eng::CullMode::Back;
        if (mirrored) {
            // Scaling u by -1 gives -1 to 0, and the offset brings it back to 0 to 1: u 0.2 reads
            // the picture at 0.8. Only the picture is flipped, not the geometry, so back-face
            // culling is unaffected.
            m->uv_scale = eng::Vec3(-1.0f, 1.0f, 1.0f);
            m->uv_offset = eng::Vec3(1.0f, 0.0f, 0.0f);
        }
        slot = std::move(m);
    }
    return slot;
}

}  // namespace pf
