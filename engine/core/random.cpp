#include "engine/core/random.h"

#include <random>

namespace eng {

Random Random::from_entropy() {
    std::random_device rd;
    return Random((uint64_t(rd()) << 32) ^ rd());
}

void Random::set_seed(uint64_t seed) {
    // The reference PCG32 seeding on stream 54 (the one its published sample output uses), so the
    // sequence can be checked against that output.
    seed_ = seed;
    state_ = 0;
    inc_ = (54u << 1) | 1u;
    randi();
    state_ += seed;
    randi();
}

uint32_t Random::randi() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint64_t Random::randi64() {
    uint64_t hi = randi();
    return (hi << 32) | randi();
}

double Random::randf() {
    // 53 random bits: every result is exactly representable and below 1.
    return double(randi64() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::randf_range(double from, double to) {
    return from + (to - from) * randf();
}

uint32_t Random::below(uint32_t bound) {
    if (bound == 0) return 0;
    // Rejection of the short last bucket keeps every value equally likely.
    uint32_t threshold = uint32_t(-bound) % bound;
    while (true) {
        uint32_t r = randi();
        if (r >= threshold) return r % bound;
    }
}

int64_t Random::randi_range(int64_t from, int64_t to) {
    if (from > to) std::swap(from, to);
    uint64_t span = uint64_t(to) - uint64_t(from);  // wraps correctly for the full int64 range
    uint64_t r;
    if (span == UINT64_MAX) {
        r = randi64();
    } else if (span < UINT32_MAX) {
        r = below(uint32_t(span + 1));
    } else {
        uint64_t bound = span + 1;
        uint64_t threshold = (0 - bound) % bound;
        do {
            r = randi64();
        } while (r < threshold);
        r %= bound;
    }
    return int64_t(uint64_t(from) + r);
}

}  // namespace eng
