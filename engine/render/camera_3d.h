// The eye of a view: perspective, near/far, cull mask; the current camera of its world is the one drawn.
#pragma once

#include "engine/render/render_node.h"

namespace eng {

class Camera3D : public RenderNode3D<CameraItem> {
  public:
    explicit Camera3D(std::string name = "Camera3D") : RenderNode3D(std::move(name)) {}

    void set_perspective(float fov_degrees, float near, float far) {
        item().fov = fov_degrees;
        item().near = near;
        item().far = far;
    }
    float fov() const { return item().fov; }
    void set_fov(float degrees) { item().fov = degrees; }
    void set_cull_mask(uint32_t mask) { item().cull_mask = mask; }
    // Makes this the camera of its world (others lose the flag); remembered until the node leaves.
    void make_current();
    bool is_current() const { return item().current; }

    Vec2 unproject_position(const Vec3& world, Vec2 viewport, bool* behind = nullptr) {
        item().sync();
        return item().project(world, viewport, behind);
    }
    Vec3 project_ray_origin(Vec2 pixel, Vec2 viewport) {
        item().sync();
        return item().project_ray_origin(pixel, viewport);
    }
    Vec3 project_ray_normal(Vec2 pixel, Vec2 viewport) {
        item().sync();
        return item().project_ray_normal(pixel, viewport);
    }
    bool is_position_behind(const Vec3& world) {
        item().sync();
        return glm::dot(world - item().transform.origin, -item().transform.basis[2]) <= 0.0f;
    }

  protected:
    void _enter_tree() override;
};

}  // namespace eng
