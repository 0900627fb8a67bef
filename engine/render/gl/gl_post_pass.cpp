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
    const int w = t.hdr.width, h = t.hdr.height;
    const bool glow = env.glow;
    const bool dof = env.dof_far && dof_allowed && t.hdr.depth != 0;
    // The far blur works at a quarter of the size: what it blurs is already soft. The glow's blur runs one
    // halving below its setting (a quarter at half, an eighth at the quarter setting), with taps spread so
    // its reach on screen stays the same. At a quarter both are gathered by one pass and blurred by the
    // same passes: on a software rasteriser each pass costs a hand-over to its threads and a wait for them,
    // which on these small pictures weighs more than the reads.
    const int glow_div = env.glow_downscale >= 4 ? 8 : 4;
    const bool glow_quarter = glow && glow_div == 4;
    const int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    const int gw = std::max(1, w / glow_div), gh = std::max(1, h / glow_div);
    if (glow) {
        t.glow_a.ensure(gw, gh, hdr_format, false);
        t.glow_b.ensure(gw, gh, hdr_format, false);
    }
    // Screen and soft light lay the glow kept to 0..1 after tone mapping: the last blur round writes it so,
    // in 8 bits, which the composite reads quicker at every pixel of the window.
    const bool glow_ready = glow && hdr_format != GL_RGBA8 &&
                            (env.glow_blend == GlowBlend::Screen || env.glow_blend == GlowBlend::Softlight);
    if (glow_ready) t.glow_ready.ensure(gw, gh, GL_RGBA8, false);
    if (dof) {
        t.dof_a.ensure(qw, qh, hdr_format, false);
        t.dof_b.ensure(qw, qh, hdr_format, false);
    }
    auto bind_texture = [](int unit, GLuint texture) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    };
    // Output 0 the glow's, 1 the far blur's when both are written; else the one written is output 0.
    auto bind_outputs = [&](bool g, bool d, gl::Target& glow_dst, gl::Target& dof_dst, gl::TargetPair& pair) {
        if (g && d)
            pair.bind(glow_dst, dof_dst);
        else
            glBindFramebuffer(GL_FRAMEBUFFER, g ? glow_dst.fbo : dof_dst.fbo);
        glViewport(0, 0, g ? glow_dst.width : dof_dst.width, g ? glow_dst.height : dof_dst.height);
    };
    auto set_glow_uniforms = [&](gl::Program& p) {
        p.set("u_threshold", env.glow_threshold);
        p.set("u_bloom", env.glow_bloom);
        p.set("u_strength", env.glow_strength);
    };

    if (glow && !glow_quarter) {
        bind_outputs(true, false, t.glow_a, t.dof_a, t.pair_a);
        glow_down.use();
        glow_down.set("u_flip", 0);
        glow_down.set("u_src", gl::UNIT_POST);
        glow_down.set("u_step", Vec2(1.0f / w, 1.0f / h) * static_cast<float>(glow_div) * 0.25f);
        set_glow_uniforms(glow_down);
        bind_texture(gl::UNIT_POST, t.hdr.color);
        fullscreen();
    }
    if (glow_quarter || dof) {
        if (gl::Program* p = post_program_for(false, glow_quarter, dof, 0)) {
            bind_outputs(glow_quarter, dof, t.glow_a, t.dof_a, t.pair_a);
            p->use();
            p->set("u_flip", 0);
            p->set("u_src", gl::UNIT_POST);
            set_glow_uniforms(*p);
            bind_texture(gl::UNIT_POST, t.hdr.color);
            fullscreen();
        }
    }

    // Blurs, from the a pictures into the b ones (`forth`) or back.
    const Vec2 glow_reach = Vec2(8.0f / static_cast<float>(glow_div)) / Vec2(gw, gh);
    const Vec2 dof_reach =
        Vec2((1.0f + std::clamp(env.dof_amount, 0.0f, 1.0f) * 4.0f) * 0.5f) / Vec2(qw, qh);
    gl::Target* glow_out = &t.glow_a;
    gl::Target* dof_out = &t.dof_a;
    auto blur_round = [&](bool g, bool d, int n, Vec2 axis, bool forth, bool last) {
        gl::Program* p = post_program_for(true, g, d, n);
        if (!p) return;
        const bool ready = last && glow_ready;
        gl::Target& glow_src = forth ? t.glow_a : t.glow_b;
        gl::Target& glow_dst = ready ? t.glow_ready : forth ? t.glow_b : t.glow_a;
        gl::Target& dof_src = forth ? t.dof_a : t.dof_b;
        gl::Target& dof_dst = forth ? t.dof_b : t.dof_a;
        bind_outputs(g, d, glow_dst, dof_dst, ready ? t.pair_ready : forth ? t.pair_b : t.pair_a);
        p->use();
        p->set("u_flip", 0);
        if (g) {
            p->set("u_glow_src", gl::UNIT_POST);
            p->set("u_glow_dir", glow_reach * (n == 2 ? Vec2(1.0f) : axis));
            p->set("u_glow_scale", ready ? env.glow_intensity * env.exposure : 1.0f);
            bind_texture(gl::UNIT_POST, glow_src.color);
            glow_out = &glow_dst;
        }
        if (d) {
            p->set("u_dof_src", gl::UNIT_POST + 1);
            p->set("u_dof_dir", dof_reach * (n == 2 ? Vec2(1.0f) : axis));
            bind_texture(gl::UNIT_POST + 1, dof_src.color);
            dof_out = &dof_dst;
        }
        fullscreen();
    };
    // The glow alone: one two-dimensional round (25 reads a texel). Two rounds along one axis each read
    // 10 and, with the far blur on, blur both pictures at once.
    if (glow_quarter && dof) {
        blur_round(true, true, 1, Vec2(1, 0), true, false);
        blur_round(true, true, 1, Vec2(0, 1), false, true);
    } else {
        if (glow) blur_round(true, false, 2, Vec2(1.0f), true, true);
        if (dof) {
            blur_round(false, true, 1, Vec2(1, 0), true, false);
            blur_round(false, true, 1, Vec2(0, 1), false, true);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
    glViewport(0, 0, out_w, out_h);
    // A picture drawn at the output's size is read texel by texel, with no filtering to pay for.
    const bool same_size = w == out_w && h == out_h;
    uint32_t key = (env.glow ? static_cast<uint32_t>(env.glow_blend) + 1u : 0u) | (dof ? 8u : 0u) |
                   (env.tonemap == ToneMapper::AgX ? 16u : 0u) | (env.adjustments ? 32u : 0u) |
                   (same_size ? 64u : 0u) | (env.vignette ? 128u : 0u) | (glow_ready ? 256u : 0u);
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
    if (env.vignette) {
        float radius = std::max(env.vignette_radius, 1e-4f);
        float begin = std::clamp(env.vignette_begin, 0.0f, 0.9999f) * radius;
        composite.set("u_vignette", Vec4(env.vignette_color.r, env.vignette_color.g, env.vignette_color.b,
                                         env.vignette_color.a));
        composite.set("u_vignette_shape", Vec2(begin, 1.0f / (radius - begin)));
    }
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST);
    glBindTexture(GL_TEXTURE_2D, t.hdr.color);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST + 1);
    glBindTexture(GL_TEXTURE_2D, env.glow ? glow_out->color : white);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_POST + 2);
    glBindTexture(GL_TEXTURE_2D, dof ? dof_out->color : white);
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
                          std::to_string((key >> 5) & 1u) + "\n#define SAME_SIZE " +
                          std::to_string((key >> 6) & 1u) + "\n#define VIGNETTE " +
                          std::to_string((key >> 7) & 1u) + "\n#define GLOW_READY " +
                          std::to_string((key >> 8) & 1u) + "\n";
    auto p = std::make_unique<gl::Program>();
    ++programs_built;
    if (!p->build(gl::shaders::FULLSCREEN_VS, gl::shaders::COMPOSITE_FS, options.gles, defines, error))
        return nullptr;
    return (composites[key] = std::move(p)).get();
}

gl::Program* GlRenderer::Impl::post_program_for(bool blur, bool glow, bool dof, int axes) {
    uint32_t key = (blur ? 1u : 0u) | (glow ? 2u : 0u) | (dof ? 4u : 0u) | static_cast<uint32_t>(axes) << 3;
    auto it = post_programs.find(key);
    if (it != post_programs.end()) return it->second.get();
    std::string defines = "#define GLOW " + std::to_string(glow ? 1 : 0) + "\n#define DOF " +
                          std::to_string(dof ? 1 : 0) + "\n#define AXES " + std::to_string(axes) + "\n";
    auto p = std::make_unique<gl::Program>();
    ++programs_built;
    if (!p->build(gl::shaders::FULLSCREEN_VS, blur ? gl::shaders::POST_BLUR_FS : gl::shaders::POST_DOWN_FS,
                  options.gles, defines, nullptr))
        p.reset();
    return (post_programs[key] = std::move(p)).get();
}

}  // namespace eng
