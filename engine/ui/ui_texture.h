// A picture the interface can draw: either pixels kept on the CPU (font atlas pages, generated images),
// uploaded to the renderer when first drawn and again after they change, or a texture the renderer already
// owns (an off-screen 3D view). Shared by every control that shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/canvas_batch.h"
#include "engine/render/texture_data.h"

namespace eng::ui {

class UiTexture {
  public:
    // CPU pixels, 4 channels (RGBA8) or 1 (coverage), all zero.
    UiTexture(int width, int height, int channels);
    // A texture the renderer made; the interface never frees it.
    static UiTexture external(TextureId id, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    bool has_pixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& edit_pixels() {
        ++version_;
        return pixels_;
    }
    uint64_t version() const { return version_; }
    TexturePixels view() const { return {width_, height_, channels_, pixels_.data()}; }

    // The renderer's id once uploaded (or the external id); 0 before.
    TextureId id() const { return id_; }
    void set_uploaded(TextureId id, uint64_t version) {
        id_ = id;
        uploaded_version_ = version;
    }
    bool needs_upload() const { return has_pixels() && (id_ == 0 || uploaded_version_ != version_); }
    void set_external_id(TextureId id) { id_ = id; }

  private:
    UiTexture() = default;
    int width_ = 0, height_ = 0, channels_ = 4;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t uploaded_version_ = 0;
    TextureId id_ = 0;
};

}  // namespace eng::ui
