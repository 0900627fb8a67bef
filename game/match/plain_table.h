// The plain table used when no table builder exists: a warm wooden 22 x 13 top with its top face at
// height 0 and a rim, standing on a floor far below, lit by a low sun with shadows.
#pragma once

#include <memory>

#include "engine/render/canvas_batch.h"
#include "engine/scene/node3d.h"

namespace pf {

inline constexpr float TABLE_LENGTH = 22.0f;
inline constexpr float TABLE_DEPTH = 13.0f;

// `wood` (0 = none) is a tiling grain texture for the top.
std::unique_ptr<eng::Node3D> build_plain_table(eng::TextureId wood = 0);

}  // namespace pf
