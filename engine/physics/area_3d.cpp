/*
 * Turns the pair events of a physics area into node signals and answers overlap queries from the
 * area's own list; both skip objects that have no owner node.
 */
#include "engine/physics/area_3d.h"

namespace eng {

Area3D::Area3D(std::string name) : CollisionObject3D(std::make_unique<PhysicsArea>(), std::move(name)) {
    area().set_pair_listener([this](PhysicsObject& other, bool began) {
        Node* n = other.owner();
        if (!n) return;
        if (other.is_area())
            (began ? area_entered : area_exited).emit(n);
        else
            (began ? body_entered : body_exited).emit(n);
    });
}

// Builds a new list on each call, so later changes to the overlaps do not alter it.
std::vector<Node*> Area3D::overlapping_bodies() const {
    std::vector<Node*> out;
    for (PhysicsObject* o : area().overlaps())
        if (!o->is_area() && o->owner()) out.push_back(o->owner());
    return out;
}

std::vector<Node*> Area3D::overlapping_areas() const {
    std::vector<Node*> out;
    for (PhysicsObject* o : area().overlaps())
        if (o->is_area() && o->owner()) out.push_back(o->owner());
    return out;
}

}  // namespace eng
