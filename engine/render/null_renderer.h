// A renderer that draws nothing: for tests and servers without GL. Keeps texture bookkeeping and counts
// what would have been drawn, so callers can be checked without a context.
#pragma once

#include <unordered_map>

#include "engine/render/renderer.h"

namespace eng {

class NullRenderer : public Renderer {
  public:
    TextureId create_texture(const TexturePixels& pixels, const TextureOptions& options = {}) override;
    void update_texture(TextureId id, int x, int y, const TexturePixels& pixels) override;
    void destroy_texture(TextureId id) override;
    FrameSize texture_size(TextureId id) const override;
    void begin_frame(FrameSize size) override;
    void render_world(RenderWorld& world) override;
    void draw_canvas(const std::vector<CanvasBatch>& batches) override;
    void end_frame() override;
    int draw_calls_last_frame() const override { return last_draws_; }

    int texture_count() const { return static_cast<int>(textures_.size()); }
    int updates_applied() const { return updates_; }

  private:
    std::unordered_map<TextureId, FrameSize> textures_;
    TextureId next_ = 1;
    int draws_ = 0;
    int last_draws_ = 0;
    int updates_ = 0;
};

}  // namespace eng
