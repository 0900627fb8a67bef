// Building a car body: from its model file when there is one, else from its code-built design. A code-built
// body is a root holding "Body" (one mesh of all the parts, a surface per colour, the paint's named "Paint")
// and four wheel nodes holding "Tire" and "Rim" (the rim's surface named "Rim"), so a car draws in a
// handful of calls however many parts its design has, and customisation finds what a model file names.
#include <map>
#include <memory>
#include <tuple>

#include "game/core/catalog.h"
#include "game/world/car_models.h"
#include "game/world/car_models_design.h"

namespace pf {

namespace {

using V = eng::Vec3;

eng::Vec3 mirrored(const eng::Vec3& v) {
    return {-v.x, v.y, v.z};
}
// Mirroring through the x = 0 plane keeps a turn about x and reverses turns about y and z.
eng::Vec3 mirrored_turn(const eng::Vec3& t) {
    return {t.x, -t.y, -t.z};
}

const std::array<Design, 10>& designs() {
    static const std::array<Design, 10> table{{
        {"rally", WheelLayout{}, design_rally},
        {"pickup", WheelLayout::even(0.33f, 0.5f, 0.58f, 0.26f), design_pickup},
        {"buggy", WheelLayout::even(0.3f, 0.56f, 0.58f, 0.24f), design_buggy},
        {"van", WheelLayout::even(0.3f, 0.5f, 0.56f, 0.22f), design_van},
        {"monster", WheelLayout::even(0.4f, 0.52f, 0.58f, 0.3f), design_monster},
        {"schoolbus", WheelLayout{{0.28f, 0.5f, 0.64f, 0.22f}, {0.28f, 0.5f, 0.58f, 0.22f}},
         design_schoolbus},
        {"icecream", WheelLayout::even(0.28f, 0.5f, 0.56f, 0.22f), design_icecream},
        {"tractor",
         WheelLayout{{0.22f, 0.36f, 0.56f, 0.14f}, {0.42f, 0.48f, 0.36f, 0.28f}, eng::Color::hex(0xffc61a)},
         design_tractor},
        {"firetruck", WheelLayout{{0.29f, 0.5f, 0.6f, 0.22f}, {0.29f, 0.5f, 0.52f, 0.22f}}, design_firetruck},
        {"taxi", WheelLayout::even(0.27f, 0.5f, 0.56f, 0.2f), design_taxi},
    }};
    return table;
}

eng::Color paint_of(std::string_view car_id) {
    for (const CarInfo& c : CARS)
        if (c.id == car_id) return c.color;
    return eng::Color::hex(0xff00ff);
}

// Names the surface of the car's paint "Paint", as a model file names its body colour, so customisation
// finds it; no other surface of a code-built body carries that name.
eng::MeshRef named_paint(eng::MeshRef mesh, const eng::MaterialRef& paint) {
    std::vector<eng::MeshSurface> surfaces = mesh->surfaces();
    for (eng::MeshSurface& s : surfaces) s.material_name = s.material == paint ? "Paint" : "Part";
    mesh->set_surfaces(std::move(surfaces));
    return mesh;
}

// The parts of one design never change, so each car's merged body is made once per run and shared by every
// body built from it (a car is rebuilt every round).
eng::MeshRef body_mesh(const Design& d) {
    static std::map<std::string_view, eng::MeshRef> cache;
    auto& slot = cache[d.id];
    if (!slot) {
        eng::Node3D scratch("Scratch");
        BodyBuilder b(scratch, paint_of(d.id));
        d.body(b);
        slot = named_paint(CarModels::merged_mesh(scratch), b.material(PAINT));
    }
    return slot;
}

eng::MeshRef unknown_car_mesh() {
    static const eng::MeshRef mesh = [] {
        eng::Node3D scratch("Scratch");
        CarModels::box(&scratch, {0.9f, 0.4f, 1.7f}, {0, 0.5f, 0}, CarModels::mat(eng::Color::hex(0xff00ff)));
        return CarModels::merged_mesh(scratch);
    }();
    return mesh;
}

// The surfaces of a merged mesh, named in order.
eng::MeshRef named(eng::MeshRef mesh, std::initializer_list<const char*> names) {
    std::vector<eng::MeshSurface> surfaces = mesh->surfaces();
    auto name = names.begin();
    for (eng::MeshSurface& s : surfaces)
        if (name != names.end()) s.material_name = *name++;
    mesh->set_surfaces(std::move(surfaces));
    return mesh;
}

// The tyre and its six tread blocks around the axle (along x), the first block straight above it.
eng::MeshRef tire_mesh(float radius, float width) {
    using Key = std::tuple<float, float>;
    static std::map<Key, eng::MeshRef> cache;
    auto& slot = cache[{radius, width}];
    if (!slot) {
        eng::Node3D scratch("Scratch");
        CarModels::cyl(&scratch, radius, radius, width, V(0.0f),
                       CarModels::mat(eng::Color::hex(0x1d1f24), 0.9f), V(0, 0, 90), 10);
        auto tread = CarModels::mat(eng::Color::hex(0x15171b), 0.95f);
        for (int i = 0; i < 6; ++i) {
            float deg = 60.0f * float(i);
            float a = glm::radians(deg);
            CarModels::box(&scratch, {0.9f * width, 0.07f, 0.07f}, radius * V(0, std::cos(a), std::sin(a)),
                           tread, {deg, 0, 0});
        }
        slot = named(CarModels::merged_mesh(scratch), {"Tire", "Tread"});
    }
    return slot;
}

// The rim inside the tyre, on the same axis; its surface is named "Rim" as a model file's rims are.
eng::MeshRef rim_mesh(float radius, float width, const eng::Color& rim_color) {
    using Key = std::tuple<float, float, std::string>;
    static std::map<Key, eng::MeshRef> cache;
    auto& slot = cache[{radius, width, rim_color.to_html(true)}];
    if (!slot) {
        eng::Node3D scratch("Scratch");
        CarModels::cyl(&scratch, 0.55f * radius, 0.55f * radius, width + 0.02f, V(0.0f),
                       CarModels::mat(rim_color, 0.35f, 0.0f, 0.4f), V(0, 0, 90), 8);
        slot = named(CarModels::merged_mesh(scratch), {"Rim"});
    }
    return slot;
}

}  // namespace

void BodyBuilder::box(const eng::Vec3& size, const eng::Vec3& centre, const Shade& shade,
                      const eng::Vec3& turn) {
    CarModels::box(&body_, size, centre, material(shade), turn);
}

void BodyBuilder::box_pair(const eng::Vec3& size, const eng::Vec3& centre, const Shade& shade,
                           const eng::Vec3& turn) {
    box(size, centre, shade, turn);
    box(size, mirrored(centre), shade, mirrored_turn(turn));
}

void BodyBuilder::cyl(float top_radius, float bottom_radius, float height, const eng::Vec3& centre,
                      const Shade& shade, const eng::Vec3& turn, int sides) {
    CarModels::cyl(&body_, top_radius, bottom_radius, height, centre, material(shade), turn, sides);
}

void BodyBuilder::cyl_pair(float top_radius, float bottom_radius, float height, const eng::Vec3& centre,
                           const Shade& shade, const eng::Vec3& turn, int sides) {
    cyl(top_radius, bottom_radius, height, centre, shade, turn, sides);
    cyl(top_radius, bottom_radius, height, mirrored(centre), shade, mirrored_turn(turn), sides);
}

void BodyBuilder::lamps(float height, float distance, float half_spacing) {
    const float size = 0.14f;
    box_pair({1.4f * size, size, 0.05f}, {half_spacing, height, -distance}, LAMP);
    box_pair({1.2f * size, 0.7f * size, 0.05f}, {half_spacing, height, distance}, TAIL);
}

eng::MaterialRef BodyBuilder::material(const Shade& shade) const {
    eng::Color c = shade.paint ? paint_ : eng::Color::hex(shade.rgb);
    return CarModels::mat(c, shade.roughness, shade.emission, shade.metalness);
}

const Design* find_design(std::string_view car_id) {
    for (const Design& d : designs())
        if (d.id == car_id) return &d;
    return nullptr;
}

bool CarModels::has_design(const std::string& car_id) {
    return find_design(car_id) != nullptr;
}

WheelLayout CarModels::wheel_layout(const std::string& car_id) {
    const Design* d = find_design(car_id);
    return d ? d->wheels : WheelLayout{};
}

std::array<WheelSpot, 4> CarModels::wheel_spots(const WheelLayout& w) {
    const Axle& f = w.front;
    const Axle& r = w.rear;
    return {{
        {"WheelFL", {-f.half_track, f.radius, -f.z}, f.radius, f.tyre_width},
        {"WheelFR", {f.half_track, f.radius, -f.z}, f.radius, f.tyre_width},
        {"WheelRL", {-r.half_track, r.radius, r.z}, r.radius, r.tyre_width},
        {"WheelRR", {r.half_track, r.radius, r.z}, r.radius, r.tyre_width},
    }};
}

std::unique_ptr<eng::Node3D> CarModels::build(const std::string& car_id, const CarCustom& custom) {
    // Only the ten cars have model files: an id from a file or a peer never names a path of its own.
    std::unique_ptr<eng::Node3D> root = is_car_id(car_id) ? load_glb(car_id) : nullptr;
    if (root) {
        root->set_name("CarModel_" + car_id);
        gloss_pass(*root);
    } else {
        root = build_procedural(car_id);
    }
    if (!custom.empty()) apply_custom(*root, custom);
    return root;
}

std::unique_ptr<eng::Node3D> CarModels::build_procedural(const std::string& car_id) {
    auto root = std::make_unique<eng::Node3D>("CarModel_" + car_id);
    const Design* design = find_design(car_id);
    auto* body = root->add<eng::Node3D>("Body");
    body->add<eng::MeshInstance3D>("Parts", design ? body_mesh(*design) : unknown_car_mesh());
    WheelLayout layout = design ? design->wheels : WheelLayout{};
    for (const WheelSpot& s : wheel_spots(layout)) {
        auto* wheel = root->add<eng::Node3D>(s.name);
        wheel->set_position(s.centre);
        wheel->add<eng::MeshInstance3D>("Tire", tire_mesh(s.radius, s.tyre_width));
        wheel->add<eng::MeshInstance3D>("Rim", rim_mesh(s.radius, s.tyre_width, layout.rim));
        // The builder knows its wheels: customisation takes these sizes instead of guessing them, so a new
        // wheel is as big as the tyre it replaces.
        wheel->set_meta("wb_pos", s.centre);
        wheel->set_meta("wb_r", s.radius);
        wheel->set_meta("wb_w", s.tyre_width);
        wheel->set_meta("wb_cx", 0.0);
        wheel->set_meta("wb_inner", 0.5 * s.tyre_width);
    }
    return root;
}

std::unique_ptr<eng::Node3D> CarModels::build_preview_turntable() {
    if (auto file = load_glb("turntable")) {
        file->set_name("Turntable");
        return file;
    }
    auto root = std::make_unique<eng::Node3D>("Turntable");
    auto wood = mat(eng::Color::hex(0xc98a4b), 0.7f);
    cyl(root.get(), 1.3f, 1.36f, 0.22f, {0, -0.11f, 0}, wood, V(0.0f), 32);
    cyl(root.get(), 1.25f, 1.25f, 0.02f, {0, 0.005f, 0}, mat(eng::Color::hex(0xa86d36), 0.75f), V(0.0f), 32);
    cyl(root.get(), 1.1f, 1.1f, 0.025f, {0, 0.01f, 0}, wood, V(0.0f), 32);
    return root;
}

}  // namespace pf
