// Turning an eng::Image (PNG/JPEG, noise, gradients) into a renderer texture.
#pragma once

#include "engine/image/image.h"
#include "engine/render/renderer.h"

namespace eng {

// RGBA8 and R8 upload as they are; float images are clamped to 8 bits first. 0 for an empty image.
TextureId create_texture_from_image(Renderer& renderer, const Image& image,
                                    const TextureOptions& options = {});
// Rewrites a sub-rectangle of a texture from an image of the same channel count.
void update_texture_from_image(Renderer& renderer, TextureId id, int x, int y, const Image& image);

}  // namespace eng
