// Small owners of GL objects used by the renderer: textures, render targets and uploaded meshes.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace eng::gl {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int channels = 4;
    bool owned = true;  // false for textures that belong to an off-screen view's target
    bool mipmaps = false;
};

// A framebuffer with one colour texture and an optional depth texture (sampled by depth of field).
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    uint64_t generation = 0;  // new for every set of GL objects, so a framebuffer borrowing them can tell

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { release(); }
    // Recreates only when size or format changed. False when the framebuffer is incomplete.
    bool ensure(int w, int h, GLenum internal_format, bool with_depth);
    void release();
};

// One framebuffer drawing into the colour textures of two Targets of one size at once (two outputs of
// one pass), kept until either of them is made again.
struct TargetPair {
    GLuint fbo = 0;
    uint64_t first = 0;
    uint64_t second = 0;

    TargetPair() = default;
    TargetPair(const TargetPair&) = delete;
    TargetPair& operator=(const TargetPair&) = delete;
    ~TargetPair() { release(); }
    // Binds the framebuffer, attaching a's texture to output 0 and b's to output 1. False when incomplete.
    bool bind(const Target& a, const Target& b);
    void release();
};

// A multisampled framebuffer resolved into a Target.
struct MsaaTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
    GLenum format = 0;

    MsaaTarget() = default;
    MsaaTarget(const MsaaTarget&) = delete;
    MsaaTarget& operator=(const MsaaTarget&) = delete;
    ~MsaaTarget() { release(); }
    bool ensure(int w, int h, int samples, GLenum internal_format);
    void release();
};

// Buffers of one mesh; freed with the mesh unless the renderer (and its context) went first.
struct MeshBuffers : GpuMeshCache {
    struct Surface {
        GLuint vao = 0;
        // The same arrays plus a particle buffer's per-instance ones, made on the first instanced draw.
        // Kept apart from `vao` so neither is respecified per draw: Mesa lays out a vertex array that
        // keeps changing another way, and its software rasteriser then compiles every vertex shader that
        // reads it once more in the middle of play.
        GLuint instanced_vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei count = 0;
        GLsizeiptr vbo_bytes = 0;
        GLsizeiptr ibo_bytes = 0;
        // Every normal lies along an axis (boxes): triplanar mapping then needs one projection, not three.
        bool axis_normals = false;
    };
    std::vector<Surface> surfaces;
    uint64_t version = ~0ull;
    std::weak_ptr<int> context_alive;
    ~MeshBuffers() override;
    void upload(const Mesh& mesh);
};

// Points attributes 0-3 (position, normal, uv, colour) of the bound vertex array at the bound buffer.
void set_mesh_attributes();

MeshBuffers& buffers_for(const Mesh& mesh, const std::shared_ptr<int>& context_alive);

}  // namespace eng::gl
