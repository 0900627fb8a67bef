// The renderer as the match sees it: optional (headless matches have none), set by whoever draws the tree,
// plus the textures the match makes once and shares (the cars' blob shadow).
#pragma once

#include "engine/render/renderer.h"

namespace eng {
class SceneTree;
}

namespace pf {

struct MatchRender {
    eng::Renderer* renderer = nullptr;
    eng::TextureId blob_shadow = 0;
    eng::TextureId wood = 0;

    static MatchRender& of(eng::SceneTree& tree);
    // 0 without a renderer; made on first use.
    eng::TextureId blob_shadow_texture();
    // Warm wood grain for plain table tops, tiling.
    eng::TextureId wood_texture();
};

}  // namespace pf
