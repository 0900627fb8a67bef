/*
 * Checks what a texture rectangle draws in each stretch mode, and how a progress bar handles
 * values outside its range. The texture tests lay out one control, fetch its updated draw list and
 * compare the single quad's bounds and texture coordinates with a table. The progress bar test
 * only sets values and reads back the ratio, so it needs no layout.
 */
#include <cmath>
#include <limits>

#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

struct StretchCase {
    const char* name;
    TextureRect::StretchMode mode;
    Rect2 expected_rect;
    // In texture units, where 0..1 is the whole picture; larger values repeat it and a smaller
    // span crops it.
    Rect2 expected_uv;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.name;
}

class TextureStretch : public UiFixture, public testing::WithParamInterface<StretchCase> {};

TEST_P(TextureStretch, PlacesThePictureInItsRect) {
    auto* rect = root->add<TextureRect>();
    rect->texture = std::make_shared<UiTexture>(20, 10, 4);
    rect->ignore_texture_size = true;
    rect->stretch_mode = GetParam().mode;
    rect->offset = {0, 0, 100, 100};
    layout();
    const DrawList& list = rect->updated_draw_list();
    // Stops here if the picture is not one quad, since the code below reads vertices 0 and 2 as
    // opposite corners.
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.bounds(), GetParam().expected_rect);
    const Vec2 uv0 = list.vertices[0].uv, uv2 = list.vertices[2].uv;
    EXPECT_NEAR(uv0.x, GetParam().expected_uv.position.x, 1e-4f);
    EXPECT_NEAR(uv2.x, GetParam().expected_uv.end().x, 1e-4f);
    EXPECT_NEAR(uv2.y, GetParam().expected_uv.end().y, 1e-4f);
}

// A 20 x 10 picture goes into a 100 x 100 rectangle. Tiling repeats it 100 / 20 = 5 times across
// and 100 / 10 = 10 times down. Fitting scales by the smaller factor, 5, for 100 x 50 with 25 px
// left above. Covering scales by the larger, 10, for 200 x 100, so only the middle half of the
// width shows: u from 0.25 to 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureStretch,
    testing::Values(
        StretchCase{"scale", TextureRect::StretchMode::Scale, Rect2(0, 0, 100, 100), Rect2(0, 0, 1, 1)},
        StretchCase{"tile", TextureRect::StretchMode::Tile, Rect2(0, 0, 100, 100), Rect2(0, 0, 5, 10)},
        StretchCase{"keep_centered", TextureRect::StretchMode::KeepCentered, Rect2(40, 45, 20, 10),
                    Rect2(0, 0, 1, 1)},
        StretchCase{"keep_aspect_centered", TextureRect::StretchMode::KeepAspectCentered,
                    Rect2(0, 25, 100, 50), Rect2(0, 0, 1, 1)},
        StretchCase{"keep_aspect_covered", TextureRect::StretchMode::KeepAspectCovered, Rect2(0, 0, 100, 100),
                    Rect2(0.25f, 0, 0.5f, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ProgressBarClampsAndRefusesNonNumbers) {
    auto* bar = root->add<ProgressBar>();
    bar->set_value(150);
    EXPECT_EQ(bar->ratio(), 1.0);
    bar->set_value(-5);
    EXPECT_EQ(bar->ratio(), 0.0);
    bar->set_value(25);
    // NaN fails every comparison, so clamping alone would let it through; the setter has to reject
    // it and keep the 25.
    bar->set_value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar->value(), 25);
    // Written straight to the field, past any setter, so ratio() itself must cope with the empty
    // range when it is read.
    bar->max_value = bar->min_value;  // empty range: no division by zero
    EXPECT_EQ(bar->ratio(), 0.0);
}

}  // namespace
}  // namespace eng::ui
