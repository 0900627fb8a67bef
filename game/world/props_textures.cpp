#include "game/world/props_textures.h"

#include <cmath>
#include <map>

#include "engine/core/assets.h"
#include "engine/image/gradient_image.h"
#include "engine/image/gradient_noise.h"
#include "engine/image/image_io.h"
#include "engine/render/image_texture.h"

namespace pf {

namespace {

eng::Renderer* current_renderer = nullptr;

struct Entry {
    eng::Image image;
    eng::TextureOptions options;
};

// Pictures for the whole run; entries are never removed.
std::map<std::string, Entry>& pictures() {
    static std::map<std::string, Entry> cache;
    return cache;
}

// Uploads belong to one renderer: a new one (a new window, a test's context) starts a fresh list.
struct Uploads {
    const eng::Renderer* owner = nullptr;
    std::map<std::string, eng::TextureId> ids;
};

Uploads& uploads() {
    static Uploads u;
    return u;
}

const Entry* entry(const std::string& key) {
    auto& cache = pictures();
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    Entry e;
    if (key == "wood") {
        e.image = PropTextures::make_wood_image();
        e.options.repeat = true;
        e.options.mipmaps = true;
    } else if (key == "lamp_glow") {
        e.image = PropTextures::make_lamp_glow_image();
    } else if (key == "wood_table") {
        // The menus' wooden floor; a missing picture stays missing for the run.
        if (auto path = eng::Assets::find("textures/wood_table.png"))
            e.image = eng::load_image(path->string());
        e.options.repeat = true;
        e.options.mipmaps = true;
    } else if (key == "sunbeams") {
        // Looked for once: a missing picture stays missing for the run.
        if (auto path = eng::Assets::find("textures/sunbeams.png")) e.image = eng::load_image(path->string());
    } else {
        return nullptr;
    }
    return &cache.emplace(key, std::move(e)).first->second;
}

}  // namespace

PropTextures::Scope::Scope(eng::Renderer* renderer) : previous_(current_renderer) {
    current_renderer = renderer;
}

PropTextures::Scope::~Scope() {
    current_renderer = previous_;
}

eng::Renderer* PropTextures::renderer() {
    return current_renderer;
}

std::string PropTextures::checker_key(const eng::Color& a, const eng::Color& b) {
    return "chk_" + a.to_html(false) + "_" + b.to_html(false);
}

std::string PropTextures::checker(const eng::Color& a, const eng::Color& b) {
    std::string key = checker_key(a, b);
    auto& cache = pictures();
    if (!cache.count(key)) {
        Entry e;
        e.image = eng::checker_image(2, 2, 1, a, b);
        e.options.filter = eng::TextureFilter::Nearest;
        e.options.repeat = true;
        // The floor's far tiles shrink below a pixel; the smallest level averages the two colours.
        e.options.mipmaps = true;
        cache.emplace(key, std::move(e));
    }
    return key;
}

void PropTextures::add_picture(const std::string& key, eng::Image image, eng::TextureOptions options) {
    pictures().try_emplace(key, Entry{std::move(image), options});
}

const eng::Image& PropTextures::image(const std::string& key) {
    static const eng::Image none;
    const Entry* e = entry(key);
    return e ? e->image : none;
}

eng::TextureId PropTextures::texture(const std::string& key) {
    if (!current_renderer) return 0;
    const Entry* e = entry(key);
    if (!e || e->image.empty()) return 0;
    Uploads& up = uploads();
    if (up.owner != current_renderer) {
        up.owner = current_renderer;
        up.ids.clear();
    }
    eng::TextureId& id = up.ids[key];
    // A renderer made at the address of a destroyed one does not hold our textures.
    if (id) {
        eng::FrameSize s = current_renderer->texture_size(id);
        if (s.width != e->image.width() || s.height != e->image.height()) id = 0;
    }
    if (!id) id = eng::create_texture_from_image(*current_renderer, e->image, e->options);
    return id;
}

eng::Image PropTextures::make_wood_image() {
    const int n = 256;
    eng::NoiseSettings ns;
    ns.seed = 7;
    ns.frequency = 1.0f;
    ns.octaves = 3;
    eng::GradientNoise noise(ns);
    // The noise of frequency 0.02 at (0.15 x, 2.2 y) spans about 1 by 11 lattice cells over the picture;
    // whole cells and a whole number of rings make the tile repeat without a seam.
    const int cells_x = 1, cells_y = 11;
    const float ring_step = eng::TAU_F * 11.0f / n;
    const eng::Color dark = eng::Color::hex(0xa95c27), light = eng::Color::hex(0xdc9550),
                     mid = eng::Color::hex(0xc9773a);
    eng::Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float v =
                noise.get_noise_2d_periodic(float(x) * cells_x / n, float(y) * cells_y / n, cells_x, cells_y);
            float g = 0.5f + 0.5f * std::sin(ring_step * float(y) + 5.0f * v);
            eng::Color c = dark.lerp(light, g).lerp(mid, 0.45f);
            if (y % 64 == 0) c = eng::Color(c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1.0f);
            c.a = 1.0f;
            img.set_pixel(x, y, c);
        }
    }
    return img;
}

eng::Image PropTextures::make_lamp_glow_image() {
    eng::ColorRamp ramp{{0.0f, eng::Color(1.0f, 0.86f, 0.6f)},
                        {0.45f, eng::Color(0.55f, 0.42f, 0.25f)},
                        {1.0f, eng::Color(0.0f, 0.0f, 0.0f)}};
    return eng::radial_gradient_image(256, 256, ramp, {0.5f, 0.5f}, {1.0f, 0.5f});
}

}  // namespace pf
