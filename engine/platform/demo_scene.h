// A small lit toy world shown by the run command before the game has screens, and drawn by the screenshot
// tool and the render benchmark: a 22 x 13 table top on a checker floor, four coloured boxes, sun and sky.
#pragma once

#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"

namespace eng {

struct DemoOptions {
    bool shadows = true;
    bool glow = true;
    bool particles = true;
};

// Adds the demo under the tree's root (textures are made on the renderer) and hooks up particle drawing.
void build_demo_scene(SceneTree& tree, Renderer& renderer, const DemoOptions& options = {});

}  // namespace eng
