/*
 * Keeps a game body and its Bullet rigid body in agreement although the two place it differently:
 * the game by the body's own origin, Bullet by the centre of mass. to_bt_rigid_with_com and
 * transform() convert between them with com_. Numeric setters refuse bad input, and a new mode,
 * shape or centre of mass goes through rebuild_shape, which derives mass, inertia and sweep size
 * anew. Around a step, before_step saves the state and applies damping or the kinematic target,
 * then after_step undoes a non-finite result and records the placement to draw.
 */
#include "engine/physics/physics_body.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/physics_world.h"

namespace eng {

using phys::finite;
using phys::from_bt;
using phys::to_bt;

float combine_friction(float a, float b) {
    return std::min(a, b);
}
float combine_bounce(float a, float b) {
    return std::max(a, b);
}

PhysicsBody::PhysicsBody(BodyMode mode) : PhysicsObject(false), mode_(mode) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
    body_ = std::make_unique<btRigidBody>(info);
    // Without this flag Bullet would overwrite the body's gravity with the world's when the body
    // is added, and gravity_scale_ would be lost.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setDamping(0.0f, 0.0f);  // applied by hand with the game's meaning
    body_->setFriction(friction_);
    body_->setRestitution(bounce_);
    // body_ must exist by now: bind calls rebuild_shape, which fills in the mass properties
    // through it, and apply_mode below needs the shape this creates.
    bind(body_.get());
    apply_mode();
    last_good_ = body_->getWorldTransform();
}

PhysicsBody::~PhysicsBody() {
    if (world()) world()->remove(*this);
}

// mode_ is set before rebuild_shape because allow_mesh reads it there. A target queued for the old
// mode is dropped.
void PhysicsBody::set_mode(BodyMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    has_kinematic_target_ = false;
    // Meshes are only allowed on static bodies, so the shape may change with the mode.
    rebuild_shape();
    apply_mode();
}

void PhysicsBody::apply_mode() {
    update_mass_props();
    // Read after update_mass_props, since Bullet's setMassProps marks a body of zero mass as
    // static. Clearing both bits and then setting one leaves a kinematic body without the static
    // flag.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (mode_ == BodyMode::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (mode_ == BodyMode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    if (mode_ != BodyMode::Dynamic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    bool awake_always = mode_ == BodyMode::Kinematic || (mode_ == BodyMode::Dynamic && !can_sleep_);
    body_->forceActivationState(awake_always ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->setDeactivationTime(0.0f);
    refresh_in_world();
}

// A body that is not dynamic gets zero mass, which Bullet treats as immovable; mass_ keeps its
// value for a later return to dynamic. The shape must exist, as the inertia comes from it.
void PhysicsBody::update_mass_props() {
    if (mode_ == BodyMode::Dynamic) {
        btVector3 inertia(0, 0, 0);
        shape_->root()->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    } else {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    }
    body_->setLinearFactor(to_bt(linear_factor_));
    body_->setAngularFactor(to_bt(angular_factor_));
    body_->updateInertiaTensor();
    update_gravity();
}

// Bullet turns this acceleration into a force by the body's mass, so it follows setMassProps: with
// the default gravity, mass 2 at scale 0.5 gives -4.9 and a force of -9.8.
void PhysicsBody::update_gravity() {
    Vec3 g = world() ? world()->gravity() : Vec3(0.0f, -9.8f, 0.0f);
    body_->setGravity(to_bt(g * gravity_scale_));
}

void PhysicsBody::update_ccd() {
    if (ccd_) {
        float r = shape_->min_half_extent();
        // Below a step of its own half size the discrete test still catches every contact.
        body_->setCcdMotionThreshold(r);
        // A sphere smaller than the body keeps a sliding contact from starting the sweep already
        // in touch. With r = 0.5 the sweep begins above 0.5 of motion in a step and uses a radius
        // of 0.4.
        body_->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        body_->setCcdMotionThreshold(0.0f);
        body_->setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsBody::rebuild_shape() {
    // Keep the origin where it was when the centre-of-mass offset (and so the shape) changes.
    Transform keep = shape_ ? transform() : Transform{};
    PhysicsObject::rebuild_shape();
    if (shape_ && body_) {
        update_mass_props();
        update_ccd();
        body_->setWorldTransform(to_bt_rigid_with_com(keep));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        if (world()) world()->bt().updateSingleAabb(body_.get());
    }
}

// com_ is in the body's frame, so it is rotated before it is added. With origin (5, 0, 0), no
// rotation and com_ (0, -0.5, 0), Bullet gets (5, -0.5, 0), and transform() takes the offset off
// again.
btTransform PhysicsBody::to_bt_rigid_with_com(const Transform& t) const {
    btTransform bt = phys::to_bt_rigid(t);
    bt.setOrigin(bt.getOrigin() + bt.getBasis() * to_bt(com_));
    return bt;
}

bool PhysicsBody::set_mass(float mass) {
    if (!finite(mass) || mass <= 0.0f) return false;
    mass_ = mass;
    update_mass_props();
    return true;
}

bool PhysicsBody::set_center_of_mass(const Vec3& local) {
    if (!finite(local)) return false;
    if (local == com_) return true;
    // Read while com_ still holds the old offset. rebuild_shape converts with the new one, which
    // would move the origin, so the placement is written again below. Going from 0 to (0, 1, 0) at
    // the world origin, Bullet's origin ends at (0, 1, 0) and the body's stays at 0.
    Transform keep = transform();
    com_ = local;
    rebuild_shape();
    body_->setWorldTransform(to_bt_rigid_with_com(keep));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    return true;
}

bool PhysicsBody::set_gravity_scale(float scale) {
    if (!finite(scale)) return false;
    gravity_scale_ = scale;
    update_gravity();
    return true;
}

bool PhysicsBody::set_linear_damping(float d) {
    if (!finite(d) || d < 0.0f) return false;
    linear_damping_ = d;
    return true;
}

bool PhysicsBody::set_angular_damping(float d) {
    if (!finite(d) || d < 0.0f) return false;
    angular_damping_ = d;
    return true;
}

bool PhysicsBody::set_friction(float f) {
    if (!finite(f) || f < 0.0f) return false;
    friction_ = f;
    body_->setFriction(f);
    return true;
}

bool PhysicsBody::set_bounce(float b) {
    if (!finite(b) || b < 0.0f) return false;
    bounce_ = b;
    body_->setRestitution(b);
    return true;
}

void PhysicsBody::set_ccd(bool on) {
    ccd_ = on;
    update_ccd();
}

void PhysicsBody::set_can_sleep(bool on) {
    can_sleep_ = on;
    if (mode_ == BodyMode::Dynamic) body_->forceActivationState(on ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

bool PhysicsBody::is_sleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::set_sleeping(bool asleep) {
    if (mode_ != BodyMode::Dynamic) return;
    if (asleep) {
        if (!can_sleep_) return;
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->forceActivationState(ISLAND_SLEEPING);
    } else {
        body_->forceActivationState(can_sleep_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        // Also restarts the sleep timer, so the body does not doze off again at once; Bullet
        // leaves DISABLE_DEACTIVATION in place here.
        body_->activate(true);
    }
}

void PhysicsBody::set_axis_factors(const Vec3& linear, const Vec3& angular) {
    if (!finite(linear) || !finite(angular)) return;
    linear_factor_ = linear;
    angular_factor_ = angular;
    update_mass_props();
}

Transform PhysicsBody::transform() const {
    const btTransform& bt = body_->getWorldTransform();
    Transform t = from_bt(bt);
    t.origin -= t.basis * com_;
    return t;
}

bool PhysicsBody::set_transform(const Transform& t) {
    if (!finite(t)) return false;
    body_->setWorldTransform(to_bt_rigid_with_com(t));
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform; closing it keeps a teleport from flinging what the body touches.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    has_kinematic_target_ = false;
    last_good_ = body_->getWorldTransform();
    if (world()) world()->bt().updateSingleAabb(body_.get());
    mark_placed();
    if (mode_ == BodyMode::Dynamic) body_->activate(true);
    reset_interpolation();
    return true;
}

Vec3 PhysicsBody::linear_velocity() const {
    return from_bt(body_->getLinearVelocity());
}
Vec3 PhysicsBody::angular_velocity() const {
    return from_bt(body_->getAngularVelocity());
}

bool PhysicsBody::set_linear_velocity(const Vec3& v) {
    if (!finite(v) || mode_ != BodyMode::Dynamic) return false;
    body_->setLinearVelocity(to_bt(v));
    body_->activate(true);
    return true;
}

bool PhysicsBody::set_angular_velocity(const Vec3& w) {
    if (!finite(w) || mode_ != BodyMode::Dynamic) return false;
    body_->setAngularVelocity(to_bt(w));
    body_->activate(true);
    return true;
}

namespace {
// Offsets are given from the body's origin; Bullet wants them from the centre of mass.
btVector3 from_com(const btRigidBody& b, const Vec3& com, const Vec3& offset) {
    // The offset is in world axes but com is in the body's, hence the rotation. An unrotated body
    // with com (0, 0.5, 0) pushed at offset (0, 0.5, 0) gets a zero arm and so no torque.
    return to_bt(offset) - b.getWorldTransform().getBasis() * to_bt(com);
}
}  // namespace

bool PhysicsBody::apply_central_force(const Vec3& f) {
    if (!finite(f) || mode_ != BodyMode::Dynamic) return false;
    body_->applyCentralForce(to_bt(f));
    body_->activate();
    return true;
}

bool PhysicsBody::apply_force(const Vec3& f, const Vec3& offset) {
    if (!finite(f) || !finite(offset) || mode_ != BodyMode::Dynamic) return false;
    body_->applyForce(to_bt(f), from_com(*body_, com_, offset));
    body_->activate();
    return true;
}

bool PhysicsBody::apply_torque(const Vec3& t) {
    if (!finite(t) || mode_ != BodyMode::Dynamic) return false;
    body_->applyTorque(to_bt(t));
    body_->activate();
    return true;
}

bool PhysicsBody::apply_central_impulse(const Vec3& j) {
    if (!finite(j) || mode_ != BodyMode::Dynamic) return false;
    body_->applyCentralImpulse(to_bt(j));
    body_->activate();
    return true;
}

bool PhysicsBody::apply_impulse(const Vec3& j, const Vec3& offset) {
    if (!finite(j) || !finite(offset) || mode_ != BodyMode::Dynamic) return false;
    body_->applyImpulse(to_bt(j), from_com(*body_, com_, offset));
    body_->activate();
    return true;
}

bool PhysicsBody::apply_torque_impulse(const Vec3& j) {
    if (!finite(j) || mode_ != BodyMode::Dynamic) return false;
    body_->applyTorqueImpulse(to_bt(j));
    body_->activate();
    return true;
}

// Only the last target set before a step counts; before_step uses it up.
bool PhysicsBody::move_kinematic(const Transform& target) {
    if (!finite(target) || mode_ != BodyMode::Kinematic) return false;
    kinematic_target_ = to_bt_rigid_with_com(target);
    has_kinematic_target_ = true;
    return true;
}

Transform PhysicsBody::interpolated_transform(float fraction) const {
    if ((world() && !world()->interpolation_enabled()) || !finite(fraction)) return cur_;
    float f = std::clamp(fraction, 0.0f, 1.0f);
    Quat a = glm::quat_cast(prev_.basis), b = glm::quat_cast(cur_.basis);
    return {glm::mat3_cast(glm::slerp(a, b, f)), glm::mix(prev_.origin, cur_.origin, f)};
}

void PhysicsBody::reset_interpolation() {
    cur_ = transform();
    prev_ = cur_;
}

void PhysicsBody::before_step(float dt) {
    prev_ = cur_;
    asleep_before_ = is_sleeping();
    if (mode_ == BodyMode::Kinematic) {
        if (has_kinematic_target_) {
            // Only the world transform moves. The interpolation transform stays at the old place,
            // and Bullet takes the body's velocity from the difference, then closes it, so a step
            // without a new target has no velocity.
            body_->setWorldTransform(kinematic_target_);
            has_kinematic_target_ = false;
        }
        return;
    }
    if (mode_ != BodyMode::Dynamic) return;
    last_good_ = body_->getWorldTransform();
    pre_linear_ = linear_velocity();
    pre_angular_ = angular_velocity();
    // With damping 3 and dt 1/60 the factor is 0.95; damping 120 would give -1 and turn the body
    // round, so the factor stops at 0.
    if (linear_damping_ > 0.0f)
        body_->setLinearVelocity(body_->getLinearVelocity() * std::max(0.0f, 1.0f - linear_damping_ * dt));
    if (angular_damping_ > 0.0f)
        body_->setAngularVelocity(body_->getAngularVelocity() * std::max(0.0f, 1.0f - angular_damping_ * dt));
}

void PhysicsBody::after_step() {
    if (mode_ == BodyMode::Static || slept_through_step()) return;  // nothing moved
    if (mode_ == BodyMode::Dynamic) {
        bool ok = finite(body_->getWorldTransform()) && finite(body_->getLinearVelocity()) &&
                  finite(body_->getAngularVelocity());
        if (!ok) {
            // One bad value must not spread through the solver into its neighbours.
            body_->setWorldTransform(last_good_);
            body_->setInterpolationWorldTransform(last_good_);
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
            body_->clearForces();
        }
    }
    // Read after the repair above, so the drawn placement does not take a non-finite value from
    // the solver.
    cur_ = transform();
}

}  // namespace eng
