// Shared by the QR tests: texts of a chosen byte length, grids drawn as text, and reading the format
// information back out of a symbol the way a scanner does.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/remote/qr_code.h"

namespace pf::qr_test {

// A page-address-like text of exactly `bytes` bytes.
inline std::string text_of_length(std::size_t bytes) {
    const std::string base = "http://192.168.178.23:8080/?";
    const std::string fill = "abcdefghijklmnopqrstuvwxyz0123456789-._~";
    std::string text = base.substr(0, std::min(bytes, base.size()));
    for (std::size_t i = 0; text.size() < bytes; ++i) text += fill[i % fill.size()];
    return text;
}

// '#' dark, anything else light; one string per row.
inline QrGrid grid_of(const std::vector<std::string>& rows) {
    QrGrid grid;
    for (const std::string& row : rows) {
        std::vector<bool> line;
        for (char c : row) line.push_back(c == '#');
        grid.push_back(line);
    }
    return grid;
}

// An n x n grid of `dark` dark modules taken in reading order.
inline QrGrid grid_with_dark_count(int rows, int cols, int dark) {
    QrGrid grid(rows, std::vector<bool>(cols, false));
    for (int i = 0; i < dark; ++i) grid[i / cols][i % cols] = true;
    return grid;
}

struct Format {
    int ec_level_bits;  // 00 is level M
    int mask;
};

// Reads one copy of the 15 format bits; bit i sits where the standard puts it, row and column given.
inline int read_format_copy(const QrGrid& g, const std::array<std::array<int, 2>, 15>& where) {
    int bits = 0;
    for (int i = 0; i < 15; ++i)
        if (g[where[i][0]][where[i][1]]) bits |= 1 << i;
    return bits;
}

// Both copies, unmasked and checked against the BCH code; nothing when they disagree or are not a
// valid code word.
inline std::optional<Format> read_format(const QrGrid& g) {
    const int n = static_cast<int>(g.size());
    std::array<std::array<int, 2>, 15> near_top_left{}, split{};
    for (int i = 0; i <= 5; ++i) near_top_left[i] = {i, 8};
    near_top_left[6] = {7, 8};
    near_top_left[7] = {8, 8};
    near_top_left[8] = {8, 7};
    for (int i = 9; i < 15; ++i) near_top_left[i] = {8, 14 - i};
    for (int i = 0; i < 8; ++i) split[i] = {8, n - 1 - i};
    for (int i = 8; i < 15; ++i) split[i] = {n - 15 + i, 8};
    const int a = read_format_copy(g, near_top_left);
    const int b = read_format_copy(g, split);
    if (a != b) return std::nullopt;
    const int word = a ^ 21522;
    int rem = word;
    for (int i = 14; i >= 10; --i)
        if ((rem >> i) & 1) rem ^= 1335 << (i - 10);
    if (rem != 0) return std::nullopt;
    return Format{word >> 13, (word >> 10) & 7};
}

}  // namespace pf::qr_test
