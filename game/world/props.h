// The table builder: assembles in code the whole 3D scene of a table (lighting, top with its collision
// slab, room, furnishings, spawn markers). A class of static operations; never instanced.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/renderer.h"
#include "engine/scene/node3d.h"

namespace pf {

class HazardBase;

class Props {
  public:
    Props() = delete;

    // Table frame, metres: the playing surface is y = 0, centred on the origin.
    static constexpr float TABLE_W = 22.0f;
    static constexpr float TABLE_D = 13.0f;
    static constexpr float TABLE_THICK = 0.5f;
    static constexpr float CORNER_R = 0.9f;
    static constexpr float FLOOR_Y = -8.0f;

    // The whole tree of a table, outside every scene; any text is a table id. Textures are made on
    // `renderer` (none without one: the surfaces keep their plain colours).
    static std::unique_ptr<eng::Node3D> build_table(const std::string& table_id,
                                                    eng::Renderer* renderer = nullptr);
    // The environment, "Sun", "Fill" and the table's own lighting tuning, added under `root`.
    static void add_lighting(eng::Node3D& root, const std::string& table_id = "kitchen");

    // The floating pickup of a power-up ("battery", "magnet"): "PowerUp_" + kind holding "Bubble", "Icon"
    // (the model powerup_<kind>, else a horseshoe for the magnet and a lightning bolt for any other kind)
    // and a shadow disc. Never nothing.
    static std::unique_ptr<eng::Node3D> build_powerup(const std::string& kind);

    // Shared construction helpers of the table builder and the furnishings.

    // Adds models/<model>.glb under `parent` as "Model"; false (nothing added) when the file is missing.
    static bool _add_glb(eng::Node& parent, const std::string& model);
    // A static body holding one shape at `shape_offset`, turned by `rotation` (degrees).
    static eng::StaticBody3D* _static_body(eng::Node& parent, const std::string& name,
                                           const eng::Vec3& position, const eng::Shape& shape,
                                           const eng::Vec3& shape_offset = eng::Vec3(0.0f),
                                           const eng::Vec3& rotation = eng::Vec3(0.0f));
    static eng::Shape _box_shape(const eng::Vec3& size) { return eng::Shape::box(size); }
    static eng::Shape _cyl_shape(float radius, float height) { return eng::Shape::cylinder(radius, height); }
    // A sphere with `segments` around and max(3, segments / 2) rings.
    static eng::MeshInstance3D* _sphere(eng::Node& parent, float radius, const eng::Vec3& position,
                                        const eng::MaterialRef& m, int segments = 8);

    // Plain shared material; the builder's roughness default differs from the car kit's.
    static eng::MaterialRef _m(const eng::Color& color, float roughness = 0.65f, float emission = 0.0f);
    // A fresh material over the wood grain, mapped along the object's own axes.
    static std::shared_ptr<eng::Material> _wood_mat(const eng::Vec3& uv_scale = eng::Vec3(4.0f, 3.0f, 1.0f));
    // A fresh material over a cached two-colour 2 x 2 checker.
    static std::shared_ptr<eng::Material> _checker_mat(const eng::Color& a, const eng::Color& b, float tiles);

    // ---- Furnishings: the items placed under "Obstacles" (props_furnish*.cpp) ----

    // An obstacle: a static body holding `shape` at `shape_offset`, turned `turn_deg` about y; its model
    // "Model" when the file exists, else a plain mesh of exactly that shape ("Fallback").
    static eng::StaticBody3D* _glb_body(eng::Node& parent, const std::string& name, const std::string& model,
                                        const eng::Vec3& position, const eng::Shape& shape,
                                        const eng::Vec3& shape_offset, float turn_deg = 0.0f);
    // A loose object: a rigid body of `mass` in the groups "hazard" and "hazard_body", one box of `size`
    // centred on it, turned `turn_rad` about y; its model, else a box mesh of that size.
    static eng::RigidBody3D* _rigid_glb(eng::Node& parent, const std::string& name, const std::string& model,
                                        const eng::Vec3& position, const eng::Vec3& size, float mass,
                                        float turn_rad = 0.0f);
    // A hazard's node: the behaviour of that name (a plain hazard that never acts for an unknown one),
    // carrying the behaviour's name in the meta HAZARD_META. The builder sets its fields afterwards.
    static constexpr const char* HAZARD_META = "hazard";
    static HazardBase* _hazard(eng::Node& parent, const std::string& behaviour, const std::string& name,
                               const eng::Vec3& position = eng::Vec3(0.0f));

    // ---- end of furnishings ----

    // ---- Pool table: cloth with six holes, rails, pockets and nine balls (props_pool*.cpp) ----

    // Pocket centres: the four corners first, then the middle of the far and the near long edge.
    static inline const std::array<eng::Vec3, 6> POCKETS = {
        eng::Vec3(-10.55f, 0.0f, -6.05f), eng::Vec3(10.55f, 0.0f, -6.05f), eng::Vec3(-10.55f, 0.0f, 6.05f),
        eng::Vec3(10.55f, 0.0f, 6.05f),   eng::Vec3(0.0f, 0.0f, -6.6f),    eng::Vec3(0.0f, 0.0f, 6.6f)};
    static constexpr float POCKET_R = 1.3f;  // the hole in the cloth and each pocket's "radius"
    static constexpr float POOL_CUSHION_W = 0.95f;
    static constexpr float POOL_CUSHION_H = 0.35f;
    static constexpr float BALL_R = 0.42f;
    // Colour by ball number (index); the cue ball, 0, and any other number are ivory.
    static constexpr std::array<uint32_t, 9> BALL_COLORS = {0xf6efe0, 0xf5c518, 0x1f4fbf, 0xd8312a, 0x6a2f9e,
                                                            0xf07a1a, 0x1f8f4a, 0x7a1f1f, 0x141414};
    static eng::Color ball_color(int number);

    // Visual, cloth, rails and pockets on the table root.
    static void _add_pool_table(eng::Node3D& root);
    // The rack of six and the three loose balls, under "Obstacles".
    static void _pool_props(eng::Node3D& obstacles);
    // One ball named "Ball<number>" resting at `position`.
    static eng::RigidBody3D* _ball(eng::Node& parent, int number, const eng::Vec3& position);
    // Turns the model's "PocketHole" surfaces flat black.
    static void _blacken_pockets(eng::Node& model);
    static void _pool_table_procedural(eng::Node3D& root);

    // ---- end of pool table ----

  private:
    static void add_light_decal(eng::Node3D& root, const std::string& table_id);
    static void build_ordinary_top(eng::Node3D& root, const std::string& table_id);
    static void build_pool_top(eng::Node3D& root);
    static void build_room(eng::Node3D& root, const std::string& table_id);
    static void build_furnishings(eng::Node3D& obstacles, const std::string& table_id);
    static void add_spawn_points(eng::Node3D& root);
};

}  // namespace pf
