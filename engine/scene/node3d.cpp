#include "engine/scene/node3d.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace eng {

namespace {

// A stack that keeps its first entries in place: placement walks run for every moved body each step,
// and a heap block per walk cost more than the walk. Deeper trees spill into a vector.
template <class T>
class ShortStack {
  public:
    void push(T v) {
        if (size_ < IN_PLACE)
            near_[size_] = v;
        else
            far_.push_back(v);
        ++size_;
    }
    T pop() {
        --size_;
        if (size_ < IN_PLACE) return near_[size_];
        T v = far_.back();
        far_.pop_back();
        return v;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    static constexpr size_t IN_PLACE = 32;
    T near_[IN_PLACE];
    std::vector<T> far_;
    size_t size_ = 0;
};

}  // namespace

namespace {

Mat3 orthonormalized(const Mat3& b) {
    Vec3 x = safe_normalize(b[0]);
    Vec3 y = safe_normalize(b[1] - x * glm::dot(x, b[1]));
    Vec3 z = glm::cross(x, y);
    if (glm::dot(z, b[2]) < 0) z = -z;
    if (glm::length(x) == 0 || glm::length(y) == 0) return Mat3(1.0f);
    return Mat3(x, y, z);
}

}  // namespace

Node3D::Node3D() : Node("Node3D") {
    node3d_ = true;
}

Node3D::Node3D(std::string name) : Node(std::move(name)) {
    node3d_ = true;
}

// Past this point the object is a plain Node again, as a cast would see it.
Node3D::~Node3D() {
    node3d_ = false;
}

void Node3D::set_transform(const Transform& t) {
    local_ = t;
    mark_dirty();
}

void Node3D::set_position(const Vec3& p) {
    local_.origin = p;
    mark_dirty();
}

Vec3 Node3D::rotation() const {
    return euler_from_basis(orthonormalized(local_.basis));
}

void Node3D::set_rotation(const Vec3& euler) {
    Vec3 s = scale();
    Mat3 r = basis_from_euler(euler);
    local_.basis = Mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z);
    mark_dirty();
}

Vec3 Node3D::scale() const {
    return {glm::length(local_.basis[0]), glm::length(local_.basis[1]), glm::length(local_.basis[2])};
}

void Node3D::set_scale(const Vec3& s) {
    Mat3 r = orthonormalized(local_.basis);
    local_.basis = Mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z);
    mark_dirty();
}

void Node3D::set_basis(const Mat3& b) {
    local_.basis = b;
    mark_dirty();
}

Quat Node3D::quaternion() const {
    return glm::normalize(glm::quat_cast(orthonormalized(local_.basis)));
}

void Node3D::set_quaternion(const Quat& q) {
    Vec3 s = scale();
    Mat3 r = glm::mat3_cast(glm::normalize(q));
    local_.basis = Mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z);
    mark_dirty();
}

Node3D* Node3D::parent3d() const {
    // Placement reads walk up the parents every frame; a flag answers what a cast would, for less.
    Node* p = parent();
    return p && p->node3d_ ? static_cast<Node3D*>(p) : nullptr;
}

const Transform& Node3D::global_transform() const {
    if (!global_dirty_) return global_;
    // Walk up to the nearest clean ancestor without recursion, then compose downwards.
    ShortStack<const Node3D*> chain;
    const Node3D* n = this;
    while (n && n->global_dirty_) {
        chain.push(n);
        n = n->parent3d();
    }
    Transform acc = n ? n->global_ : Transform{};
    while (!chain.empty()) {
        const Node3D* c = chain.pop();
        acc = acc * c->local_;
        c->global_ = acc;
        c->global_dirty_ = false;
    }
    return global_;
}

void Node3D::set_global_transform(const Transform& t) {
    Node3D* p = parent3d();
    set_transform(p ? p->global_transform().affine_inverse() * t : t);
}

void Node3D::set_global_position(const Vec3& pos) {
    Transform g = global_transform();
    g.origin = pos;
    set_global_transform(g);
}

void Node3D::look_at(const Vec3& target, const Vec3& up) {
    Transform g = global_transform();
    Vec3 back = target - g.origin;
    if (glm::length(back) < 1e-6f) return;
    Vec3 z = -glm::normalize(back);
    Vec3 u = safe_normalize(up);
    if (glm::length(u) == 0 || std::abs(glm::dot(u, z)) > 0.9999f)
        u = std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    Vec3 x = glm::normalize(glm::cross(u, z));
    Vec3 y = glm::cross(z, x);
    Vec3 s{glm::length(g.basis[0]), glm::length(g.basis[1]), glm::length(g.basis[2])};
    g.basis = Mat3(x * s.x, y * s.y, z * s.z);
    set_global_transform(g);
}

Vec3 Node3D::to_local(const Vec3& p) const {
    return global_transform().affine_inverse().xform(p);
}

Vec3 Node3D::to_global(const Vec3& p) const {
    return global_transform().xform(p);
}

Vec3 Node3D::forward() const {
    return safe_normalize(-global_transform().basis[2]);
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = n->parent3d())
        if (!n->visible) return false;
    return true;
}

void Node3D::mark_dirty() {
    // Children of a dirty node are always dirty, so the walk stops at the first one already marked.
    ShortStack<Node3D*> stack;
    stack.push(this);
    while (!stack.empty()) {
        Node3D* n = stack.pop();
        if (n != this && n->global_dirty_) continue;
        n->global_dirty_ = true;
        n->_transform_changed();
        for (const auto& c : n->children())
            if (c->node3d_) stack.push(static_cast<Node3D*>(c.get()));
    }
}

Mat3 Node3D::basis_from_euler(const Vec3& e) {
    Mat3 ry = Mat3(glm::rotate(Mat4(1.0f), e.y, Vec3(0, 1, 0)));
    Mat3 rx = Mat3(glm::rotate(Mat4(1.0f), e.x, Vec3(1, 0, 0)));
    Mat3 rz = Mat3(glm::rotate(Mat4(1.0f), e.z, Vec3(0, 0, 1)));
    return ry * rx * rz;
}

Vec3 Node3D::euler_from_basis(const Mat3& m) {
    // m = Ry * Rx * Rz; m[col][row] in glm.
    float m12 = m[2][1];  // row 1, col 2 = -sin(x)
    float sx = -m12;
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {x, y, z};
}

}  // namespace eng
