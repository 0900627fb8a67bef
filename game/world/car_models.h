// Car bodies and the shared pieces of everything built in code: the material cache and the box and
// cylinder helpers that car bodies, tables and their furnishings are assembled from.
// A class of static operations; never instanced.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/mesh/bounds3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/node.h"
#include "engine/scene/node3d.h"

namespace pf {

// A car's customisation record as the garage stores it (paint, rims, wheels, sticker, add-on). Carried into
// `build` already; dressing a body with it is not done yet, so a body always comes out as built.
struct CarCustom {
    eng::Dictionary values;
    bool empty() const { return values.empty(); }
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

    // Where model files live among the game's assets.
    static constexpr const char* MODEL_DIR = "models/";

    // The body of a car, not yet in any scene: its model file when the game ships one, else built in code.
    // Always a root named "CarModel_" + id holding "Body" and the wheels "WheelFL", "WheelFR", "WheelRL",
    // "WheelRR" (front at -z, left at -x).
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
    // transforms; a body without such meshes (every code-built one) gets DEFAULT_BOUNDS.
    static eng::Bounds3 body_bounds(const eng::Node& root);
    // The top of the body near length position z (within `band`), over its middle third of width.
    static float deck_height(const eng::Node& root, float z, const eng::Bounds3& bounds, float band = 0.12f);
    // How far out the body's flank is at height y and length position z.
    static float body_side(const eng::Node& root, float y, float z, const eng::Bounds3& bounds);
    static eng::Bounds3 default_bounds() {
        return eng::Bounds3::from_min_max(eng::Vec3(-0.45f, 0.2f, -0.85f), eng::Vec3(0.45f, 1.1f, 0.85f));
    }

    // Every mesh below `holder`, placed relative to it, as one mesh with one surface per material: a car
    // of thirty parts in five colours draws in five calls instead of thirty.
    static eng::MeshRef merged_mesh(const eng::Node& holder);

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
