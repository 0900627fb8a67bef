// Wires a tree's interface into the frame: controls take events at the pipeline's Controls stage (after
// overlays, screens and the game), navigation follows the input map's ui_* actions when it has them, and
// the main loop's canvas callback gets the interface's batches sized to the frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/canvas_batch.h"
#include "engine/render/renderer.h"

namespace eng {
class SceneTree;
}

namespace eng::ui {

class UiRoot;

// The tree's UiRoot, hooked into its InputServer once (later calls just return it).
UiRoot& install_ui(SceneTree& tree);

// For MainLoop::canvas: the frame's size becomes the viewport, then layout, drawing and upload.
std::function<std::vector<CanvasBatch>(FrameSize)> ui_canvas(UiRoot& ui, Renderer& renderer);

}  // namespace eng::ui
