// A body moved by the simulation: cars, balls, loose objects. Moving the node by code is a teleport.
#pragma once

#include <vector>

#include "engine/physics/physics_body_3d.h"
#include "engine/scene/signal.h"

namespace eng {

class RigidBody3D : public PhysicsBody3D {
  public:
    enum class FreezeMode { Static, Kinematic };

    explicit RigidBody3D(std::string name = "RigidBody3D");

    // New contact with another body (once per new touching pair), and its end. Needs
    // contact_monitor and max_contacts_reported > 0. Emitted after the physics step.
    Signal<Node*> body_entered;
    Signal<Node*> body_exited;

    float mass() const { return body().mass(); }
    bool set_mass(float m) { return body().set_mass(m); }
    Vec3 center_of_mass() const { return body().center_of_mass(); }
    bool set_center_of_mass(const Vec3& local) { return body().set_center_of_mass(local); }
    float gravity_scale() const { return body().gravity_scale(); }
    bool set_gravity_scale(float s) { return body().set_gravity_scale(s); }
    float linear_damping() const { return body().linear_damping(); }
    float angular_damping() const { return body().angular_damping(); }
    bool set_linear_damping(float d) { return body().set_linear_damping(d); }
    bool set_angular_damping(float d) { return body().set_angular_damping(d); }
    bool ccd() const { return body().ccd(); }
    void set_ccd(bool on) { body().set_ccd(on); }
    bool can_sleep() const { return body().can_sleep(); }
    void set_can_sleep(bool on) { body().set_can_sleep(on); }
    bool is_sleeping() const { return body().is_sleeping(); }
    void set_sleeping(bool s) { body().set_sleeping(s); }
    void set_axis_lock(const Vec3& linear_free, const Vec3& angular_free) {
        body().set_axis_factors(linear_free, angular_free);
    }

    bool contact_monitor() const { return body().contact_monitor(); }
    void set_contact_monitor(bool on) { body().set_contact_monitor(on); }
    int max_contacts_reported() const { return body().max_contacts_reported(); }
    void set_max_contacts_reported(int n) { body().set_max_contacts_reported(n); }
    const std::vector<ContactPoint>& get_contacts() const { return body().contacts(); }
    std::vector<Node*> colliding_bodies() const;

    // Freezing holds the body still, as a static body or as a kinematic one moved by code.
    bool freeze() const { return freeze_; }
    void set_freeze(bool on);
    FreezeMode freeze_mode() const { return freeze_mode_; }
    void set_freeze_mode(FreezeMode m);

    bool set_linear_velocity(const Vec3& v) { return body().set_linear_velocity(v); }
    bool set_angular_velocity(const Vec3& w) { return body().set_angular_velocity(w); }
    Vec3 pre_step_linear_velocity() const { return body().pre_step_linear_velocity(); }
    Vec3 pre_step_angular_velocity() const { return body().pre_step_angular_velocity(); }

    // Points are world-space offsets from the body's origin. Non-finite input is refused.
    bool apply_central_force(const Vec3& f) { return body().apply_central_force(f); }
    bool apply_force(const Vec3& f, const Vec3& offset) { return body().apply_force(f, offset); }
    bool apply_torque(const Vec3& t) { return body().apply_torque(t); }
    bool apply_central_impulse(const Vec3& j) { return body().apply_central_impulse(j); }
    bool apply_impulse(const Vec3& j, const Vec3& offset) { return body().apply_impulse(j, offset); }
    bool apply_torque_impulse(const Vec3& j) { return body().apply_torque_impulse(j); }

    // Places the body at once (node and world) and restarts the drawn smoothing from there.
    bool teleport(const Transform& global);

    void sync_to_physics() override;
    void sync_from_physics() override;

  private:
    void apply_freeze();
    bool freeze_ = false;
    FreezeMode freeze_mode_ = FreezeMode::Static;
};

}  // namespace eng
