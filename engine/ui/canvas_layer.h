// A 2D layer drawn over the 3D view; layers draw in index order (equal indices in tree order). Controls
// below it are placed in the whole viewport and moved by the layer's own transform.
#pragma once

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/draw_list.h"

namespace eng::ui {

class CanvasLayer : public Node {
  public:
    CanvasLayer() : CanvasLayer("CanvasLayer") {}
    explicit CanvasLayer(std::string name, int layer_index = 1) : Node(std::move(name)), layer(layer_index) {}

    int layer = 1;  // controls outside any layer are on layer 0
    bool visible = true;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    float rotation = 0.0f;

    Xform2 xform() const { return xform_translate(offset) * xform_rotate(rotation) * xform_scale(scale); }
};

}  // namespace eng::ui
