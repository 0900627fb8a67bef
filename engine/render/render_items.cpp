/*
 * Resolves the material of a mesh surface and does the camera's maths between world space and
 * pixels, where project and project_ray_normal are opposite directions of one mapping.
 */
#include "engine/render/render_items.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

MaterialRef MeshItem::material_for(size_t surface) const {
    if (surface < surface_overrides.size() && surface_overrides[surface]) return surface_overrides[surface];
    if (material_override) return material_override;
    if (mesh && surface < mesh->surfaces().size()) return mesh->surfaces()[surface].material;
    return nullptr;
}

Mat4 CameraItem::view() const {
    return glm::inverse(transform.to_mat4());
}

Mat4 CameraItem::projection(float aspect) const {
    float a = aspect > 1e-6f ? aspect : 1.0f;
    return glm::perspective(glm::radians(fov), a, near, far);
}

Vec2 CameraItem::project(const Vec3& world, Vec2 viewport, bool* behind) const {
    Vec4 clip = projection(viewport.x / viewport.y) * view() * Vec4(world, 1.0f);
    // In a perspective projection clip.w is the depth in front of the camera, so zero or less
    // means behind.
    if (behind) *behind = clip.w <= 0.0f;
    float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    Vec2 ndc(clip.x / w, clip.y / w);
    // Pixel rows grow downwards, so y is flipped: ndc y of 1 lands on row 0.
    return Vec2((ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y);
}

Vec3 CameraItem::project_ray_origin(Vec2, Vec2) const {
    return transform.origin;
}

Vec3 CameraItem::project_ray_normal(Vec2 pixel, Vec2 viewport) const {
    // In an 800 by 600 view, pixel (400, 300) gives (0, 0), hence a ray straight down local -Z.
    Vec2 ndc(pixel.x / viewport.x * 2.0f - 1.0f, 1.0f - pixel.y / viewport.y * 2.0f);
    float t = std::tan(glm::radians(fov) * 0.5f);
    float aspect = viewport.x / viewport.y;
    Vec3 local(ndc.x * t * aspect, ndc.y * t, -1.0f);
    return safe_normalize(transform.basis * local);
}

}  // namespace eng
