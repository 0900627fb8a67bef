#include "game/match/car_body.h"

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

void set_render_layers(eng::Node* root, uint32_t layers) {
    if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(root)) mi->set_layers(layers);
    root->visit_descendants(true, [layers](eng::Node* n) {
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) mi->set_layers(layers);
        return true;
    });
}

std::unique_ptr<eng::Node3D> build_plain_car_body(const std::string& car_id, const eng::Color& paint) {
    auto root = std::make_unique<eng::Node3D>("CarModel_" + car_id);
    // Car::build_body looks this node up by the name "Body" and regroups its children under
    // "Details", so the name must stay.
    auto* body = root->add<eng::Node3D>("Body");
    CarModels::box(body, {0.95f, 0.45f, 1.6f}, {0, 0.45f, 0}, CarModels::mat(paint, 0.45f));
    return root;
}

}  // namespace pf
