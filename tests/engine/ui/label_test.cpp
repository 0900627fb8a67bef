/*
 * Checks how a label wraps, translates, measures, clips and aligns its text. Expected sizes are
 * measured with the interface's default font instead of being written down, so they hold for
 * whichever font is installed. Most checks need layout() first, since the label's rect decides
 * where lines break and glyphs land.
 */
#include "engine/ui/label.h"

#include "engine/core/utf8.h"
#include "engine/ui/font.h"
#include "ui_fixture.h"

namespace eng::ui {
namespace {

using testing_support::UiFixture;

class LabelText : public UiFixture {
  protected:
    void SetUp() override {
        // The base SetUp binds the tree and sets the viewport, so it runs before the interface is
        // asked for its font.
        UiFixture::SetUp();
        if (!ui.default_font()) GTEST_SKIP() << "no system font installed";
    }
};

TEST_F(LabelText, AutowrapBreaksByWordAtItsWidth) {
    auto* label = root->add<Label>("EEN TWEE DRIE VIER");
    label->font_size = 20;
    label->autowrap = true;
    // One unit more than "EEN TWEE" lets two words fit on a line but not a third. The rect starts
    // with no height, so the height checked below can only come from the text.
    const float w = ui.default_font()->string_width("EEN TWEE", 20);
    label->offset = {0, 0, w + 1, 0};
    layout();
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"EEN TWEE", "DRIE VIER"}));
    layout();  // the height follows the wrapped lines
    EXPECT_NEAR(label->size().y, 2 * ui.default_font()->line_height(20), 0.01f);
}

TEST_F(LabelText, ShowsTheTranslationAtDrawTimeAndUppercases) {
    auto* label = root->add<Label>("TERUG");
    layout();
    EXPECT_EQ(label->displayed_text(), "TERUG");
    // Translation comes before uppercasing: "TERUG" becomes "back" and then "BACK". The other way
    // round the result would stay in lower case.
    ui.translate = [](const std::string& t) { return t == "TERUG" ? std::string("back") : t; };
    label->uppercase = true;
    EXPECT_EQ(label->displayed_text(), "BACK");
    // The last letter, U+00FF, has its capital at U+0178, outside the Latin-1 block, so
    // subtracting 0x20 as for the accented e would give the wrong letter.
    EXPECT_EQ(utf8_upper("caf\xC3\xA9 \xC3\xBF"), "CAF\xC3\x89 \xC5\xB8");
}

TEST_F(LabelText, MinimumSizeFitsTheTextUnlessWrappedOrClipped) {
    auto* label = root->add<Label>("LANGE TEKST");
    label->font_size = 24;
    const Vec2 text = ui.default_font()->string_size("LANGE TEKST", 24);
    EXPECT_NEAR(label->combined_minimum_size().x, text.x, 0.01f);
    label->clip_text = true;
    // A clipped label asks for no width, so a narrow rect can cut the text instead of being pushed
    // wider by it.
    EXPECT_EQ(label->combined_minimum_size().x, 0.0f);
}

TEST_F(LabelText, ClippedTextStaysInsideItsRect) {
    auto* label = root->add<Label>("WWWWWWWWWWWWWWWW");
    label->font_size = 24;
    label->clip_text = true;
    label->offset = {0, 0, 60, 40};
    layout();
    Rect2 b = label->updated_draw_list().bounds();
    EXPECT_LE(b.end().x, 60.01f);
    EXPECT_GE(b.position.x, -0.01f);
}

TEST_F(LabelText, AlignmentAndShadowPlaceTheGlyphs) {
    auto* label = root->add<Label>("A");
    label->font_size = 20;
    label->offset = {0, 0, 200, 100};
    label->horizontal_alignment = HAlign::Right;
    label->vertical_alignment = VAlign::Bottom;
    layout();
    Rect2 right = label->updated_draw_list().bounds();
    EXPECT_GT(right.position.x, 150);
    EXPECT_GT(right.position.y, 50);
    label->shadow_color = Color(0, 0, 0, 0.35f);
    label->shadow_offset = {0, 4};
    label->queue_redraw();
    // The earlier bounds were copied into a Rect2, so they still describe the text without its
    // shadow; the shadow then moves the bottom edge by its offset of 4.
    const DrawList& with_shadow = label->updated_draw_list();
    EXPECT_EQ(with_shadow.vertices.front().color, Color(0, 0, 0, 0.35f)) << "shadow first, under the text";
    EXPECT_NEAR(with_shadow.bounds().end().y - right.end().y, 4, 0.01f);
}

}  // namespace
}  // namespace eng::ui
