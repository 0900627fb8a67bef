// A solid body in the physics world: static, moved by the simulation (dynamic) or moved by code (kinematic).
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/contact_point.h"
#include "engine/physics/physics_object.h"

namespace eng {

enum class BodyMode { Static, Dynamic, Kinematic };

// Surface combine rule for a contact between two bodies: friction is the smaller of the two,
// bounce the larger (a rubber ball bounces on a dead table, an icy car slides on any floor).
float combine_friction(float a, float b);
float combine_bounce(float a, float b);

class PhysicsBody : public PhysicsObject {
  public:
    explicit PhysicsBody(BodyMode mode = BodyMode::Dynamic);
    ~PhysicsBody() override;

    BodyMode mode() const { return mode_; }
    void set_mode(BodyMode mode);

    // Mass properties (dynamic bodies). Values that are not finite or not positive are refused.
    float mass() const { return mass_; }
    bool set_mass(float mass);
    // Centre of mass in the body's own frame; forces "through the centre" act here.
    Vec3 center_of_mass() const { return com_; }
    bool set_center_of_mass(const Vec3& local);
    float gravity_scale() const { return gravity_scale_; }
    bool set_gravity_scale(float scale);
    // Damping means v *= 1 - d * dt per step (clamped at zero).
    float linear_damping() const { return linear_damping_; }
    float angular_damping() const { return angular_damping_; }
    bool set_linear_damping(float d);
    bool set_angular_damping(float d);
    float friction() const { return friction_; }
    float bounce() const { return bounce_; }
    bool set_friction(float f);
    bool set_bounce(float b);
    // Continuous collision detection: a fast body sweeps its motion so it cannot pass thin walls.
    bool ccd() const { return ccd_; }
    void set_ccd(bool on);
    bool can_sleep() const { return can_sleep_; }
    void set_can_sleep(bool on);
    bool is_sleeping() const;
    void set_sleeping(bool asleep);
    void wake() { set_sleeping(false); }
    // 1 keeps an axis free, 0 locks it (world axes).
    void set_axis_factors(const Vec3& linear, const Vec3& angular);

    // State. Setting the transform is a teleport: smoothing restarts from there.
    Transform transform() const override;
    bool set_transform(const Transform& t) override;
    Vec3 linear_velocity() const;
    Vec3 angular_velocity() const;
    bool set_linear_velocity(const Vec3& v);
    bool set_angular_velocity(const Vec3& w);
    // Velocities as they were just before the last solve: the speed at the moment of a new contact.
    Vec3 pre_step_linear_velocity() const { return pre_linear_; }
    Vec3 pre_step_angular_velocity() const { return pre_angular_; }

    // Forces last for the coming step; impulses change velocity at once. Points are world-space
    // offsets from the body's origin. Non-finite input is refused (returns false).
    bool apply_central_force(const Vec3& f);
    bool apply_force(const Vec3& f, const Vec3& offset);
    bool apply_torque(const Vec3& t);
    bool apply_central_impulse(const Vec3& j);
    bool apply_impulse(const Vec3& j, const Vec3& offset);
    bool apply_torque_impulse(const Vec3& j);

    // Kinematic bodies: the next step moves there, with the velocity that motion implies,
    // so what it meets is pushed and carried.
    bool move_kinematic(const Transform& target);

    // Contact reports: off by default; up to max_contacts_reported points are kept per step.
    bool contact_monitor() const { return contact_monitor_; }
    void set_contact_monitor(bool on) { contact_monitor_ = on; }
    int max_contacts_reported() const { return max_contacts_; }
    void set_max_contacts_reported(int n) { max_contacts_ = n < 0 ? 0 : n; }
    bool reports_contacts() const { return contact_monitor_ && max_contacts_ > 0; }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }

    // Drawn motion: placement at the start and end of the last step, blended by `fraction` (0..1).
    Transform previous_transform() const { return prev_; }
    Transform current_transform() const { return cur_; }
    Transform interpolated_transform(float fraction) const;
    void reset_interpolation();

    // Asleep before and after the last step: it did not move in it.
    bool slept_through_step() const { return asleep_before_ && is_sleeping(); }

    btRigidBody* rigid() { return body_.get(); }

  private:
    friend class PhysicsWorld;
    void rebuild_shape() override;
    Vec3 shape_offset() const override { return com_; }
    bool allow_mesh() const override { return mode_ == BodyMode::Static; }
    void apply_mode();
    void update_mass_props();
    void update_ccd();
    void update_gravity();
    void before_step(float dt);
    void after_step();
    btTransform to_bt_rigid_with_com(const Transform& t) const;

    std::unique_ptr<btRigidBody> body_;
    BodyMode mode_;
    float mass_ = 1.0f;
    Vec3 com_{0.0f};
    float gravity_scale_ = 1.0f;
    float linear_damping_ = 0.0f;
    float angular_damping_ = 0.0f;
    float friction_ = 1.0f;
    float bounce_ = 0.0f;
    bool ccd_ = false;
    bool can_sleep_ = true;
    Vec3 linear_factor_{1.0f};
    Vec3 angular_factor_{1.0f};
    bool contact_monitor_ = false;
    int max_contacts_ = 0;
    std::vector<ContactPoint> contacts_;
    Vec3 pre_linear_{0.0f};
    Vec3 pre_angular_{0.0f};
    Transform prev_;
    Transform cur_;
    btTransform last_good_;
    bool has_kinematic_target_ = false;
    bool asleep_before_ = false;
    btTransform kinematic_target_;
};

}  // namespace eng
