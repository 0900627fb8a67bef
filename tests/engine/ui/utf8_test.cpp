/*
 * Checks decoding, counting, encoding and cutting of UTF-8 text. A table pairs byte strings with
 * the code points they must give, and each row tests utf8_decode and utf8_length together, so the
 * two cannot disagree about bad input.
 */
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

namespace eng::ui {
namespace {

struct DecodeCase {
    const char* name;
    std::string input;
    std::u32string expected;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePointsAndReplacesEachBadByte) {
    EXPECT_EQ(utf8_decode(GetParam().input), GetParam().expected);
    EXPECT_EQ(utf8_length(GetParam().input), GetParam().expected.size());
}

// Each byte of a bad sequence gives its own U+FFFD: ED A0 80 would be the surrogate U+D800 and
// gives three, and F4 90 80 80 would be U+110000, past the last code point, and gives four.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(DecodeCase{"ascii", "AB", U"AB"}, DecodeCase{"two_byte", "\xC3\xA9", U"\u00E9"},
                    DecodeCase{"three_byte", "\xE2\x82\xAC", U"\u20AC"},
                    DecodeCase{"four_byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
                    DecodeCase{"lone_continuation",
                               "\x80"
                               "A",
                               U"\uFFFDA"},
                    DecodeCase{"truncated_at_end", "A\xE2\x82", U"A\uFFFD\uFFFD"},
                    DecodeCase{"overlong_slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"above_max", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"bad_lead", "\xFF", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodeRoundTripsAndPrefixCutsOnCharacters) {
    // Four characters of one, two, three and four bytes, ten bytes in all. A prefix of 2 therefore
    // keeps three bytes, and a prefix of 10 exceeds the four characters and returns the whole
    // text.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8_encode(utf8_decode(text)), text);
    EXPECT_EQ(utf8_prefix(text, 2), "a\xC3\xA9");
    EXPECT_EQ(utf8_prefix(text, 10), text);
    EXPECT_EQ(utf8_prefix(text, 0), "");
}

}  // namespace
}  // namespace eng::ui
