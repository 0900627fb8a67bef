#include <algorithm>
#include <string>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_shaders.h"

// After the colour pass: glow, depth of field, then one composite that tone maps into the output.
namespace eng {

void GlRenderer::Impl::post(ViewTargets& t, const Environment& env, const CameraItem& cam, int out_w,
                            int out_h, GLuint out_fbo, bool flip, bool dof_allowed) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    int w = t.hdr.width, h = t.hdr.height;
    auto blur_pass = [&](gl::Program& prog, gl::Target& src, gl::Target& dst, Vec2 dir) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        prog.use();
        prog.set("u_flip", 0);
        prog.set("u_src", gl::UNIT_POST);
        prog.set("u_dir", Vec2(dir.x / src.width, dir.y / src.height));
        glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST);
        glBindTexture(GL_TEXTURE_2D, src.color);
        fullscreen();
    };
    auto extract = [&](gl::Target& dst, int div, float threshold, float bloom, float strength) {
        int gw = std::max(1, w / div), gh = std::max(1, h / div);
        dst.ensure(gw, gh, hdr_format, false);
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, gw, gh);
        glow_extract.use();
        glow_extract.set("u_flip", 0);
        glow_extract.set("u_src", gl::UNIT_POST);
        glow_extract.set("u_texel", Vec2(1.0f / w, 1.0f / h) * static_cast<float>(div) * 0.5f);
        glow_extract.set("u_threshold", threshold);
        glow_extract.set("u_bloom", bloom);
        glow_extract.set("u_strength", strength);
        glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST);
        glBindTexture(GL_TEXTURE_2D, t.hdr.color);
        fullscreen();
    };
    if (env.glow) {
        // An eighth of the size at the default quarter setting, a quarter at half: the blur runs one
        // halving below the setting, with taps spread so its reach on screen stays the same.
        int div = env.glow_downscale >= 4 ? 8 : 4;
        int gw = std::max(1, w / div), gh = std::max(1, h / div);
        t.glow_a.ensure(gw, gh, hdr_format, false);
        t.glow_b.ensure(gw, gh, hdr_format, false);
        glBindFramebuffer(GL_FRAMEBUFFER, t.glow_a.fbo);
        glViewport(0, 0, gw, gh);
        glow_down.use();
        glow_down.set("u_flip", 0);
        glow_down.set("u_src", gl::UNIT_POST);
        glow_down.set("u_step", Vec2(1.0f / w, 1.0f / h) * static_cast<float>(div) * 0.25f);
        glow_down.set("u_threshold", env.glow_threshold);
        glow_down.set("u_bloom", env.glow_bloom);
        glow_down.set("u_strength", env.glow_strength);
        glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST);
        glBindTexture(GL_TEXTURE_2D, t.hdr.color);
        fullscreen();
        float spread = 8.0f / static_cast<float>(div);
        blur_pass(glow_blur, t.glow_a, t.glow_b, Vec2(spread, spread));
    }
    bool dof = env.dof_far && dof_allowed && t.hdr.depth != 0;
    if (dof) {
        // At a quarter of the size (each texel the mean of 4 x 4 pixels), with taps half as far apart so
        // the blur reaches as far on screen as it did at half size: what it blurs is already soft, and at
        // half size these three passes took most of the post work on a software rasteriser.
        extract(t.dof_a, 4, 0.0f, 1.0f, 1.0f);
        t.dof_b.ensure(t.dof_a.width, t.dof_a.height, hdr_format, false);
        float spread = (1.0f + std::clamp(env.dof_amount, 0.0f, 1.0f) * 4.0f) * 0.5f;
        blur_pass(blur, t.dof_a, t.dof_b, Vec2(spread, 0));
        blur_pass(blur, t.dof_b, t.dof_a, Vec2(0, spread));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
    glViewport(0, 0, out_w, out_h);
    uint32_t key = (env.glow ? static_cast<uint32_t>(env.glow_blend) + 1u : 0u) | (dof ? 8u : 0u) |
                   (env.tonemap == ToneMapper::AgX ? 16u : 0u) | (env.adjustments ? 32u : 0u);
    gl::Program* cp = composite_for(key, nullptr);
    if (!cp) {
        if (out_fbo == 0) flush_window_clear();
        return;
    }
    gl::Program& composite = *cp;
    composite.use();
    composite.set("u_flip", flip ? 1 : 0);
    composite.set("u_hdr", gl::UNIT_POST);
    composite.set("u_glow", gl::UNIT_POST + 1);
    composite.set("u_dof", gl::UNIT_POST + 2);
    composite.set("u_depth", gl::UNIT_POST + 3);
    composite.set("u_glow_intensity", env.glow_intensity);
    composite.set("u_dof_params", Vec3(env.dof_far_begin, env.dof_far_transition, env.dof_amount));
    composite.set("u_near_far", Vec2(cam.near, cam.far));
    composite.set("u_exposure", env.exposure);
    composite.set("u_white", env.white);
    composite.set("u_bcs", Vec3(env.brightness, env.contrast, env.saturation));
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST);
    glBindTexture(GL_TEXTURE_2D, t.hdr.color);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST + 1);
    glBindTexture(GL_TEXTURE_2D, env.glow ? t.glow_b.color : white);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST + 2);
    glBindTexture(GL_TEXTURE_2D, dof ? t.dof_a.color : white);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST + 3);
    glBindTexture(GL_TEXTURE_2D, dof ? t.hdr.depth : white);
    fullscreen();
    // Every pixel of the output was just written.
    if (out_fbo == 0 && out_w == frame.width && out_h == frame.height) window_clear_pending = false;
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

gl::Program* GlRenderer::Impl::composite_for(uint32_t key, std::string* error) {
    auto it = composites.find(key);
    if (it != composites.end()) return it->second.get();
    std::string defines = "#define GLOW " + std::to_string(key & 7u) + "\n#define DOF " +
                          std::to_string((key >> 3) & 1u) + "\n#define AGX " +
                          std::to_string((key >> 4) & 1u) + "\n#define ADJUST " +
                          std::to_string((key >> 5) & 1u) + "\n";
    auto p = std::make_unique<gl::Program>();
    ++programs_built;
    if (!p->build(gl::shaders::FULLSCREEN_VS, gl::shaders::COMPOSITE_FS, options.gles, defines, error))
        return nullptr;
    return (composites[key] = std::move(p)).get();
}

}  // namespace eng
