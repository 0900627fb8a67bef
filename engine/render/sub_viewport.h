// An off-screen 3D view: nodes below it draw into its own world, seen through its own camera, into a texture
// (transparent background and MSAA by choice) that 2D layers can show.
#pragma once

#include "engine/render/render_world.h"
#include "engine/scene/node.h"

namespace eng {

class SubViewport : public Node {
  public:
    explicit SubViewport(std::string name = "SubViewport");
    ~SubViewport() override;

    RenderWorld& own_world() { return world_; }
    ViewportItem& view() { return item_; }
    void set_size(int width, int height) {
        item_.width = width;
        item_.height = height;
    }
    void set_update_mode(ViewportUpdate mode) {
        item_.update = mode;
        item_.rendered = false;
    }
    // Draw a Once view again on the next frame.
    void request_update() { item_.rendered = false; }
    // 0 until the renderer has drawn the view for the first time.
    TextureId texture() const { return item_.texture; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;

  private:
    RenderWorld world_;
    ViewportItem item_;
    RenderWorld* parent_world_ = nullptr;
};

}  // namespace eng
