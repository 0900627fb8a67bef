/*
 * Creates, reuses and frees the framebuffers, textures and vertex buffers the renderer draws with.
 * The ensure and bind calls compare what they hold with what is asked and rebuild only on a
 * difference, so they can run every frame. A rebuilt Target takes a new generation number, which
 * is how TargetPair notices that the textures it borrows were replaced. Mesh buffers sit in the
 * mesh's own cache slot: buffers_for uploads them when the versions differ, and a weak pointer to
 * the renderer's token tells whether the GL context behind them still exists.
 */
#include "engine/render/gl/gl_resources.h"

namespace eng::gl {

// A rebuild leaves framebuffer 0 bound while a hit leaves the binding alone, so the caller binds
// `fbo` itself before drawing. Asking for depth where there was none, or the reverse, also forces
// a rebuild.
bool Target::ensure(int w, int h, GLenum internal_format, bool with_depth) {
    if (fbo && w == width && h == height && format == internal_format && (depth != 0) == with_depth)
        return true;
    release();
    // One counter serves all Targets, so no two sets of textures share a number; it starts at 1,
    // leaving 0 for a Target that was never made.
    static uint64_t made = 0;
    generation = ++made;
    width = w;
    height = h;
    format = internal_format;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    bool is_float = internal_format == GL_RGBA16F || internal_format == GL_R11F_G11F_B10F;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal_format), w, h, 0, GL_RGBA,
                 is_float ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // No mip levels are made, so the filter must be one that needs none: the default minifying
    // filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (with_depth) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

bool TargetPair::bind(const Target& a, const Target& b) {
    if (fbo && first == a.generation && second == b.generation) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return true;
    }
    // A texture name can come back for a new texture once the old one is deleted: the generations, not
    // the names, say whether the attachments are still these targets'.
    release();
    first = a.generation;
    second = b.generation;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, a.color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, b.color, 0);
    const GLenum outputs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // A new framebuffer object writes only to attachment 0, so the second output would be dropped
    // without this. The setting is stored in the object, and the reuse path above need not repeat
    // it.
    glDrawBuffers(2, outputs);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void TargetPair::release() {
    // Only the framebuffer is deleted: the colour textures belong to the two Targets.
    if (fbo) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
    first = second = 0;
}

bool MsaaTarget::ensure(int w, int h, int s, GLenum internal_format) {
    if (fbo && w == width && h == height && s == samples && format == internal_format) return true;
    release();
    width = w;
    height = h;
    samples = s;
    format = internal_format;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, internal_format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void MsaaTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = samples = 0;
}

MeshBuffers::~MeshBuffers() {
    // GL names die with their context, and a later context may hand out the same numbers, so
    // deleting them then could free another object. A cache never given a token counts as expired
    // as well.
    if (context_alive.expired()) return;
    for (auto& s : surfaces) {
        glDeleteVertexArrays(1, &s.vao);
        if (s.instanced_vao) glDeleteVertexArrays(1, &s.instanced_vao);
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ibo);
    }
}

void set_mesh_attributes() {
    // Twelve floats a vertex, 48 bytes: position at byte 0, normal at 12, uv at 24, colour at 32.
    // MeshBuffers::upload must write them in this order.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

void MeshBuffers::upload(const Mesh& mesh) {
    const auto& src = mesh.surfaces();
    while (surfaces.size() < src.size()) {
        Surface s;
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        set_mesh_attributes();
        glBindVertexArray(0);
        surfaces.push_back(s);
    }
    std::vector<float> verts;
    for (size_t i = 0; i < src.size(); ++i) {
        const MeshSurface& m = src[i];
        Surface& s = surfaces[i];
        verts.clear();
        verts.reserve(m.positions.size() * 12);
        s.axis_normals = true;
        for (size_t v = 0; v < m.positions.size(); ++v) {
            const Vec3& p = m.positions[v];
            // Attribute arrays that are absent or too short are filled in per vertex: normal up,
            // uv at 0, white.
            Vec3 n = v < m.normals.size() ? m.normals[v] : Vec3(0, 1, 0);
            Vec2 uv = v < m.uvs.size() ? m.uvs[v] : Vec2(0);
            Color c = v < m.colors.size() ? m.colors[v] : Color(1, 1, 1, 1);
            Vec3 a = glm::abs(n);
            // A normal of (0, -1, 0) counts 1 and passes, (0.7, 0.7, 0) counts 2 and clears the
            // flag. One such vertex settles it for the whole surface.
            int off_axis = (a.x > 1e-5f) + (a.y > 1e-5f) + (a.z > 1e-5f);
            if (off_axis > 1) s.axis_normals = false;
            verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        GLsizeiptr vbytes = static_cast<GLsizeiptr>(verts.size() * sizeof(float));
        GLsizeiptr ibytes = static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t));
        // The vertex array remembers its index buffer, so binding it also selects s.ibo for the
        // uploads below. glBufferData keeps the buffer's name, so both vertex arrays of the
        // surface stay valid when the size changes.
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        // Same size: rewrite in place (ribbons change every frame but rarely grow).
        if (vbytes == s.vbo_bytes && vbytes > 0) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, verts.data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, vbytes, verts.empty() ? nullptr : verts.data(), GL_DYNAMIC_DRAW);
            s.vbo_bytes = vbytes;
        }
        if (ibytes == s.ibo_bytes && ibytes > 0) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, m.indices.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, m.indices.empty() ? nullptr : m.indices.data(),
                         GL_DYNAMIC_DRAW);
            s.ibo_bytes = ibytes;
        }
        s.count = static_cast<GLsizei>(m.indices.size());
        glBindVertexArray(0);
    }
    // Leftover surfaces of a mesh that shrank keep their GL objects for later growth; a zero count
    // makes draw_entry skip them. With 5 held and 3 in the mesh, indices 3 and 4 are emptied.
    for (size_t i = src.size(); i < surfaces.size(); ++i) surfaces[i].count = 0;
    version = mesh.version();
}

MeshBuffers& buffers_for(const Mesh& mesh, const std::shared_ptr<int>& context_alive) {
    auto& cache = mesh.gpu_cache();
    auto* bufs = dynamic_cast<MeshBuffers*>(cache.get());
    if (!bufs || bufs->context_alive.expired()) {
        auto fresh = std::make_unique<MeshBuffers>();
        fresh->context_alive = context_alive;
        // Taken before the move, which empties `fresh`. Assigning the cache destroys what it held.
        bufs = fresh.get();
        cache = std::move(fresh);
    }
    if (bufs->version != mesh.version()) bufs->upload(mesh);
    return *bufs;
}

}  // namespace eng::gl
