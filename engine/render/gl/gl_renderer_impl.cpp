/*
 * Creates the GL objects the passes share, releases them at the end, and holds two small state
 * helpers. init() builds the base shaders first, then the textures, samplers, shadow target and
 * canvas buffers, and returns false at the first failure it checks. The window's clear is
 * deferred: flush_window_clear() performs it when a pass needs the window's contents defined,
 * while a pass that covers every pixel can drop the pending flag instead.
 */
#include "engine/render/gl/gl_renderer_impl.h"

#include <algorithm>

#include "engine/render/gl/gl_shaders.h"

namespace eng {

const Material& gl::default_material() {
    static const Material m;
    return m;
}

bool GlRenderer::Impl::init(std::string* error) {
    bool g = options.gles;
    // Builds the scene variant with key 0 up front, so a broken scene shader fails here and not at
    // the first draw.
    if (!program_for(gl::default_material(), 0)) {
        if (error) *error = "scene shader does not build";
        return false;
    }
    if (!depth.build(gl::shaders::SCENE_VS, gl::shaders::DEPTH_FS, g, "", error)) return false;
    if (!sky.build(gl::shaders::FULLSCREEN_VS, gl::shaders::SKY_FS, g, "", error)) return false;
    if (!glow_down.build(gl::shaders::FULLSCREEN_VS, gl::shaders::GLOW_DOWN_FS, g, "", error)) return false;
    if (!composite_for(0, error)) return false;
    if (!canvas.build(gl::shaders::CANVAS_VS, gl::shaders::CANVAS_FS, g, "", error)) return false;

    // One opaque white texel, bound where a shader expects a picture but the effect is off, as the
    // composite does for glow and far blur.
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &empty_vao);

    // A sampler object overrides the filter and wrap settings of the texture on its unit, so one
    // texture can be read in different ways without changing it.
    auto sampler = [](GLenum min_filter, GLenum mag_filter) {
        GLuint id = 0;
        glGenSamplers(1, &id);
        glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, min_filter);
        glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, mag_filter);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return id;
    };
    sampler_linear = sampler(GL_LINEAR, GL_LINEAR);
    // Mipmapped textures get trilinear sampling: a repeated texture seen at a grazing angle otherwise reads
    // texels far apart, which is slow on a software rasteriser as well as noisy.
    sampler_linear_mip = sampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    sampler_nearest_mip = sampler(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST);
    sampler_nearest = sampler(GL_NEAREST, GL_NEAREST);
    // Starts as a repeating sampler like the others, then is clamped so that filtering at a
    // decal's border does not pull in texels from the opposite edge.
    sampler_decal = sampler(GL_LINEAR, GL_LINEAR);
    glSamplerParameteri(sampler_decal, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_decal, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampler bindings belong to the texture unit, not to the texture, so binding them once here
    // covers whatever decal pictures are put on these units later.
    for (int i = 0; i < gl::MAX_DECALS_PER_DRAW; ++i) {
        glBindSampler(gl::UNIT_DECAL + i, sampler_decal);
        glBindSampler(gl::UNIT_DECAL_EMIT + i, sampler_decal);
    }
    glBindSampler(gl::UNIT_DECAL_GLOW, sampler_decal);

    // On a software rasteriser every shadow texel is cleared and filled by the CPU each frame.
    const char* renderer_name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which std::string must not be built from.
    std::string name = renderer_name ? renderer_name : "";
    software_gl = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                  name.find("SwiftShader") != std::string::npos;
    // A software rasteriser can lower the size but not raise it: 4096 with a software limit of
    // 1024 gives 1024. The clamp comes last, so a limit of 100 still ends at 256. The result is
    // written back to the options so that they hold the size really allocated.
    int size = options.shadow_map_size;
    if (software_gl && options.software_shadow_map_size > 0)
        size = std::min(size, options.software_shadow_map_size);
    size = std::clamp(size, 256, 8192);
    options.shadow_map_size = size;
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the outcome of the depth test instead of the
    // depth: lit where the reference is less than or equal to the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    // The target has depth alone, so colour drawing and reading are turned off; desktop GL may
    // otherwise report it as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenBuffers(1, &instance_vbo);
    glGenVertexArrays(1, &canvas_vao);
    glGenBuffers(1, &canvas_vbo);
    glGenBuffers(1, &canvas_ibo);
    // The element buffer binding is stored in the bound vertex array, so canvas_ibo has to be
    // bound while canvas_vao is current. The array buffer is captured by each
    // glVertexAttribPointer call instead.
    glBindVertexArray(canvas_vao);
    glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvas_ibo);
    const GLsizei stride = sizeof(CanvasVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
    glBindVertexArray(0);

    // Float colour targets are optional on GLES 3.0; fall back to 8 bits (no HDR glow, still correct).
    gl::Target probe;
    // A tiny throwaway target tests whether this driver can render to half floats.
    if (!probe.ensure(4, 4, GL_RGBA16F, true)) hdr_format = GL_RGBA8;

    quad = make_quad_mesh();
    return true;
}

// The context must still be current here, and also while members are destroyed after this body,
// since a gl::Program deletes its GL program in its own destructor. Textures not marked as owned
// are left to whoever made them.
GlRenderer::Impl::~Impl() {
    for (auto& [id, t] : textures)
        if (t.owned) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white);
    glDeleteVertexArrays(1, &empty_vao);
    glDeleteSamplers(1, &sampler_linear);
    glDeleteSamplers(1, &sampler_nearest);
    glDeleteSamplers(1, &sampler_linear_mip);
    glDeleteSamplers(1, &sampler_nearest_mip);
    glDeleteSamplers(1, &sampler_decal);
    glDeleteFramebuffers(1, &shadow_fbo);
    glDeleteTextures(1, &shadow_tex);
    glDeleteBuffers(1, &instance_vbo);
    glDeleteVertexArrays(1, &canvas_vao);
    glDeleteBuffers(1, &canvas_vbo);
    glDeleteBuffers(1, &canvas_ibo);
}

// Values read when attributes 4 to 8 have no array enabled: an identity matrix in four columns,
// then all ones. They are context state, not part of a vertex array.
void GlRenderer::Impl::set_instance_defaults() {
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
}

// Does nothing unless a clear is pending, so passes may call it freely. When it does clear, it
// leaves the window bound, the scissor test off and depth writes on.
void GlRenderer::Impl::flush_window_clear() {
    if (!window_clear_pending) return;
    window_clear_pending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys both the scissor test and the depth mask; left as an earlier pass set them,
    // they could limit the clear to a rectangle or skip depth.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
