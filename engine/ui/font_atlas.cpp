/*
 * Packs glyph bitmaps left to right on shelves, each as high as its tallest glyph. Only the last
 * page is filled; earlier ones are never revisited.
 */
#include "engine/ui/font_atlas.h"

#include <cstring>

namespace eng::ui {

namespace {
constexpr int PAD = 1;  // keeps bilinear filtering from bleeding neighbours in
}

void FontAtlas::add_page() {
    pages_.push_back({std::make_shared<UiTexture>(page_size_, page_size_, 1), 0, 0, 0});
}

std::optional<AtlasSlot> FontAtlas::insert(int width, int height, const unsigned char* rows, int pitch) {
    if (width <= 0 || height <= 0 || width + 2 * PAD > page_size_ || height + 2 * PAD > page_size_) return {};
    if (pages_.empty()) add_page();
    Page* p = &pages_.back();
    const int w = width + PAD, h = height + PAD;
    // A 10 pixel wide glyph at cursor 0 gets x = 1 and moves the cursor to 11, so the next starts
    // at 12, leaving column 11 blank.
    if (p->cursor_x + w + PAD > page_size_) {  // next shelf
        p->shelf_y += p->shelf_h;
        p->shelf_h = 0;
        p->cursor_x = 0;
    }
    if (p->shelf_y + h + PAD > page_size_) {
        add_page();
        p = &pages_.back();
    }
    AtlasSlot slot{static_cast<int>(pages_.size()) - 1, p->cursor_x + PAD, p->shelf_y + PAD, width, height};
    auto& px = p->texture->edit_pixels();
    for (int row = 0; row < height; ++row) {
        // rows points at the top row, so a negative pitch works too.
        const unsigned char* src = rows + static_cast<long>(row) * pitch;
        std::memcpy(&px[static_cast<size_t>(slot.y + row) * page_size_ + slot.x], src, width);
    }
    p->cursor_x += w;
    p->shelf_h = std::max(p->shelf_h, h);
    return slot;
}

}  // namespace eng::ui
