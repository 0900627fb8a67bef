// Whether anything draws a tree. A headless benchmark marks its tree as never drawn; work that only feeds
// the picture (particle motion, wheel spin) may then be left out. Nothing that steers the game, or that
// a LAN peer receives, may depend on it.
#pragma once

#include "engine/scene/scene_tree.h"

namespace eng {

struct NeverDrawn {};

inline void mark_never_drawn(SceneTree& tree) { tree.ext<NeverDrawn>(); }
inline bool is_drawn(SceneTree* tree) { return !tree || !tree->find_ext<NeverDrawn>(); }

}  // namespace eng
