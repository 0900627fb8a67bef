/*
 * Fits a module grid into an area with the largest whole-pixel cell, paints it on a light square
 * and copies that square to the middle of the picture. qr_image takes all its measurements from
 * qr_layout, and a cell of zero means nothing is painted.
 */
#include "game/remote/qr_image.h"

#include <algorithm>

namespace pf {

QrLayout qr_layout(int modules, int area_width, int area_height) {
    if (modules <= 0 || area_width <= 0 || area_height <= 0) return {};
    const int span = modules + 2 * QR_QUIET_ZONE;
    QrLayout layout;
    // The shorter side decides. For 29 modules in 400 x 300 the span is 35, so the cell is 300 /
    // 35 = 8, the side 280, left 60 and top 10.
    layout.cell = std::min(area_width, area_height) / span;
    if (layout.cell == 0) return {};
    layout.side = layout.cell * span;
    // An odd leftover puts the half pixel on the right and bottom, keeping every cell on whole pixels.
    layout.left = (area_width - layout.side) / 2;
    layout.top = (area_height - layout.side) / 2;
    return layout;
}

eng::Image qr_image(const QrGrid& grid, int area_width, int area_height) {
    eng::Image image(area_width, area_height);
    const QrLayout layout = qr_layout(static_cast<int>(grid.size()), area_width, area_height);
    if (layout.cell == 0) return image;
    eng::Image square(layout.side, layout.side);
    square.fill(eng::Color::hex(QR_LIGHT_COLOR));
    const eng::Color dark = eng::Color::hex(QR_DARK_COLOR);
    for (std::size_t y = 0; y < grid.size(); ++y) {
        // The grid counts as square with its row count as the size: longer rows are cut off there,
        // and missing modules in shorter rows stay light.
        for (std::size_t x = 0; x < grid[y].size() && x < grid.size(); ++x) {
            if (!grid[y][x]) continue;
            const int px = (static_cast<int>(x) + QR_QUIET_ZONE) * layout.cell;
            const int py = (static_cast<int>(y) + QR_QUIET_ZONE) * layout.cell;
            for (int dy = 0; dy < layout.cell; ++dy)
                for (int dx = 0; dx < layout.cell; ++dx) square.set_pixel(px + dx, py + dy, dark);
        }
    }
    image.blit(square, layout.left, layout.top);
    return image;
}

}  // namespace pf
