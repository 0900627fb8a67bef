/*
 * Draws lists of 2D triangles over whatever the window already holds. State shared by the whole
 * list is set once, then each usable batch is transformed on the CPU, uploaded over the previous
 * one's data and drawn at once, so list order decides what ends up on top.
 */
#include <algorithm>

#include "engine/render/gl/gl_renderer_impl.h"

// 2D batches straight into the window, blended in the order given.
namespace eng {

void GlRenderer::Impl::draw_canvas(const std::vector<CanvasBatch>& batches) {
    if (batches.empty() || frame.width <= 0 || frame.height <= 0) return;
    // Comes before the state below, because a pending clear turns depth writes back on.
    flush_window_clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of ONE, so coverage adds up: 0.5 drawn over an opaque 1.0
    // stays 1.0, where SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    canvas.use();
    canvas.set("u_screen", Vec2(frame.width, frame.height));
    canvas.set("u_flip", 0);
    canvas.set("u_tex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(canvas_vao);
    auto& verts = canvas_verts;  // kept between frames: no allocation per batch
    for (const CanvasBatch& b : batches) {
        if (b.vertices.empty() || b.indices.size() < 3) continue;
        // Indices past the vertices would read outside the buffer: skip such a batch whole.
        uint32_t n = static_cast<uint32_t>(b.vertices.size());
        if (std::any_of(b.indices.begin(), b.indices.end(), [n](uint32_t i) { return i >= n; })) continue;
        verts = b.vertices;
        if (b.transform != Mat3(1.0f))
            for (auto& v : verts) v.pos = Vec2(b.transform * Vec3(v.pos, 1.0f));
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            const auto& s = *b.scissor;
            // GL counts scissor rows from the bottom: in a 600-high window, y 10 with height 50
            // starts at 540. A negative size would be a GL error, hence the clamp to 0.
            glScissor(s.x, frame.height - s.y - s.height, std::max(s.width, 0), std::max(s.height, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, gl_texture(b.texture));
        glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(CanvasVertex)),
                     verts.data(), GL_STREAM_DRAW);
        // No bind is needed for the indices: canvas_vao has remembered canvas_ibo since init().
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                     b.indices.data(), GL_STREAM_DRAW);
        // Rounds down to whole triangles: 8 indices draw 6.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size() / 3 * 3), GL_UNSIGNED_INT,
                       nullptr);
        ++draws;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace eng
