// The table builder: assembles in code the whole 3D scene of a table (lighting, top with its collision
// slab, room, furnishings, spawn markers). A class of static operations; never instanced.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/renderer.h"
#include "engine/scene/node3d.h"

namespace pf {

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

  private:
    static void add_light_decal(eng::Node3D& root, const std::string& table_id);
    static void build_ordinary_top(eng::Node3D& root, const std::string& table_id);
    static void build_pool_top(eng::Node3D& root);
    static void build_room(eng::Node3D& root, const std::string& table_id);
    static void build_furnishings(eng::Node3D& obstacles, const std::string& table_id);
    static void add_spawn_points(eng::Node3D& root);
};

}  // namespace pf
