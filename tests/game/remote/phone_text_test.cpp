/*
 * Checks how text from a phone is tidied before use: names are trimmed, upper-cased and shortened,
 * and the kind of client is kept to a short single line. Lengths count code points, so a cut
 * leaves whole UTF-8 sequences, and malformed bytes are dropped while the valid letters around
 * them stay.
 */
#include "game/remote/phone_text.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"

namespace {

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct TextCase {
    const char* name;
    std::string in;
    std::string want;
};

class PhoneName : public ::testing::TestWithParam<TextCase> {};

TEST_P(PhoneName, IsTrimmedUpperCasedAndCutByCharacters) {
    EXPECT_EQ(pf::normalize_phone_name(GetParam().in), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneName,
    ::testing::Values(TextCase{"Blanks", " jan ", "JAN"}, TextCase{"Empty", "", ""},
                      TextCase{"LongAsciiCutAt12", "abcdefghijklmnop", "ABCDEFGHIJKL"},
                      TextCase{"AccentsUpperCased", "zoë één", "ZOË ÉÉN"},
                      TextCase{"ControlCharactersDropped", "ja\nn\t\x01", "JAN"},
                      // Twelve characters of two to four bytes each: the cut never splits a sequence.
                      TextCase{"MultiByteAndEmojiCutAt12", "ÿþ€😀😀😀😀😀😀😀😀😀😀", "ŸÞ€😀😀😀😀😀😀😀😀😀"},
                      TextCase{"BrokenSequenceDropped", std::string("a\xC3") + "b\xF0\x9F", "AB"},
                      TextCase{"OverlongSlashDropped",
                               "a\xC0\xAF"
                               "b",
                               "AB"},
                      TextCase{"CyrillicAndGreek", "жω", "ЖΩ"}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8Cut, CountsCodePointsNotBytes) {
    EXPECT_EQ(pf::utf8_cut("😀😀😀", 2), "😀😀");
    // The two-byte é lies beyond the cut, so forty one-byte letters remain.
    EXPECT_EQ(eng::utf8_length(pf::utf8_cut(std::string(100, 'x') + "é", 40)), 40u);
    EXPECT_EQ(pf::utf8_cut("ééé", 0), "");
}

TEST(PrintableKind, StaysOnOneLineAndShort) {
    // The line break is removed before the cut to 16 characters; cutting first would leave only
    // 15.
    EXPECT_EQ(pf::printable_kind("web\n[remote] controller 9 weg"), "web[remote] cont");
    EXPECT_EQ(pf::printable_kind("app"), "app");
    EXPECT_EQ(pf::printable_kind("a\xE2\x80\xA8"
                                 "b"),
              "ab");  // the line separator U+2028
}

}  // namespace
