// A node with a placement in 3D space. Forward is -z, up is +y; rotations are Euler angles in radians
// applied in Y, X, Z order (yaw, then pitch, then roll).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace eng {

class Node3D : public Node {
  public:
    Node3D();
    explicit Node3D(std::string name);
    ~Node3D() override;

    const Transform& transform() const { return local_; }
    void set_transform(const Transform& t);

    Vec3 position() const { return local_.origin; }
    void set_position(const Vec3& p);
    Vec3 rotation() const;                 // Euler (x pitch, y yaw, z roll), from the basis
    void set_rotation(const Vec3& euler);  // keeps the scale
    Vec3 scale() const;
    void set_scale(const Vec3& s);  // keeps the rotation
    const Mat3& basis() const { return local_.basis; }
    void set_basis(const Mat3& b);
    Quat quaternion() const;
    void set_quaternion(const Quat& q);  // keeps the scale

    // Relative to the nearest chain of Node3D parents; a parent that is no Node3D starts a new space.
    const Transform& global_transform() const;
    void set_global_transform(const Transform& t);
    Vec3 global_position() const { return global_transform().origin; }
    void set_global_position(const Vec3& p);
    // Turns -z towards `target` (global); keeps the scale. Nothing happens when the target is this position;
    // an `up` parallel to the view direction is replaced by another axis.
    void look_at(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    Vec3 to_local(const Vec3& global_point) const;
    Vec3 to_global(const Vec3& local_point) const;
    Vec3 forward() const;  // global -z, normalised

    bool visible = true;
    void show() { visible = true; }
    void hide() { visible = false; }
    bool is_visible_in_tree() const;  // this and every Node3D parent visible

    static Mat3 basis_from_euler(const Vec3& euler);
    static Vec3 euler_from_basis(const Mat3& orthonormal);

  protected:
    // The global transform may have changed. Not repeated for a node whose global transform has not been
    // read since the last call (it is already known to be stale).
    virtual void _transform_changed() {}

  private:
    void parent_changed() override { mark_dirty(); }
    Node3D* parent3d() const;
    void mark_dirty();

    Transform local_;
    mutable Transform global_;
    mutable bool global_dirty_ = true;
};

}  // namespace eng
