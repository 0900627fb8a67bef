// Where to draw a node this frame: inside a smoothed body, the body's drawn motion carries it.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Node3D;

// The node's global transform, with the nearest enclosing body's (or its own) placement replaced by
// that body's smoothed placement between physics steps.
Transform drawn_global_transform(const Node3D& node);

}  // namespace eng
