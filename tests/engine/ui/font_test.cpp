/*
 * Checks font loading, measuring, wrapping, glyph drawing and atlas paging through widths, quad
 * counts and bounds rather than through pixels. One system font is loaded for the whole suite and
 * shared through a static pointer, and a test is skipped when that pointer is null. Tests about
 * other faces load their own, from temporary directories or from the game's font directory.
 * Drawing tests collect glyph quads in a DrawList and compare one list with another.
 */
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace eng::ui {
namespace {

class FontTest : public testing::Test {
  protected:
    // gtest runs this once before the first test of the suite, so the tests share one Font and
    // must not count on a fresh one.
    static void SetUpTestSuite() { font_ = Font::load_system(); }
    static void TearDownTestSuite() { font_.reset(); }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, which is why the tests use font_
        // without a null check.
        if (!font_) GTEST_SKIP() << "no system font installed";
    }
    static std::shared_ptr<Font> font_;
};
std::shared_ptr<Font> FontTest::font_;

TEST_F(FontTest, MissingGameFontFallsBackToTheSystemBoldSans) {
    // The directory must stay free of font files, because the test depends on load_default finding
    // nothing in it.
    auto dir = std::filesystem::temp_directory_path() / "pf_ui_no_fonts";
    std::filesystem::create_directories(dir);
    auto font = Font::load_default(dir.string());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->is_system_font());
    EXPECT_EQ(font->family_name(), "DejaVu Sans");
}

// The game's lettering has no arrows: without borrowing, "→ SPELEN →" showed blanks around the word.
TEST_F(FontTest, CharactersTheGameFontLacksAreBorrowedFromTheSystemSans) {
    auto game = Font::load_default(PF_TEST_FONTS_DIR);
    // When load_default has fallen back to the system font there is only one face, and borrowing
    // between faces cannot be tested.
    if (!game || game->is_system_font()) GTEST_SKIP() << "the game font is not fetched";
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"right arrow", "\u2192"}, Case{"up arrow", "\u2191"}, Case{"own letter", "A"}}) {
        SCOPED_TRACE(c.name);
        DrawList list;
        game->draw_string(list, Vec2(0.0f, 40.0f), c.text, 32, Color(1, 1, 1), 3, Color(0, 0, 0));
        // A fill and an outline quad, four corners each.
        EXPECT_EQ(list.vertices.size(), 8u);
        // The quad count would not notice a glyph that is drawn but takes hardly any room in the
        // line, so the advance is checked too.
        EXPECT_GT(game->string_width(c.text, 32), 8.0f);
    }
    // Kerning is only asked within one face, so a borrowed glyph next to an own one just adds up.
    EXPECT_FLOAT_EQ(game->string_width("A\u2192", 32),
                    game->string_width("A", 32) + game->string_width("\u2192", 32));
}

TEST_F(FontTest, AFileThatIsNoFontIsRefused) {
    auto dir = std::filesystem::temp_directory_path() / "pf_ui_bad_font";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Font::load reads it.
    std::ofstream(dir / "LilitaOne-Regular.ttf") << "not a font";
    EXPECT_EQ(Font::load((dir / "LilitaOne-Regular.ttf").string()), nullptr);
    auto font = Font::load_default(dir.string());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->is_system_font());
    EXPECT_EQ(Font::load((dir / "missing.ttf").string()), nullptr);
}

TEST_F(FontTest, WidthGrowsWithTextAndSize) {
    float w1 = font_->string_width("A", 20), w2 = font_->string_width("AA", 20),
          w3 = font_->string_width("A", 40);
    EXPECT_GT(w1, 0);
    // Two letters should be twice as wide as one, and so should double the size; the tolerances
    // leave room for rounding and kerning.
    EXPECT_NEAR(w2, 2 * w1, 1.0f);
    EXPECT_NEAR(w3, 2 * w1, 2.0f);
    EXPECT_GT(font_->line_height(20), 20 * 0.9f);
    EXPECT_NEAR(font_->string_size("A\nB", 20).y, 2 * font_->line_height(20), 0.01f);
}

TEST_F(FontTest, WrapBreaksAtSpacesAndCutsLongWords) {
    const int size = 16;
    const float word = font_->string_width("WORD", size);
    // A width of 2.2 words holds two words and a space but not three words, so the text splits
    // after the second one and the space at the break is dropped.
    auto lines = font_->wrap("WORD WORD WORD", size, word * 2.2f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "WORD WORD");
    EXPECT_EQ(lines[1], "WORD");
    // Sixteen letters without a space offer no place to break, so the word itself must be cut, and
    // each piece has to fit.
    for (const auto& l : font_->wrap("ABCDEFGHIJKLMNOP", size, word))
        EXPECT_LE(font_->string_width(l, size), word + 0.01f);
    // The empty line between the two newlines counts, giving "A", "" and "B"; an empty text still
    // gives one line.
    EXPECT_EQ(font_->wrap("A\n\nB", size, 1000).size(), 3u);
    EXPECT_EQ(font_->wrap("", size, 100).size(), 1u);
}

TEST_F(FontTest, InvalidBytesDrawAsReplacementGlyphs) {
    DrawList list;
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and B is one. The bad byte becomes one glyph, so three glyphs at 6 indices each make 18.
    font_->draw_string(list, Vec2(0, 20),
                       "A\xFF"
                       "B",
                       20, Color(1, 1, 1));
    EXPECT_EQ(list.indices.size(), 3u * 6);
    EXPECT_GT(font_->string_width("A\xFF"
                                  "B",
                                  20),
              font_->string_width("AB", 20));
}

TEST_F(FontTest, OutlineIsDrawnBehindAndIsLarger) {
    DrawList plain, outlined;
    font_->draw_string(plain, Vec2(0, 40), "O", 32, Color(1, 1, 1));
    font_->draw_string(outlined, Vec2(0, 40), "O", 32, Color(1, 1, 1), 4, Color(0, 0, 0));
    ASSERT_EQ(outlined.indices.size(), 2 * plain.indices.size());
    EXPECT_EQ(outlined.vertices.front().color, Color(0, 0, 0)) << "outline comes first, under the fill";
    // An outline of 4 on both sides adds about 8 to the width; asking for more than 6 leaves some
    // slack.
    EXPECT_GT(outlined.bounds().size.x, plain.bounds().size.x + 6);
}

TEST_F(FontTest, SlantedFontLeansGlyphsForward) {
    // The upright "I" is drawn from font_ after this call, so the test also shows that slanted()
    // leaves the shared font as it was.
    auto italic = font_->slanted(0.18f);
    DrawList upright, slanted;
    font_->draw_string(upright, Vec2(0, 60), "I", 48, Color(1, 1, 1));
    italic->draw_string(slanted, Vec2(0, 60), "I", 48, Color(1, 1, 1));
    // An upright "I" is a bar; slanted, its box widens by about 0.18 x its height.
    float h = upright.bounds().size.y;
    EXPECT_NEAR(slanted.bounds().size.x - upright.bounds().size.x, 0.18f * h, 3.0f);
}

TEST_F(FontTest, AtlasStartsANewPageWhenFull) {
    // Two glyphs of 30 take 60 of the 64 across and leave 4 for padding, so a page holds two by
    // two and the fifth glyph opens the page with index 1.
    FontAtlas atlas(64);
    std::vector<unsigned char> px(30 * 30, 255);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.insert(30, 30, px.data(), 30));
    EXPECT_EQ(atlas.page_count(), 1);  // two rows of two, with padding
    auto fifth = atlas.insert(30, 30, px.data(), 30);
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->page, 1);
    EXPECT_EQ(atlas.page_count(), 2);
    // A glyph 100 wide would not fit even on an empty page of 64, so insert returns an empty
    // result.
    EXPECT_FALSE(atlas.insert(100, 10, px.data(), 100));
}

}  // namespace
}  // namespace eng::ui
