/*
 * Builds both kinds of interface picture, a zeroed CPU buffer or a bare renderer id.
 */
#include "engine/ui/ui_texture.h"

#include <algorithm>

namespace eng::ui {

UiTexture::UiTexture(int width, int height, int channels)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), channels_(channels == 1 ? 1 : 4) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * channels_, 0);
}

// With its pixel buffer left empty, needs_upload() stays false.
UiTexture UiTexture::external(TextureId id, int width, int height) {
    UiTexture t;
    t.width_ = width;
    t.height_ = height;
    t.id_ = id;
    return t;
}

}  // namespace eng::ui
