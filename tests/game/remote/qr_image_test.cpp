/*
 * Checks how a QR grid becomes a picture: qr_layout picks the cell size and margins, and qr_image
 * paints by them. Modules get whole-pixel cells behind a white border, and what is left of the
 * area stays transparent.
 */
#include "game/remote/qr_image.h"

#include <gtest/gtest.h>

#include "tests/game/remote/qr_test_support.h"

namespace pf {
namespace {

const eng::Color WHITE = eng::Color::hex(0xffffff);
const eng::Color DARK = eng::Color::hex(0x0b1426);
const eng::Color NONE = eng::Color(0, 0, 0, 0);

// The border adds three modules on each side, so 21 modules need 27 cells. In 600 x 420 a cell is
// 420 / 27 = 15 px, the square 405, and the margins 97.5 and 7.5 are rounded down. An area of 26
// px gives cells of 0 and thus nothing; zero modules must give nothing too, although the border
// alone would fit.
TEST(QrImage, LayoutUsesWholePixelCellsCentredInTheArea) {
    struct Case {
        const char* name;
        int modules, width, height;
        QrLayout expected;
    };
    const Case cases[] = {
        {"25 modules in 420 x 420: 13 px, 403 square, 8.5 px margins", 25, 420, 420, {13, 403, 8, 8}},
        {"29 modules in 420 x 420", 29, 420, 420, {12, 420, 0, 0}},
        {"the smaller side decides", 21, 600, 420, {15, 405, 97, 7}},
        {"41 modules in 420 x 420", 41, 420, 420, {8, 376, 22, 22}},
        {"too small to draw", 21, 26, 26, {0, 0, 0, 0}},
        {"no modules", 0, 420, 420, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QrLayout got = qr_layout(c.modules, c.width, c.height);
        EXPECT_EQ(got.cell, c.expected.cell) << c.name;
        EXPECT_EQ(got.side, c.expected.side) << c.name;
        EXPECT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_EQ(got.top, c.expected.top) << c.name;
    }
}

TEST(QrImage, DarkModulesSitBehindAThreeModuleWhiteBorder) {
    const QrGrid grid = QrCode::encode("http://192.168.1.23:8080/");  // 25 modules
    ASSERT_EQ(grid.size(), 25u);
    const eng::Image image = qr_image(grid, 420, 420);
    ASSERT_EQ(image.width(), 420);
    ASSERT_EQ(image.height(), 420);
    EXPECT_EQ(image.get_pixel(7, 7), NONE);   // outside the white square
    EXPECT_EQ(image.get_pixel(8, 8), WHITE);  // its corner
    // The square runs from 8 to 8 + 403 - 1 = 410 on both axes.
    EXPECT_EQ(image.get_pixel(410, 410), WHITE);
    EXPECT_EQ(image.get_pixel(411, 411), NONE);
    // Every pixel of every cell matches its module.
    int mismatches = 0;
    // Counts mismatches over 105625 pixels, so a wrong picture gives one failure and not
    // thousands.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            for (int py = 0; py < 13; ++py)
                for (int px = 0; px < 13; ++px) {
                    // The + 3 skips the border, putting the first module at 8 + 39 = 47. Pixels
                    // are addressed x first, the grid row first.
                    const eng::Color c = image.get_pixel(8 + (x + 3) * 13 + px, 8 + (y + 3) * 13 + py);
                    mismatches += c != (grid[y][x] ? DARK : WHITE);
                }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(image.get_pixel(8 + 3 * 13 - 1, 8 + 3 * 13), WHITE);  // last border pixel before the finder
}

// An empty grid is what encode returns for text that is too long; the picture keeps its size and
// stays fully transparent.
TEST(QrImage, AnEmptyGridDrawsNothing) {
    const eng::Image image = qr_image({}, 64, 64);
    ASSERT_EQ(image.width(), 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(image.get_pixel(x, y), NONE);
}

}  // namespace
}  // namespace pf
