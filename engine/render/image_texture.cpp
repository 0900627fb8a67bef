/*
 * Hands an image's pixels to the renderer, either as a new texture or as a patch of an existing
 * one. Both paths return early on an empty image and convert only the RGBAF format.
 */
#include "engine/render/image_texture.h"

namespace eng {

namespace {

TexturePixels view_of(const Image& image) {
    return {image.width(), image.height(), image.channels(), image.data()};
}

}  // namespace

TextureId create_texture_from_image(Renderer& renderer, const Image& image, const TextureOptions& options) {
    if (image.empty()) return 0;
    if (image.format() == ImageFormat::RGBAF) {
        // Held in a named local so the converted pixels outlive the view passed to the renderer.
        Image bytes = image.converted(ImageFormat::RGBA8);
        return renderer.create_texture(view_of(bytes), options);
    }
    return renderer.create_texture(view_of(image), options);
}

void update_texture_from_image(Renderer& renderer, TextureId id, int x, int y, const Image& image) {
    if (image.empty()) return;
    if (image.format() == ImageFormat::RGBAF) {
        Image bytes = image.converted(ImageFormat::RGBA8);
        renderer.update_texture(id, x, y, view_of(bytes));
        return;
    }
    renderer.update_texture(id, x, y, view_of(image));
}

}  // namespace eng
