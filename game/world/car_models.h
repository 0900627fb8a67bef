// Car bodies and the shared pieces of everything built in code: the material cache and the box and
// cylinder helpers that car bodies, tables and their furnishings are assembled from.
// A class of static operations; never instanced.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/image/image.h"
#include "engine/mesh/bounds3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/node.h"
#include "engine/scene/node3d.h"
#include "game/core/car_custom.h"

namespace pf {

// The garage's choices. Each index is the value a `CarCustom` stores; the names are the game's own texts.
struct PaintChoice {
    eng::Color color;
    std::string_view name;  // as the lobby shows it
};
struct FinishChoice {
    std::string_view id;
    std::string_view name;
    eng::Color color;
    float metalness;
    float roughness;
};
struct RewardOption {
    std::string_view option;  // key and value joined by a colon
    std::string_view reward;
};

// Where a code-built car's wheels stand. Axle distances are from the middle; the front axle is at -z.
struct Axle {
    float radius = 0.27f;
    float half_track = 0.5f;
    float z = 0.55f;
    float tyre_width = 0.2f;
};
struct WheelLayout {
    Axle front;
    Axle rear;
    eng::Color rim = eng::Color::hex(0x9aa3ad);

    static WheelLayout even(float radius, float half_track, float axle, float tyre_width) {
        Axle a{radius, half_track, axle, tyre_width};
        return {a, a};
    }
};
// One wheel of a layout: its node name and its centre (on its axle, one radius above the ground).
struct WheelSpot {
    std::string name;
    eng::Vec3 centre;
    float radius = 0.0f;
    float tyre_width = 0.0f;
};

class CarModels {
  public:
    CarModels() = delete;

    // ---- Customisation catalogues ----
    static constexpr std::array<PaintChoice, 11> PAINTS{{
        {eng::Color::hex(0xe53a2c), "ROOD"},
        {eng::Color::hex(0xff7a1a), "ORANJE"},
        {eng::Color::hex(0xffc41c), "GEEL"},
        {eng::Color::hex(0x8fe12a), "LIMOEN"},
        {eng::Color::hex(0x2e9e4a), "GROEN"},
        {eng::Color::hex(0x2ee6f0), "CYAAN"},
        {eng::Color::hex(0x1e5fd8), "BLAUW"},
        {eng::Color::hex(0x7b4fd6), "PAARS"},
        {eng::Color::hex(0xff9ec4), "ROZE"},
        {eng::Color::hex(0xf6f2ea), "WIT"},
        {eng::Color::hex(0x2a2c31), "ZWART"},
    }};
    static constexpr std::array<FinishChoice, 2> FINISHES{{
        {"gold", "GOUD", eng::Color::hex(0xe9b526), 0.9f, 0.22f},
        {"chrome", "CHROOM", eng::Color::hex(0xe4e9ef), 1.0f, 0.1f},
    }};
    static constexpr std::array<std::string_view, 5> RIM_NAMES{"ZILVER", "ZWART", "GOUD", "WIT", "NEON"};
    static constexpr std::array<eng::Color, 5> RIM_COLORS{
        eng::Color::hex(0xc9cfd6), eng::Color::hex(0x2a2c31), eng::Color::hex(0xe3b23c),
        eng::Color::hex(0xf4f4f2), eng::Color::hex(0x2ee6f0)};
    static constexpr std::array<float, 5> RIM_METAL{0.35f, 0.2f, 0.7f, 0.1f, 0.3f};
    // Only the neon rims glow.
    static constexpr std::array<float, 5> RIM_GLOW{0.0f, 0.0f, 0.0f, 0.0f, 1.4f};
    static constexpr std::array<std::string_view, 5> WHEEL_TYPE_NAMES{"STANDAARD", "SPORT", "OFFROAD",
                                                                      "KLASSIEK", "MONSTER"};
    static constexpr std::array<std::string_view, 4> WHEEL_SIZE_NAMES{"KLEIN", "NORMAAL", "GROOT", "XL"};
    static constexpr std::array<float, 4> WHEEL_SIZES{0.85f, 1.0f, 1.2f, 1.4f};
    static constexpr std::array<std::string_view, 4> WHEEL_NODES{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    static constexpr std::array<std::string_view, 6> STICKER_NAMES{"GEEN",    "NUMMER",  "FLITS",
                                                                   "VLAMMEN", "STERREN", "KROON"};
    static constexpr std::array<std::string_view, 5> SPOILER_NAMES{"STANDAARD", "GEEN", "GROTE SPOILER",
                                                                   "DAKKOFFER", "RAKET"};
    static constexpr std::array<RewardOption, 5> REWARD_OPTIONS{{
        {"finish:gold", "paint_gold"},
        {"finish:chrome", "paint_chrome"},
        {"sticker:5", "sticker_crown"},
        {"spoiler:4", "spoiler_rocket"},
        {"rims:4", "rims_neon"},
    }};

    // The finish of that id; null for any other text.
    static const FinishChoice* finish(std::string_view id);
    // The colours of PAINTS in order (the slot paints of the lobby and of a match).
    static std::vector<eng::Color> paint_colors();
    // The reward that locks this choice ("rims" and 4 give "rims_neon"), "" when it is always open.
    static std::string reward_for(std::string_view key, int value);
    static std::string reward_for(std::string_view key, std::string_view value);

    // Dresses a freshly built body: paint or finish on every "Paint" surface, rim colour on every "Rim"
    // surface, the wheels, the accessory rule, the add-on and the stickers. Apply once per body.
    static void apply_custom(eng::Node3D& root, const CarCustom& custom);
    // Only the wheels: design and size, the body raised or lowered to match ("wheel_lift" on the root).
    // May be applied to the same body again; each wheel is measured once.
    static void apply_wheels(eng::Node3D& root, const CarCustom& custom);
    // A copy of a model's material in another colour, shared per purpose, material, colour and values; a
    // negative metalness or roughness keeps the model's, a glow above 0 makes it shine in the new colour.
    static eng::MaterialRef custom_material(std::string_view purpose, const eng::MaterialRef& base,
                                            const eng::Color& color, float metalness, float roughness,
                                            float glow);
    // Sticker n's picture: textures/stickers/sticker_<n>.png, else drawn in code (1 to 5); empty otherwise.
    static eng::Image sticker_image(int n);
    // Sticker n's material (its picture on the current renderer of PropTextures), or its mirror image.
    static eng::MaterialRef sticker_material(int n, bool mirrored);

    // Where model files live among the game's assets.
    static constexpr const char* MODEL_DIR = "models/";

    // The body of a car, not yet in any scene: its model file when the game ships one, else built in code.
    // Always a root named "CarModel_" + id holding "Body" and the wheels "WheelFL", "WheelFR", "WheelRL",
    // "WheelRR" (front at -z, left at -x), dressed in `custom` when that is not empty. Only the ten cars of
    // the car list have model files; any other id gets the code-built stand-in.
    static std::unique_ptr<eng::Node3D> build(const std::string& car_id, const CarCustom& custom = {});
    // The code-built body: tyres on y = 0; a magenta box for an id without a design.
    static std::unique_ptr<eng::Node3D> build_procedural(const std::string& car_id);
    // A new instance of models/<name>.glb; nothing when the file is missing or holds no scene. Instances of
    // one file share its meshes and materials.
    static std::unique_ptr<eng::Node3D> load_glb(const std::string& name);
    // Gives the smooth, plastic-looking materials of model files a clear coat. Each material is judged
    // once per run, so building a car again changes nothing.
    static void gloss_pass(eng::Node& instance);
    // The wooden disc the menus show a car on.
    static std::unique_ptr<eng::Node3D> build_preview_turntable();

    // The wheels of a code-built car, and the four spots they make (FL, FR, RL, RR).
    static WheelLayout wheel_layout(const std::string& car_id);
    static std::array<WheelSpot, 4> wheel_spots(const WheelLayout& layout);
    // Whether the id has a code-built design (else it is the magenta box).
    static bool has_design(const std::string& car_id);

    // Measurements in the body's frame, from the meshes of "Body" and "Details" placed by their own
    // transforms (for a code-built body, every shown mesh they hold); a body without meshes gets the
    // default bounds.
    static eng::Bounds3 body_bounds(const eng::Node& root);
    // The box a car's collision is fitted to: a model file's measured "Body" and "Details"; a code-built
    // body keeps the default bounds, so its handling never changes with what it wears.
    static eng::Bounds3 collision_bounds(const eng::Node& root);
    // The top of the body near length position z (within `band`), over its middle third of width.
    static float deck_height(const eng::Node& root, float z, const eng::Bounds3& bounds, float band = 0.12f);
    // The top of the body over the rectangle x0..x1, z0..z1 (what a roof part standing there rests on); the
    // top of the bounds when nothing of the body is there.
    static float top_under(const eng::Node& root, float x0, float x1, float z0, float z1,
                           const eng::Bounds3& bounds);
    // How far out the body's flank is at height y and length position z.
    static float body_side(const eng::Node& root, float y, float z, const eng::Bounds3& bounds);
    static eng::Bounds3 default_bounds() {
        return eng::Bounds3::from_min_max(eng::Vec3(-0.45f, 0.2f, -0.85f), eng::Vec3(0.45f, 1.1f, 0.85f));
    }

    // Every mesh below `holder`, placed relative to it, as one mesh with one surface per material: a car
    // of thirty parts in five colours draws in five calls instead of thirty. With `tint_plain` the parts in
    // plain lit colours share one surface coloured per vertex (the add-ons and custom wheels, whose few
    // parts would otherwise cost a draw per colour).
    static eng::MeshRef merged_mesh(const eng::Node& holder, bool tint_plain = false);

    // One shared material per colour (alpha included), roughness, emission strength and metalness; made
    // once for the whole run and never changed afterwards (callers that recolour put copies on surfaces).
    static eng::MaterialRef mat(const eng::Color& color, float roughness = 0.6f, float emission = 0.0f,
                                float metalness = 0.0f);
    // The cache key `mat` files a material under: eight hex digits of the colour, then the three numbers.
    static std::string mat_key(const eng::Color& color, float roughness, float emission, float metalness);

    // A box of `size` centred at `centre` in `parent`, turned by `rotation` (degrees, about x, y and z),
    // with `m` on the whole mesh; named when `name` is given. Boxes of one size share one mesh.
    static eng::MeshInstance3D* box(eng::Node* parent, const eng::Vec3& size, const eng::Vec3& centre,
                                    const eng::MaterialRef& m, const eng::Vec3& rotation = eng::Vec3(0.0f),
                                    const std::string& name = "");
    // A cylinder along its own y axis (one segment high; a zero radius makes a cone), like `box`.
    static eng::MeshInstance3D* cyl(eng::Node* parent, float top_radius, float bottom_radius, float height,
                                    const eng::Vec3& centre, const eng::MaterialRef& m,
                                    const eng::Vec3& rotation = eng::Vec3(0.0f), int sides = 10);
    // The geometry `cyl` uses: one segment high, the ends that have a radius closed.
    static eng::MeshData cylinder_data(float top_radius, float bottom_radius, float height, int sides);
};

}  // namespace pf
