// Pages of glyph coverage (one channel) packed in shelves; a full page starts a new one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/rect2.h"
#include "engine/ui/ui_texture.h"

namespace eng::ui {

struct AtlasSlot {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class FontAtlas {
  public:
    explicit FontAtlas(int page_size = 1024) : page_size_(page_size) {}

    // Copies a coverage bitmap (rows of `pitch` bytes) in; nullopt when it can never fit a page.
    std::optional<AtlasSlot> insert(int width, int height, const unsigned char* rows, int pitch);
    int page_count() const { return static_cast<int>(pages_.size()); }
    const std::shared_ptr<UiTexture>& page(int i) const { return pages_[i].texture; }
    int page_size() const { return page_size_; }

  private:
    struct Page {
        std::shared_ptr<UiTexture> texture;
        int shelf_y = 0, shelf_h = 0, cursor_x = 0;
    };
    void add_page();

    int page_size_;
    std::vector<Page> pages_;
};

}  // namespace eng::ui
