#include "game/remote/qr_code.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace pf {
namespace {

// Level M only. All blocks of one version have the same size.
struct VersionSpec {
    int total_codewords;
    int ec_per_block;
    int blocks;
    int data_codewords() const { return total_codewords - ec_per_block * blocks; }
};

constexpr std::array<VersionSpec, QrCode::MAX_VERSION + 1> SPEC = {{
    {0, 0, 0},  // no version 0
    {26, 10, 1},
    {44, 16, 1},
    {70, 26, 1},
    {100, 18, 2},
    {134, 24, 2},
    {172, 16, 4},
}};

// Row and column coordinates of the alignment pattern centres; 0 ends the list.
constexpr std::array<std::array<int, 2>, QrCode::MAX_VERSION + 1> ALIGN = {{
    {0, 0},
    {0, 0},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
}};

constexpr int MODE_BYTE = 0b0100;
constexpr int EC_LEVEL_M_BITS = 0b00;
constexpr int FORMAT_GENERATOR = 1335;  // x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
constexpr int FORMAT_XOR = 21522;
constexpr uint8_t PAD_A = 236;
constexpr uint8_t PAD_B = 17;

int side_of(int version) {
    return 17 + 4 * version;
}

// GF(256) with the primitive polynomial 285 (x^8 + x^4 + x^3 + x^2 + 1). The exponent table holds the
// powers twice so a product needs no modulo.
struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};

    Field() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<uint8_t>(x);
            log[x] = i;
            x <<= 1;
            if (x & 0x100) x ^= 285;
        }
        for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    }
    uint8_t mul(uint8_t a, uint8_t b) const { return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]]; }
};

const Field& field() {
    static const Field f;
    return f;
}

// Coefficients of (x - a^0)(x - a^1)...(x - a^(n-1)), highest power first, the leading 1 left out.
std::vector<uint8_t> generator(int degree) {
    const Field& f = field();
    std::vector<uint8_t> g(degree, 0);
    g[degree - 1] = 1;  // starts as the constant polynomial 1
    uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (int j = 0; j < degree; ++j) {
            g[j] = f.mul(g[j], root);
            if (j + 1 < degree) g[j] ^= g[j + 1];
        }
        root = f.mul(root, 2);
    }
    return g;
}

// The remainder of data * x^n divided by the generator of degree n.
std::vector<uint8_t> ec_codewords(const std::vector<uint8_t>& data, const std::vector<uint8_t>& gen) {
    const Field& f = field();
    std::vector<uint8_t> rem(gen.size(), 0);
    for (uint8_t b : data) {
        const uint8_t factor = b ^ rem.front();
        std::rotate(rem.begin(), rem.begin() + 1, rem.end());
        rem.back() = 0;
        for (std::size_t i = 0; i < rem.size(); ++i) rem[i] ^= f.mul(gen[i], factor);
    }
    return rem;
}

struct BitWriter {
    std::vector<uint8_t> bytes;
    int bit_count = 0;

    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (bit_count % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (bit_count % 8));
            ++bit_count;
        }
    }
};

std::vector<uint8_t> data_codewords(std::string_view text, const VersionSpec& spec) {
    const int capacity_bits = spec.data_codewords() * 8;
    BitWriter w;
    w.put(MODE_BYTE, 4);
    w.put(static_cast<uint32_t>(text.size()), 8);
    for (char c : text) w.put(static_cast<uint8_t>(c), 8);
    w.put(0, std::min(4, capacity_bits - w.bit_count));
    if (w.bit_count % 8 != 0) w.put(0, 8 - w.bit_count % 8);
    for (bool a = true; static_cast<int>(w.bytes.size()) < spec.data_codewords(); a = !a) {
        w.bytes.push_back(a ? PAD_A : PAD_B);
    }
    return w.bytes;
}

// Data codewords interleaved across the blocks, then the error correction codewords the same way.
std::vector<uint8_t> final_codewords(const std::vector<uint8_t>& data, const VersionSpec& spec) {
    const int block_len = spec.data_codewords() / spec.blocks;
    const std::vector<uint8_t> gen = generator(spec.ec_per_block);
    std::vector<std::vector<uint8_t>> blocks, ecs;
    for (int b = 0; b < spec.blocks; ++b) {
        blocks.emplace_back(data.begin() + b * block_len, data.begin() + (b + 1) * block_len);
        ecs.push_back(ec_codewords(blocks.back(), gen));
    }
    std::vector<uint8_t> out;
    out.reserve(spec.total_codewords);
    for (int i = 0; i < block_len; ++i)
        for (const auto& block : blocks) out.push_back(block[i]);
    for (int i = 0; i < spec.ec_per_block; ++i)
        for (const auto& ec : ecs) out.push_back(ec[i]);
    return out;
}

bool mask_holds(int mask, int row, int col) {
    const int i = row, j = col;
    switch (mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default:
            return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The 15 format bits for level M and the mask: 5 data bits, 10 BCH bits, XORed with the fixed pattern.
int format_bits(int mask) {
    const int data = (EC_LEVEL_M_BITS << 3) | mask;
    int rem = data << 10;
    for (int i = 14; i >= 10; --i)
        if ((rem >> i) & 1) rem ^= FORMAT_GENERATOR << (i - 10);
    return ((data << 10) | rem) ^ FORMAT_XOR;
}

// One symbol under construction: the modules and which of them belong to function patterns.
class Matrix {
  public:
    explicit Matrix(int version)
        : size_(side_of(version)), dark_(size_, std::vector<bool>(size_)), fixed_(dark_) {
        draw_timing();
        draw_finder(3, 3);
        draw_finder(3, size_ - 4);
        draw_finder(size_ - 4, 3);
        draw_alignments(version);
        draw_format(0);  // reserves both format areas; rewritten once the mask is known
        set_fixed(size_ - 8, 8, true);
    }

    void place(const std::vector<uint8_t>& codewords) {
        const std::size_t bit_total = codewords.size() * 8;
        std::size_t bit = 0;
        for (int right = size_ - 1; right >= 1; right -= 2) {
            if (right == 6) right = 5;  // the vertical timing pattern takes column 6 whole
            const bool upward = ((right + 1) & 2) == 0;
            for (int step = 0; step < size_; ++step) {
                const int row = upward ? size_ - 1 - step : step;
                for (int col = right; col >= right - 1; --col) {
                    if (fixed_[row][col]) continue;
                    bool value = false;  // modules after the last codeword stay light
                    if (bit < bit_total) {
                        value = (codewords[bit / 8] >> (7 - bit % 8)) & 1;
                        ++bit;
                    }
                    dark_[row][col] = value;
                }
            }
        }
    }

    void apply_mask(int mask) {
        for (int row = 0; row < size_; ++row)
            for (int col = 0; col < size_; ++col)
                if (!fixed_[row][col] && mask_holds(mask, row, col)) dark_[row][col] = !dark_[row][col];
    }

    void draw_format(int mask) {
        const int bits = format_bits(mask);
        auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        // Around the top-left finder: down column 8, then left along row 8, skipping the timing pattern.
        for (int i = 0; i <= 5; ++i) set_fixed(i, 8, bit(i));
        set_fixed(7, 8, bit(6));
        set_fixed(8, 8, bit(7));
        set_fixed(8, 7, bit(8));
        for (int i = 9; i < 15; ++i) set_fixed(8, 14 - i, bit(i));
        // The second copy: row 8 under the top-right finder, column 8 beside the bottom-left one.
        for (int i = 0; i < 8; ++i) set_fixed(8, size_ - 1 - i, bit(i));
        for (int i = 8; i < 15; ++i) set_fixed(size_ - 15 + i, 8, bit(i));
    }

    const QrGrid& grid() const { return dark_; }

  private:
    void set_fixed(int row, int col, bool dark) {
        dark_[row][col] = dark;
        fixed_[row][col] = true;
    }

    void draw_timing() {
        for (int i = 0; i < size_; ++i) {
            set_fixed(6, i, i % 2 == 0);
            set_fixed(i, 6, i % 2 == 0);
        }
    }

    // The 7 x 7 finder with its one-module light separator, clipped at the symbol's edges.
    void draw_finder(int centre_row, int centre_col) {
        for (int dr = -4; dr <= 4; ++dr) {
            for (int dc = -4; dc <= 4; ++dc) {
                const int row = centre_row + dr, col = centre_col + dc;
                if (row < 0 || row >= size_ || col < 0 || col >= size_) continue;
                const int ring = std::max(std::abs(dr), std::abs(dc));
                set_fixed(row, col, ring != 2 && ring != 4);
            }
        }
    }

    void draw_alignments(int version) {
        const auto& coords = ALIGN[version];
        if (coords[0] == 0) return;
        const int last = static_cast<int>(coords.size()) - 1;
        for (int a = 0; a <= last; ++a) {
            for (int b = 0; b <= last; ++b) {
                // Centres that fall inside a finder pattern are left out.
                const bool in_finder = (a == 0 && b == 0) || (a == 0 && b == last) || (a == last && b == 0);
                if (in_finder) continue;
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc)
                        set_fixed(coords[a] + dr, coords[b] + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
            }
        }
    }

    int size_;
    QrGrid dark_;
    QrGrid fixed_;
};

// What every mask candidate shares: the version (0 when the text does not fit) and the codewords.
struct Unmasked {
    int version = 0;
    std::vector<uint8_t> codewords;
};

Unmasked prepare(std::string_view text) {
    Unmasked u;
    u.version = QrCode::version_for(text.size());
    if (u.version == 0) return u;
    const VersionSpec& spec = SPEC[u.version];
    u.codewords = final_codewords(data_codewords(text, spec), spec);
    return u;
}

QrGrid masked_symbol(const Unmasked& u, int mask) {
    Matrix m(u.version);
    m.place(u.codewords);
    m.apply_mask(mask);
    m.draw_format(mask);
    return m.grid();
}

int grid_width(const QrGrid& grid) {
    if (grid.empty()) return 0;
    std::size_t w = grid.front().size();
    for (const auto& row : grid) w = std::min(w, row.size());
    return static_cast<int>(w);
}

// Adds length - 2 for every run of five or more equal modules in one line read through `at`.
template <typename At>
int run_score(int length, At at) {
    int score = 0, run = 0;
    for (int i = 0; i < length; ++i) {
        run = (i > 0 && at(i) == at(i - 1)) ? run + 1 : 1;
        const bool run_ends = i + 1 == length || at(i + 1) != at(i);
        if (run_ends && run >= 5) score += run - 2;
    }
    return score;
}

}  // namespace

int QrCode::version_for(std::size_t byte_count) {
    for (int v = 1; v <= MAX_VERSION; ++v)
        if (static_cast<std::size_t>(SPEC[v].data_codewords()) >= byte_count + 2) return v;
    return 0;
}

QrGrid QrCode::encode(std::string_view text) {
    const Unmasked u = prepare(text);
    if (u.version == 0) return {};
    std::array<QrGrid, MASK_COUNT> candidates;
    std::array<int, MASK_COUNT> penalties{};
    for (int mask = 0; mask < MASK_COUNT; ++mask) {
        candidates[mask] = masked_symbol(u, mask);
        penalties[mask] = penalty(candidates[mask]);
    }
    return std::move(candidates[best_mask(penalties)]);
}

QrGrid QrCode::encode_with_mask(std::string_view text, int mask) {
    if (mask < 0 || mask >= MASK_COUNT) return {};
    const Unmasked u = prepare(text);
    if (u.version == 0) return {};
    return masked_symbol(u, mask);
}

int QrCode::penalty(const QrGrid& grid) {
    return penalty_runs(grid) + penalty_blocks(grid) + penalty_balance(grid);
}

int QrCode::penalty_runs(const QrGrid& grid) {
    const int h = static_cast<int>(grid.size()), w = grid_width(grid);
    int score = 0;
    for (int row = 0; row < h; ++row) score += run_score(w, [&](int col) { return grid[row][col]; });
    for (int col = 0; col < w; ++col) score += run_score(h, [&](int row) { return grid[row][col]; });
    return score;
}

int QrCode::penalty_blocks(const QrGrid& grid) {
    const int h = static_cast<int>(grid.size()), w = grid_width(grid);
    int score = 0;
    for (int row = 0; row + 1 < h; ++row) {
        for (int col = 0; col + 1 < w; ++col) {
            const bool c = grid[row][col];
            if (grid[row][col + 1] == c && grid[row + 1][col] == c && grid[row + 1][col + 1] == c) score += 3;
        }
    }
    return score;
}

int QrCode::penalty_balance(const QrGrid& grid) {
    const int h = static_cast<int>(grid.size()), w = grid_width(grid);
    const long total = static_cast<long>(h) * w;
    if (total == 0) return 0;
    long dark = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) dark += grid[row][col];
    const long percent = 100 * dark / total;
    return static_cast<int>(10 * (std::labs(percent - 50) / 5));
}

int QrCode::best_mask(const std::array<int, MASK_COUNT>& penalties) {
    // min_element keeps the first of equal minima, which is the lower mask number.
    return static_cast<int>(std::min_element(penalties.begin(), penalties.end()) - penalties.begin());
}

}  // namespace pf
