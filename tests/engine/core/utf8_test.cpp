/*
 * Checks the conversion between UTF-8 bytes and code points, and the cutting and upper-casing
 * built on characters. A table drives decoding and length together; broken input is never an error
 * but becomes U+FFFD.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>
#include <locale.h>

namespace eng {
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
    // The length counts replacements as well, so it has to agree with the decoder on broken input
    // too.
    EXPECT_EQ(utf8_length(GetParam().input), GetParam().expected.size());
}

// Each bad byte is replaced separately: ED A0 80 would be the surrogate U+D800 and gives three
// marks, F4 90 80 80 would be U+110000, one past the maximum, and gives four. The literal "\x80"
// is split from "A" because a hex escape takes in every hex digit that follows.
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
    // One character each of one, two, three and four bytes. The prefix counts characters, so 2
    // keeps three bytes, and 10 exceeds the four there are.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8_encode(utf8_decode(text)), text);
    EXPECT_EQ(utf8_prefix(text, 2), "a\xC3\xA9");
    EXPECT_EQ(utf8_prefix(text, 10), text);
    EXPECT_EQ(utf8_prefix(text, 0), "");
}

// The rule labels and player names share: every script with a case table, and ÿ to Ÿ outside Latin-1.
TEST(Utf8, UpperCaseCoversEveryScriptAndKeepsBrokenBytesReplaced) {
    EXPECT_EQ(utf8_upper("abc xyz 09"), "ABC XYZ 09");
    EXPECT_EQ(utf8_upper("caf\xC3\xA9 \xC3\xBF"), "CAF\xC3\x89 \xC5\xB8");
    // newlocale returns null where C.UTF-8 is not installed, and the Greek and Cyrillic check is
    // then skipped. The handle is only a probe and is freed at once.
    if (locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {  // the full table is there
        freelocale(l);
        EXPECT_EQ(utf8_upper("\xCE\xB1\xD0\xB1"), "\xCE\x91\xD0\x91");  // Greek alpha, Cyrillic be
    }
    // U+00F7 lies among the Latin-1 small letters, where capitals sit 0x20 lower; a plain
    // subtraction would turn it into the multiplication sign U+00D7.
    EXPECT_EQ(utf8_upper("\xC3\xB7"), "\xC3\xB7");  // the division sign has no capital
    EXPECT_EQ(utf8_upper("a\xFF"), "A\xEF\xBF\xBD");
    EXPECT_EQ(upper_case(U'\u00E0'), U'\u00C0');
}

}  // namespace
}  // namespace eng
