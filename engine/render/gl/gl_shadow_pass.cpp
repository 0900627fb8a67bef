#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/gl/gl_renderer_impl.h"

// The sun's shadow map: a depth-only pass over the casters from the light's side.
namespace eng {

void GlRenderer::Impl::render_shadow(const std::vector<DrawEntry>& casters, ViewState& vs,
                                     const CameraItem& cam, float aspect) {
    const DirectionalLightItem& sun = *vs.sun;
    float maxd = std::clamp(sun.shadow_max_distance, 0.5f, cam.far);
    // A sphere around the camera's view up to the shadow distance.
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
    Vec3 lc = Vec3(light_view * Vec4(center, 1.0f));

    // Across the light, the map needs to cover only where casters and the viewed sphere overlap: a shadow
    // falls along the light, so a caster outside that square darkens nothing in view, and the part of
    // the view no caster lies over is lit anyway. Around a table that is a fraction of the whole view.
    Vec2 lo(lc.x - radius, lc.y - radius), hi(lc.x + radius, lc.y + radius);
    Vec2 cast_lo(std::numeric_limits<float>::max()), cast_hi(-std::numeric_limits<float>::max());
    for (const auto& e : casters) {
        if ((sun.cull_mask & e.layers) == 0) continue;
        if (e.particles || !e.box.known) {
            // Unknown extent: the whole view.
            cast_lo = lo;
            cast_hi = hi;
            break;
        }
        for (int k = 0; k < 8; ++k) {
            Vec2 q(light_view * Vec4(e.box.corner(k), 1.0f));
            cast_lo = glm::min(cast_lo, q);
            cast_hi = glm::max(cast_hi, q);
        }
    }
    Vec2 fit_lo = glm::max(lo, cast_lo), fit_hi = glm::min(hi, cast_hi);
    float half = radius;
    Vec2 mid(lc.x, lc.y);
    if (fit_lo.x < fit_hi.x && fit_lo.y < fit_hi.y) {
        // Sized in whole steps, so a car driving about does not change the texel size (and make every
        // shadow edge crawl) each frame; a little margin keeps the filter taps inside.
        const float STEP = 1.0f;
        float need = std::max(fit_hi.x - fit_lo.x, fit_hi.y - fit_lo.y) * 0.5f + 0.25f;
        half = std::min(radius, STEP * std::ceil(need / STEP));
        mid = (fit_lo + fit_hi) * 0.5f;
    }
    float texel = half * 2.0f / static_cast<float>(options.shadow_map_size);
    // Snapped to texels so edges do not crawl as the camera or the fitted square moves.
    mid = glm::floor(mid / texel) * texel;
    float depth_range = radius * 2.0f + 100.0f;
    Mat4 proj = glm::ortho(mid.x - half, mid.x + half, mid.y - half, mid.y + half, -lc.z - radius - 100.0f,
                           -lc.z + radius);
    vs.light_vp = proj * light_view;
    vs.shadow_texel = texel;
    vs.shadow_bias = std::max(sun.shadow_bias, 0.0f) / depth_range;
    vs.shadow_normal_bias = std::max(sun.shadow_normal_bias, 0.0f) * texel;
    vs.shadow_distance = maxd;

    // What the map would hold: the light's projection and every caster drawn into it. When that equals
    // what the map already holds (a still scene, a paused match, a menu backdrop), it is not drawn again.
    gl::Frustum fr(vs.light_vp);
    auto& drawn = lists.shadow_drawn;
    drawn.clear();
    std::vector<uint64_t>& sig = lists.shadow_signature;  // kept between frames: no allocation per frame
    sig.clear();
    auto put = [&](const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t b;
            std::memcpy(&b, f + i, sizeof b);
            sig.push_back(b);
        }
    };
    put(&vs.light_vp[0][0], 16);
    sig.push_back(static_cast<uint64_t>(options.shadow_map_size));
    for (const auto& e : casters) {
        if ((sun.cull_mask & e.layers) == 0) continue;
        if (!e.particles && !fr.sees(e.bounds.center, e.bounds.radius)) continue;
        auto& bufs = gl::buffers_for(*e.mesh, alive);
        if (e.surface >= bufs.surfaces.size() || bufs.surfaces[e.surface].count == 0) continue;
        drawn.push_back(&e);
        sig.push_back(reinterpret_cast<uintptr_t>(e.mesh));
        sig.push_back(e.mesh->version());
        sig.push_back(e.surface);
        put(&e.model[0][0], 16);
    }
    if (sig == shadow_signature) return;
    shadow_signature.swap(sig);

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
    for (const DrawEntry* e : drawn) {
        const auto& surface = gl::buffers_for(*e->mesh, alive).surfaces[e->surface];
        depth.set("u_model", e->model);
        glBindVertexArray(surface.vao);
        glDrawElements(GL_TRIANGLES, surface.count, GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

bool GlRenderer::Impl::shadow_reaches(const DrawEntry& e, const ViewState& vs) const {
    if (!e.box.known) return true;
    if (!e.box.reaches(vs.cam_pos, vs.shadow_distance)) return false;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int k = 0; k < 8; ++k) {
        Vec4 q = vs.light_vp * Vec4(e.box.corner(k), 1.0f);
        Vec3 n = Vec3(q) / q.w;
        lo = glm::min(lo, n);
        hi = glm::max(hi, n);
    }
    // Outside the map's square, or wholly beyond its far side, the shader finds every pixel lit.
    return hi.x >= -1.0f && lo.x <= 1.0f && hi.y >= -1.0f && lo.y <= 1.0f && lo.z <= 1.0f;
}

}  // namespace eng
