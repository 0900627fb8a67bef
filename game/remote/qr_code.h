// Turns a short text (the controller page's address) into the module grid of a QR Code symbol, model 2,
// so a phone's camera can open the page from the big screen. Only what that needs: versions 1 to 6, byte
// mode, error correction level M, no ECI header. The mask is chosen by our own penalty score (below),
// which is simpler than the standard's evaluation; every mask gives a valid symbol, the score only picks one.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace pf {

// Rows from top to bottom, each from left to right, true for a dark module. No quiet zone.
using QrGrid = std::vector<std::vector<bool>>;

class QrCode {
  public:
    static constexpr int MAX_VERSION = 6;
    static constexpr int MASK_COUNT = 8;

    // The symbol of the text's UTF-8 bytes at the smallest version that holds them: 17 + 4 * version
    // rows of as many modules. Empty when even version 6 is too small (more than 106 bytes).
    static QrGrid encode(std::string_view text);
    // The same symbol drawn with `mask` (0-7) instead of the chosen one, for checking every mask decodes.
    // Empty when the text does not fit or the mask is out of range.
    static QrGrid encode_with_mask(std::string_view text, int mask);

    // The smallest version 1..6 whose data codewords hold `byte_count` bytes with the mode and count
    // header; 0 when none does.
    static int version_for(std::size_t byte_count);

    // The mask penalty of a grid (rows of equal length): the sum of the three scores below.
    static int penalty(const QrGrid& grid);
    // Every run of five or more modules of one colour in a row or a column adds its length - 2.
    static int penalty_runs(const QrGrid& grid);
    // Every 2 x 2 square of one colour adds 3; overlapping squares each count.
    static int penalty_blocks(const QrGrid& grid);
    // With P the dark share as a whole percentage rounded down: 10 per whole step of 5 between P and 50.
    static int penalty_balance(const QrGrid& grid);
    // The mask with the lowest penalty; on equal penalties the lower mask number.
    static int best_mask(const std::array<int, MASK_COUNT>& penalties);
};

}  // namespace pf
