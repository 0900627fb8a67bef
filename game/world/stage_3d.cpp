#include "game/world/stage_3d.h"

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/core/ui_kit.h"
#include "game/world/car_models.h"
#include "game/world/props.h"
#include "game/world/props_textures.h"

namespace pf {

std::shared_ptr<eng::Material> Stage3D::wood_material() {
    auto m = std::make_shared<eng::Material>();
    m->roughness = 0.5f;
    // The result is 0 without a current renderer too, so the plain colour is used then even if the
    // picture loaded.
    const eng::TextureId tex =
        PropTextures::image("wood_table").empty() ? 0 : PropTextures::texture("wood_table");
    if (tex) {
        m->albedo_texture = tex;
        m->uv_scale = eng::Vec3(5.5f, 5.5f, 1.0f);
    } else {
        m->albedo = eng::Color::hex(0xd48b45);
    }
    return m;
}

std::unique_ptr<eng::Node3D> Stage3D::build(bool backdrop, eng::Renderer* renderer) {
    PropTextures::Scope scope(renderer);
    auto root = std::make_unique<eng::Node3D>("Stage3D");
    auto* set = root->add<eng::Node3D>("Set");
    // A model point p lands at 1.6 * p + (0, 0, 2), since the offset itself is not scaled.
    set->set_scale(eng::Vec3(STAGE_SCALE));
    set->set_position(STAGE_OFFSET);

    if (auto table = CarModels::load_glb("table_kitchen")) {
        set->add_child(std::move(table));
    } else {
        root->add<eng::MeshInstance3D>("WoodPlane", eng::make_mesh(eng::plane_mesh({60.0f, 60.0f})),
                                       wood_material());
    }
    if (backdrop) {
        if (auto room = CarModels::load_glb("room_kitchen")) {
            set->add_child(std::move(room));
        } else {
            CarModels::box(root.get(), {60.0f, 6.0f, 1.0f}, {0.0f, 1.5f, -16.0f},
                           UiKit::_mat(eng::Color::hex(0x4c9481)), eng::Vec3(0.0f), "Cabinets");
            // Nine handles run from x = -16 to 16. Their backs at z = -15.5 touch the cabinet
            // front, -16 + 0.5.
            for (int i = 0; i < 9; ++i)
                CarModels::box(root.get(), {1.2f, 0.15f, 0.2f}, {-16.0f + 4.0f * float(i), 3.2f, -15.4f},
                               UiKit::_mat(eng::Color::hex(0xe2b14a)), eng::Vec3(0.0f), "Handle");
        }
    }
    Props::add_lighting(*root, "kitchen");
    return root;
}

}  // namespace pf
