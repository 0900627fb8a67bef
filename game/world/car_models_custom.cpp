// Dressing a body with its customisation record: the catalogue look-ups, the recoloured copies of a
// model's materials, and the order in which paint, rims, wheels, accessory, add-on and stickers are applied.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "game/world/car_models_addons.h"

namespace pf {

namespace {

bool starts_with(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A surface's own material when it is a standard lit one (no shader of its own), else null.
const eng::MaterialRef* standard_material(const eng::MeshSurface& s) {
    if (!s.material || s.material->shading != eng::ShadingMode::Lit || s.material->shader) return nullptr;
    return &s.material;
}

// The first material named "Paint..." below the root: the body's own colour.
std::optional<eng::Color> model_paint(const eng::Node& root) {
    std::optional<eng::Color> found;
    root.visit_descendants(true, [&](eng::Node* n) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(n);
        if (!mi || !mi->mesh()) return true;
        for (const eng::MeshSurface& s : mi->mesh()->surfaces())
            if (standard_material(s) && starts_with(s.material_name, "Paint")) {
                found = s.material->albedo;
                return false;
            }
        return true;
    });
    return found;
}

}  // namespace

const FinishChoice* CarModels::finish(std::string_view id) {
    for (const FinishChoice& f : FINISHES)
        if (f.id == id) return &f;
    return nullptr;
}

std::vector<eng::Color> CarModels::paint_colors() {
    std::vector<eng::Color> out;
    for (const PaintChoice& p : PAINTS) out.push_back(p.color);
    return out;
}

std::string CarModels::reward_for(std::string_view key, std::string_view value) {
    std::string option = std::string(key) + ":" + std::string(value);
    for (const RewardOption& r : REWARD_OPTIONS)
        if (r.option == option) return std::string(r.reward);
    return "";
}

std::string CarModels::reward_for(std::string_view key, int value) {
    return reward_for(key, std::to_string(value));
}

eng::MaterialRef CarModels::custom_material(std::string_view purpose, const eng::MaterialRef& base,
                                            const eng::Color& color, float metalness, float roughness,
                                            float glow) {
    // Keyed by the base material itself, held so its address is never reused by another.
    using Key = std::tuple<std::string, eng::MaterialRef, std::string, float, float, float>;
    static std::map<Key, eng::MaterialRef> cache;
    auto& slot = cache[{std::string(purpose), base, color.to_html(true), metalness, roughness, glow}];
    if (!slot) {
        auto m = std::make_shared<eng::Material>(base ? *base : eng::Material{});
        m->albedo = color;
        if (metalness >= 0.0f) m->metallic = metalness;
        if (roughness >= 0.0f) m->roughness = roughness;
        if (glow > 0.0f) {
            m->emission_enabled = true;
            m->emission = eng::Color(color.r, color.g, color.b, 1.0f);
            m->emission_energy = glow;
        }
        slot = std::move(m);
    }
    return slot;
}

void CarModels::apply_custom(eng::Node3D& root, const CarCustom& custom) {
    // 1. Paint, or the finish's colour whatever "paint" holds.
    std::optional<eng::Color> paint = custom.paint();
    const FinishChoice* fin = finish(custom.finish());
    if (fin) paint = fin->color;
    const int rims = custom.rims();

    // 2-3. Every "Paint" and "Rim" surface gets a copy of its material in the new colour, per surface.
    root.visit_descendants(true, [&](eng::Node* n) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(n);
        if (!mi || !mi->mesh()) return true;
        const auto& surfaces = mi->mesh()->surfaces();
        for (size_t i = 0; i < surfaces.size(); ++i) {
            const eng::MaterialRef* own = standard_material(surfaces[i]);
            if (!own) continue;
            const std::string& name = surfaces[i].material_name;
            if (starts_with(name, "Paint") && paint) {
                mi->set_surface_override_material(
                    i, custom_material("paint", *own, *paint, fin ? fin->metalness : -1.0f,
                                       fin ? fin->roughness : -1.0f, 0.0f));
            } else if (starts_with(name, "Rim") && rims > 0) {
                mi->set_surface_override_material(i, custom_material("rim", *own, RIM_COLORS[rims],
                                                                     RIM_METAL[rims], -1.0f, RIM_GLOW[rims]));
            }
        }
        return true;
    });

    // 4. Wheels, which may raise or lower the body before it is measured.
    apply_wheels(root, custom);

    // 5-6. What the add-ons are coloured and placed by.
    const eng::Color body_color = paint.value_or(model_paint(root).value_or(eng::Color::hex(0xd0d0d0)));
    const eng::Bounds3 bounds = body_bounds(root);

    // 7. The model's own add-on shows only with the standard choice.
    const int spoiler = custom.spoiler();
    if (auto* accessory = dynamic_cast<eng::Node3D*>(root.find_child("Accessory")))
        accessory->visible = spoiler == 0;

    // 8-9. The chosen add-on and the stickers.
    switch (spoiler) {
        case 2:
            add_big_spoiler(root, bounds, body_color);
            break;
        case 3:
            add_roof_box(root, bounds);
            break;
        case 4:
            add_rocket(root, bounds, body_color);
            break;
        default:
            break;
    }
    if (custom.sticker() > 0) add_stickers(root, bounds, custom.sticker());
}

}  // namespace pf
