// Text in the world facing the camera, with an outline; can be drawn through walls (no depth test).
#pragma once

#include "engine/render/render_node.h"

namespace eng {

class Label3D : public RenderNode3D<LabelItem> {
  public:
    explicit Label3D(std::string name = "Label3D", std::string text = {}) : RenderNode3D(std::move(name)) {
        item().text = std::move(text);
    }
    const std::string& text() const { return item().text; }
    void set_text(std::string t) { item().text = std::move(t); }
    void set_font_size(int px) { item().font_size = px; }
    void set_pixel_size(float metres) { item().pixel_size = metres; }
    void set_modulate(const Color& c) { item().modulate = c; }
    void set_outline(int size, const Color& c) {
        item().outline_size = size;
        item().outline_color = c;
    }
    void set_no_depth_test(bool on) { item().no_depth_test = on; }
    void set_render_priority(int p) { item().render_priority = p; }
    void set_billboard(bool on) { item().billboard = on; }
};

}  // namespace eng
