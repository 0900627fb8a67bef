/*
 * Checks the QR encoder from the outside in: version and size first, then fixed modules, whole
 * symbols against reference grids, the choice of mask, and the penalty rules one by one. encode
 * tries each mask, scores the candidates with penalty and lets best_mask choose; encode_with_mask
 * skips that choice, so the tests can compare both routes. Reading the format bits back shows
 * which mask a finished symbol claims to use. Text that fits no supported version gives an empty
 * grid, not an error.
 */
#include "game/remote/qr_code.h"

#include <gtest/gtest.h>

#include "tests/game/remote/qr_reference_symbols.h"
#include "tests/game/remote/qr_test_support.h"

namespace pf {
namespace {

using qr_test::grid_of;
using qr_test::grid_with_dark_count;
using qr_test::text_of_length;

// Each pair sits on a capacity edge: version 1 ends at 14 bytes, 2 at 26, 3 at 42, 4 at 62, 5 at
// 84 and 6 at 106. From 107 bytes on the version is 0 and the grid is empty.
TEST(QrCode, SmallestVersionThatHoldsTheBytes) {
    struct Case {
        std::size_t bytes;
        int version;
    };
    const Case cases[] = {{0, 1},  {14, 1}, {15, 2}, {26, 2}, {27, 3},  {42, 3},  {43, 4},
                          {62, 4}, {63, 5}, {84, 5}, {85, 6}, {106, 6}, {107, 0}, {300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(QrCode::version_for(c.bytes), c.version);
        const QrGrid grid = QrCode::encode(text_of_length(c.bytes));
        // A symbol has 17 + 4 * version modules a side, 21 for version 1 and 41 for version 6.
        // Version 0 needs its own case, as the formula would give 17.
        const std::size_t side = c.version == 0 ? 0 : 17 + 4 * c.version;
        ASSERT_EQ(grid.size(), side);
        for (const auto& row : grid) EXPECT_EQ(row.size(), side);
    }
}

TEST(QrCode, TextIsMeasuredInUtf8Bytes) {
    // Seven letters, fourteen bytes: still version 1; eight of them need version 2.
    EXPECT_EQ(QrCode::encode("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9").size(), 21u);
    EXPECT_EQ(QrCode::encode("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9").size(), 25u);
}

// The addresses are 21, 25 and 28 bytes long. The first two fit version 2 (25 modules) and the
// last needs version 3 (29).
TEST(QrCode, PageAddressesGiveVersionTwoOrThree) {
    for (const char* url :
         {"http://10.0.0.2:8080/", "http://192.168.1.23:8080/", "http://192.168.178.123:8080/"}) {
        SCOPED_TRACE(url);
        const std::size_t side = QrCode::encode(url).size();
        EXPECT_TRUE(side == 25 || side == 29) << side;
    }
}

// Row 0, column 0 is already part of the symbol; the light border around it is added by the
// drawing code. The lengths give versions 1, 4 and 6, so the positions counted from n are tried at
// 21, 33 and 41 modules.
TEST(QrCode, GridStartsWithTheFinderRingAndHasNoQuietZone) {
    for (std::size_t bytes : {0u, 50u, 106u}) {
        const QrGrid g = QrCode::encode(text_of_length(bytes));
        const int n = static_cast<int>(g.size());
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(g[0][i] && g[i][0]) << i;                  // top-left outer ring
            EXPECT_TRUE(g[0][n - 1 - i] && g[n - 1 - i][0]) << i;  // the other two finders
        }
        EXPECT_FALSE(g[1][1]);     // the light ring inside
        EXPECT_TRUE(g[3][3]);      // the dark centre
        EXPECT_FALSE(g[7][7]);     // separator
        EXPECT_TRUE(g[n - 8][8]);  // the dark module
    }
}

// The mask is forced to the reference's own, so a different choice of mask cannot make two
// otherwise equal symbols differ.
TEST(QrCode, MatchesAnIndependentEncoderModuleForModuleAtItsMask) {
    // Codewords, padding, interleaving, error correction, placement and format all show here.
    for (const auto& ref : qr_test::reference_symbols()) {
        SCOPED_TRACE(ref.name);
        const QrGrid expected = grid_of(ref.rows);
        const auto format = qr_test::read_format(expected);
        ASSERT_TRUE(format.has_value());
        // Checks the reference itself first: a grid listed under the wrong mask stops here and is
        // not mistaken for an encoder error.
        ASSERT_EQ(format->mask, ref.mask);
        EXPECT_EQ(QrCode::encode_with_mask(ref.text, ref.mask), expected);
    }
}

// read_format gives a value only if both copies of the format bits agree and form a valid code
// word, so this covers their placement and their check bits too.
TEST(QrCode, FormatBitsGiveLevelMAndEveryForcedMask) {
    for (std::size_t bytes : {0u, 20u, 106u}) {
        for (int mask = 0; mask < QrCode::MASK_COUNT; ++mask) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, mask " << mask);
            const auto format = qr_test::read_format(QrCode::encode_with_mask(text_of_length(bytes), mask));
            ASSERT_TRUE(format.has_value());
            EXPECT_EQ(format->ec_level_bits, 0b00);
            EXPECT_EQ(format->mask, mask);
        }
    }
}

// Masks run from 0 to 7. The last case has a valid mask and fails on length alone, one byte past
// version 6.
TEST(QrCode, ForcedMaskOutOfRangeOrTextTooLongGivesNothing) {
    EXPECT_TRUE(QrCode::encode_with_mask("abc", -1).empty());
    EXPECT_TRUE(QrCode::encode_with_mask("abc", 8).empty());
    EXPECT_TRUE(QrCode::encode_with_mask(text_of_length(107), 0).empty());
}

// Works out the choice again from the separate steps and expects encode to agree, both in its
// modules and in the mask its format bits name.
TEST(QrCode, EncodeKeepsTheCandidateWithTheLowestPenaltyAndSaysSoInItsFormat) {
    for (std::size_t bytes : {0u, 14u, 27u, 63u, 106u}) {
        SCOPED_TRACE(bytes);
        const std::string text = text_of_length(bytes);
        std::array<int, QrCode::MASK_COUNT> penalties{};
        for (int m = 0; m < QrCode::MASK_COUNT; ++m)
            penalties[m] = QrCode::penalty(QrCode::encode_with_mask(text, m));
        int expected = 0;
        // Strictly lower, so the earlier mask stays on a tie, the rule best_mask follows.
        for (int m = 1; m < QrCode::MASK_COUNT; ++m)
            if (penalties[m] < penalties[expected]) expected = m;
        const QrGrid chosen = QrCode::encode(text);
        EXPECT_EQ(chosen, QrCode::encode_with_mask(text, expected));
        const auto format = qr_test::read_format(chosen);
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->mask, expected);
    }
}

TEST(QrCode, EqualPenaltiesChooseTheLowerMask) {
    EXPECT_EQ(QrCode::best_mask({9, 9, 9, 9, 9, 9, 9, 9}), 0);
    // The lowest score 4 stands at 1, 3 and 5, and the first of them wins.
    EXPECT_EQ(QrCode::best_mask({9, 4, 7, 4, 9, 4, 9, 9}), 1);
    EXPECT_EQ(QrCode::best_mask({9, 9, 9, 9, 9, 9, 3, 3}), 6);

    // A real page address where masks 2 and 6 share the lowest penalty.
    const std::string url = "http://192.168.1.1:8080/";
    std::array<int, QrCode::MASK_COUNT> penalties{};
    for (int m = 0; m < QrCode::MASK_COUNT; ++m)
        penalties[m] = QrCode::penalty(QrCode::encode_with_mask(url, m));
    const int lowest = *std::min_element(penalties.begin(), penalties.end());
    // Makes sure the tie is still there. If a change to the scoring removed it, the last check
    // could pass without testing a tie.
    ASSERT_EQ(penalties[2], lowest);
    ASSERT_EQ(penalties[6], lowest);
    EXPECT_EQ(qr_test::read_format(QrCode::encode(url))->mask, 2);
}

// A run of five modules of one colour scores 3 and each further module 1 more. In the mixed case
// rows 0, 2 and 4 and columns 0, 2 and 4 are all light, six runs of five, so 18. Single-row grids
// test rows alone, because their columns are one module long.
TEST(QrCodePenalty, Runs) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int score;
    };
    const Case cases[] = {
        {"run of 4 adds nothing", {"####"}, 0},
        {"run of 5 adds 3", {"#####"}, 3},
        {"run of 6 adds 4", {"######"}, 4},
        {"light runs count too", {"#.....#"}, 3},
        {"two runs in one row", {"#####......"}, 3 + 4},
        {"a run in a column", {"#", "#", "#", "#", "#"}, 3},
        {"rows and columns both", {".....", ".#.#.", ".....", ".#.#.", "....."}, 3 * 3 + 3 * 3},
        {"alternating never runs", {"#.#.#.#.#."}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QrCode::penalty_runs(grid_of(c.rows)), c.score) << c.name;
}

// Each 2 x 2 square of one colour scores 3, and squares may share modules: a 2 x 3 area holds two
// (6) and a 3 x 3 area four (12).
TEST(QrCodePenalty, Blocks) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int score;
    };
    const Case cases[] = {
        {"one dark 2x2 adds 3", {"##", "##"}, 3},
        {"one light 2x2 adds 3", {"..", ".."}, 3},
        {"mixed square adds nothing", {"#.", "##"}, 0},
        {"overlapping squares each count", {"###", "###"}, 6},
        {"3x3 of one colour holds four", {"...", "...", "..."}, 12},
        {"checkerboard holds none", {"#.#.", ".#.#", "#.#.", ".#.#"}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QrCode::penalty_blocks(grid_of(c.rows)), c.score) << c.name;
}

// Each full 5 percentage points away from 50 score 10. 91 of 200 is 45.5 %, rounded down to 45 and
// so 5 away: 10. Without the rounding it would be 4.5 away and score 0. 79 of 200 becomes 39,
// which is 11 away or two full steps: 20.
TEST(QrCodePenalty, BalanceUsesTheWholePercentRoundedDown) {
    struct Case {
        const char* name;
        int dark_of_200;
        int score;
    };
    const Case cases[] = {
        {"45.5 % scores 10 (the share is rounded down first)", 91, 10},
        {"46 % scores 0", 92, 0},
        {"half scores 0", 100, 0},
        {"54.5 % scores 0", 109, 0},
        {"55 % scores 10", 110, 10},
        {"39.5 % scores 20", 79, 20},
        {"all dark scores 100", 200, 100},
        {"all light scores 100", 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QrCode::penalty_balance(grid_with_dark_count(10, 20, c.dark_of_200)), c.score) << c.name;
}

TEST(QrCodePenalty, TotalIsTheSumAndFinderLikePatternsAddNothing) {
    // 2 x 5 dark: two row runs of 5 (6), four squares (12), all dark (100).
    EXPECT_EQ(QrCode::penalty(grid_of({"#####", "#####"})), 118);
    // 1:1:3:1:1 with light on both sides, the standard's finder-like pattern: only its balance counts here.
    // Two light runs of 5 (6), 5 of 17 dark = 29 % (40).
    EXPECT_EQ(QrCode::penalty(grid_of({".....#.###.#....."})), 6 + 40);
    // An empty grid has no modules to take a share of, so it needs a score without dividing by
    // their count.
    EXPECT_EQ(QrCode::penalty({}), 0);
}

}  // namespace
}  // namespace pf
