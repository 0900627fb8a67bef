/*
 * Exercises the seeded generator from three sides: a seed fixes the whole sequence, ranged draws
 * stay inside their bounds, and shuffle and pick rearrange or choose without losing elements.
 * Every generator here starts from a fixed seed, so the statistical checks give the same result on
 * each run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

TEST(Random, SameSeedSameSequenceOnEveryMachine) {
    eng::Random a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) sa.push_back(a.randi()), sb.push_back(b.randi()), sc.push_back(c.randi());
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Pinned to PCG32's published sample (seed 42, stream 54): replays depend on the exact numbers.
    eng::Random p(42);
    EXPECT_EQ(p.randi(), 0xa15c02b7u);
    EXPECT_EQ(p.randi(), 0x7b47f409u);
    EXPECT_EQ(p.randi(), 0xba1d3330u);
    // a has already made 16 draws, so a match with sa[0] shows that set_seed restarts the sequence
    // instead of carrying on from the present state.
    a.set_seed(42);
    EXPECT_EQ(a.randi(), sa[0]);
    EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, RangesStayInsideTheirBounds) {
    eng::Random r(7);
    struct Case {
        // {6, 1} gives the ends in reverse, which is why lo and hi come from min and max below.
        // INT64_MIN to INT64_MAX holds 2^64 values, so a count taken as hi - lo + 1 in 64 bits
        // would wrap to 0.
        int64_t from, to;
    } cases[] = {{0, 0},
                 {1, 6},
                 {6, 1},
                 {-5, 5},
                 {INT64_MIN, INT64_MAX},
                 {-3, 5000000000LL},
                 {INT64_MAX - 1, INT64_MAX}};
    for (const auto& c : cases) {
        int64_t lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
        for (int i = 0; i < 200; ++i) {
            int64_t v = r.randi_range(c.from, c.to);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    std::set<int64_t> seen;
    for (int i = 0; i < 400; ++i) seen.insert(r.randi_range(1, 6));
    EXPECT_EQ(seen.size(), 6u) << "both ends are reachable";
    for (int i = 0; i < 1000; ++i) {
        double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        double g = r.randf_range(-2.0, 3.0);
        ASSERT_GE(g, -2.0);
        ASSERT_LT(g, 3.0);
    }
    EXPECT_EQ(r.below(0), 0u);
}

TEST(Random, ShuffleAndPickAreDeterministicPermutations) {
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    auto a = v, b = v;
    eng::Random r1(99), r2(99);
    r1.shuffle(a);
    r2.shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, v);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, v);
    std::vector<std::string> one{"only"};
    EXPECT_EQ(r1.pick(one), "only");
    std::vector<int> empty;
    r1.shuffle(empty);
}

}  // namespace
