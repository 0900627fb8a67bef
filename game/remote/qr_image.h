// A QR module grid as the big screen draws it: a white square with a light border of three modules
// (narrower than the standard's four, the code stays readable on a screen) and dark modules of whole pixels,
// centred in the area given.
#pragma once

#include <cstdint>

#include "engine/image/image.h"
#include "game/remote/qr_code.h"

namespace pf {

constexpr int QR_QUIET_ZONE = 3;
constexpr uint32_t QR_DARK_COLOR = 0x0b1426;  // COLOR_NAVY_DARK
constexpr uint32_t QR_LIGHT_COLOR = 0xffffff;

// Where the code lands in an area: `cell` whole pixels a module, a white square of `side` pixels whose
// top-left corner is at (left, top). All zero when there is nothing to draw or the area is too small.
struct QrLayout {
    int cell = 0;
    int side = 0;
    int left = 0;
    int top = 0;
};

QrLayout qr_layout(int modules, int area_width, int area_height);

// An RGBA8 picture of the area: transparent outside the white square. An empty grid draws nothing.
eng::Image qr_image(const QrGrid& grid, int area_width, int area_height);

}  // namespace pf
