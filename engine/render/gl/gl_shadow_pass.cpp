#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/gl_renderer_impl.h"

// The sun's shadow map: a depth-only pass over the casters from the light's side.
namespace eng {

void GlRenderer::Impl::render_shadow(const std::vector<DrawEntry>& casters, ViewState& vs,
                                     const CameraItem& cam, float aspect) {
    const DirectionalLightItem& sun = *vs.sun;
    float maxd = std::clamp(sun.shadow_max_distance, 0.5f, cam.far);
    // A sphere around the camera's view up to the shadow distance, snapped to texels so edges do not crawl.
    Vec3 fwd = safe_normalize(-cam.transform.basis[2]);
    Vec3 right = safe_normalize(cam.transform.basis[0]);
    Vec3 up = safe_normalize(cam.transform.basis[1]);
    float th = std::tan(glm::radians(cam.fov) * 0.5f);
    Vec3 center = cam.transform.origin + fwd * (maxd * 0.5f);
    Vec3 corner = cam.transform.origin + maxd * (fwd + right * th * aspect + up * th);
    float radius = std::max(glm::length(corner - center), 0.5f);
    Vec3 dir = sun.direction();
    if (glm::length(dir) < 0.5f) dir = Vec3(0, -1, 0);
    Vec3 upv = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 light_view = glm::lookAt(Vec3(0.0f), dir, upv);
    float texel = radius * 2.0f / static_cast<float>(options.shadow_map_size);
    Vec3 lc = Vec3(light_view * Vec4(center, 1.0f));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    float depth_range = radius * 2.0f + 100.0f;
    Mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                           -lc.z - radius - 100.0f, -lc.z + radius);
    vs.light_vp = proj * light_view;
    vs.shadow_texel = texel;
    vs.shadow_bias = std::max(sun.shadow_bias, 0.0f) / depth_range;
    vs.shadow_normal_bias = std::max(sun.shadow_normal_bias, 0.0f) * texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, options.shadow_map_size, options.shadow_map_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth.use();
    depth.set("u_view", vs.light_vp);
    depth.set("u_proj", Mat4(1.0f));
    depth.set("u_billboard", 0);
    gl::Frustum fr(vs.light_vp);
    for (const auto& e : casters) {
        if ((sun.cull_mask & e.layers) == 0) continue;
        if (!e.particles && !fr.sees(e.bounds.center, e.bounds.radius)) continue;
        auto& bufs = gl::buffers_for(*e.mesh, alive);
        if (e.surface >= bufs.surfaces.size() || bufs.surfaces[e.surface].count == 0) continue;
        depth.set("u_model", e.model);
        glBindVertexArray(bufs.surfaces[e.surface].vao);
        glDrawElements(GL_TRIANGLES, bufs.surfaces[e.surface].count, GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace eng
