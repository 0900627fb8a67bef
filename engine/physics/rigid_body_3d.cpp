/*
 * Carries placement both ways between a scene node and its simulated body: sync_to_physics pushes
 * moves made by code, sync_from_physics brings back simulated motion, and teleport writes both at
 * once. The freeze settings meet in one body mode, which decides whether simulated motion is read
 * back.
 */
#include "engine/physics/rigid_body_3d.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace eng {

RigidBody3D::RigidBody3D(std::string name) : PhysicsBody3D(BodyMode::Dynamic, std::move(name)) {
    body().set_pair_listener([this](PhysicsObject& other, bool began) {
        if (Node* n = other.owner()) (began ? body_entered : body_exited).emit(n);
    });
}

std::vector<Node*> RigidBody3D::colliding_bodies() const {
    std::vector<Node*> out;
    // Several contacts with one node collapse to one entry, in order of first contact: A, B, A
    // gives A, B. Contacts without a collider are skipped.
    for (const ContactPoint& c : get_contacts())
        if (c.collider && std::find(out.begin(), out.end(), c.collider) == out.end())
            out.push_back(c.collider);
    return out;
}

void RigidBody3D::set_freeze(bool on) {
    freeze_ = on;
    apply_freeze();
}

void RigidBody3D::set_freeze_mode(FreezeMode m) {
    freeze_mode_ = m;
    apply_freeze();
}

void RigidBody3D::apply_freeze() {
    BodyMode mode = !freeze_ ? BodyMode::Dynamic
                             : (freeze_mode_ == FreezeMode::Static ? BodyMode::Static : BodyMode::Kinematic);
    body().set_mode(mode);
}

bool RigidBody3D::teleport(const Transform& global) {
    // Refused before anything is written, so on false the node and body keep their placement.
    if (!phys::finite(global)) return false;
    set_global_transform(global);
    follow_scale();
    body().set_transform(global_transform());
    remember_placement();
    return true;
}

void RigidBody3D::sync_to_physics() {
    if (!moved_by_code()) return;
    follow_scale();
    if (body().mode() == BodyMode::Kinematic)
        body().move_kinematic(global_transform());
    else if (!body().set_transform(global_transform()))
        return;
    remember_placement();
}

void RigidBody3D::sync_from_physics() {
    if (body().mode() != BodyMode::Dynamic || body().slept_through_step()) return;
    Transform t = body().transform();
    Vec3 s = body().shape_scale();  // the node's scale, kept since the last sync
    // Scale goes back on per basis column: (2, 1, 1) doubles only the first.
    if (s != Vec3(1.0f))
        for (int c = 0; c < 3; ++c) t.basis[c] *= s[c];
    set_global_transform(t);
    remember_placement();
}

}  // namespace eng
