// The OpenGL renderer: forward PBR shading into an HDR target with a directional shadow map, sky, decals,
// instanced particles and labels, then glow, depth of field, tone mapping and the 2D batches on top.
// Needs a current GL 3.3 core or GLES 3.0 context (GlWindow) for its whole life.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

struct GlRendererOptions {
    bool gles = false;
    int shadow_map_size = 2048;
    // When above 0, caps shadow_map_size on a software rasteriser (llvmpipe), where the CPU clears and fills
    // every texel each frame. The map is fitted to where shadows can fall in view, so around a table 1024
    // texels are still finer than the view's own pixels.
    int software_shadow_map_size = 1024;
};

class GlRenderer : public Renderer {
  public:
    // Null (with error) when the shaders cannot be built on this context.
    static std::unique_ptr<GlRenderer> create(const GlRendererOptions& options, std::string* error = nullptr);
    ~GlRenderer() override;

    TextureId create_texture(const TexturePixels& pixels, const TextureOptions& options = {}) override;
    void update_texture(TextureId id, int x, int y, const TexturePixels& pixels) override;
    void destroy_texture(TextureId id) override;
    FrameSize texture_size(TextureId id) const override;

    void begin_frame(FrameSize size) override;
    void render_world(RenderWorld& world) override;
    void draw_canvas(const std::vector<CanvasBatch>& batches) override;
    void end_frame() override;
    void prewarm(RenderWorld& world, RenderWorld* samples) override;
    int draw_calls_last_frame() const override;
    int programs_built() const override;
    // Wall time of the last prewarm, shaders compiled by the driver included (what a round's load waits for).
    double last_prewarm_ms() const;
    // Called now and then (at most every interval_ms) while a prewarm builds shaders: a software
    // rasteriser's first-ever load can take seconds, and a window that reads no events for that long is
    // taken for a hung one by the desktop.
    static constexpr double BUSY_INTERVAL_MS = 100.0;
    void set_busy_hook(std::function<void()> hook, double interval_ms = BUSY_INTERVAL_MS);

    void set_clear_color(const Color& c);
    // RGBA8 rows top to bottom of the window framebuffer (after end_frame, before swap).
    std::vector<uint8_t> read_pixels() const;
    // RGBA8 rows top to bottom of a texture made by an off-screen view or create_texture.
    std::vector<uint8_t> read_texture(TextureId id) const;

    struct Impl;

  private:
    GlRenderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
