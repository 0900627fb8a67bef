// What the rest of the engine asks of a renderer: textures, 3D views of a world, 2D batches on top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/canvas_batch.h"
#include "engine/render/texture_data.h"

namespace eng {

class RenderWorld;

struct FrameSize {
    int width = 0;
    int height = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // 0 when the pixels are invalid (never throws for bad input).
    virtual TextureId create_texture(const TexturePixels& pixels, const TextureOptions& options = {}) = 0;
    // Rewrites a sub-rectangle; ignored when it does not fit inside the texture or the format differs.
    virtual void update_texture(TextureId id, int x, int y, const TexturePixels& pixels) = 0;
    virtual void destroy_texture(TextureId id) = 0;
    virtual FrameSize texture_size(TextureId id) const = 0;

    // One frame into the window's framebuffer of the given size: off-screen views first, then the world
    // through its current camera, then canvas batches in the order given.
    virtual void begin_frame(FrameSize size) = 0;
    virtual void render_world(RenderWorld& world) = 0;
    virtual void draw_canvas(const std::vector<CanvasBatch>& batches) = 0;
    virtual void end_frame() = 0;
    // Builds ahead what drawing `world` can need as play goes on (shader variants), so no frame of play
    // waits for it; `samples`, when given, holds things that will join the world later, such as pickups.
    virtual void prewarm(RenderWorld& world, RenderWorld* samples) {
        (void)world;
        (void)samples;
    }

    // Counters for tests and benchmarks.
    virtual int draw_calls_last_frame() const = 0;
    // Shader programs built so far (a build in the middle of play stalls that frame).
    virtual int programs_built() const { return 0; }
};

}  // namespace eng
