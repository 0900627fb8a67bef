// The browser build writes and reads the numbers of every settings and progress file through the C
// library: it must give the standard library's answers, or a file written in one build reads back
// differently in the other.
#include "engine/core/real_chars.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The expected text: to_chars without a format or precision writes the shortest digits that read
// back as the same value.
template <class T>
std::string std_text(T v) {
    char b[64];
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
template <class T>
std::string c_text(T v) {
    char b[64];
    const auto r = eng::c_library::real_to_chars(b, b + sizeof b, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(b, r.ptr);
}

// Several values sit where the choice between fixed and scientific form turns. 100000.0 takes six
// characters in fixed form and five as 1e+05, so the shorter one wins; 0.001 takes five either way
// and stays fixed. 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is stored as
// 9007199254740992.
const double DOUBLES[] = {1e15,        1e16,     1234.5678, 0.30000000000000004,
                          1e-5,        4.35,     100.0,     0.001,
                          1e22,        1e23,     0.0,       -0.0,
                          0.1,         0.5,      1.0 / 3,   100000.0,
                          123456789.0, 1e21,     1e-7,      5e-324,
                          DBL_MAX,     -DBL_MIN, 2.5e15,    9007199254740993.0,
                          -42.125,     INFINITY, -INFINITY};
// Floats need their own shortest digits: 4.35f widened to double first would print a long tail
// instead of 4.35.
const float FLOATS[] = {4.35f, 1e-5f,    65536.0f,    1e10f,   0.3f,    123456792.0f, 100.0f, 0.001f, 0.1f,
                        0.2f,  1.0f / 3, 16777216.0f, FLT_MAX, FLT_MIN, 1e-45f,       -3.75f, 0.0f};

TEST(RealChars, WritesTheStandardLibrarysShortestText) {
    for (double d : DOUBLES) EXPECT_EQ(c_text(d), std_text(d)) << d;
    for (float f : FLOATS) EXPECT_EQ(c_text(f), std_text(f)) << f;
    EXPECT_EQ(c_text(std::nan("")), "nan");
}

TEST(RealChars, ATooSmallBufferIsRefused) {
    // 0.125 needs five characters and only three fit.
    char b[3];
    EXPECT_EQ(eng::c_library::real_to_chars(b, b + sizeof b, 0.125).ec, std::errc::value_too_large);
}

struct ReadCase {
    const char* name;
    std::string text;
};

TEST(RealChars, ReadsAsTheStandardLibraryDoes) {
    const ReadCase cases[] = {
        {"plain", "0.5"},
        {"exponent", "-1.25e-3"},
        {"leading_plus", "+1"},
        {"leading_blank", " 1"},
        {"hexadecimal", "0x10"},
        {"overflow", "1e999"},
        {"infinity", "inf"},
        {"not_a_number", "nan"},
        {"trailing_text", "1.5x"},
        {"empty", ""},
        {"lone_point", "."},
        {"lone_minus", "-"},
        {"longest_float", "3.4028235e+38"},
    };
    for (const ReadCase& c : cases) {
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        // No case reads as -7, so a reader that reports success without storing its number differs
        // from want.
        double want = -7, got = -7;
        const auto w = std::from_chars(first, last, want);
        const auto g = eng::c_library::real_from_chars(first, last, got);
        EXPECT_EQ(g.ec, w.ec) << c.name;
        // The end position matters as much as the value: 1.5x succeeds and stops at offset 3, and
        // 0x10 reads only the 0 and stops at offset 1.
        EXPECT_EQ(g.ptr - first, w.ptr - first) << c.name;
        // NaN is unequal even to itself, so that case is judged by error code and end position
        // alone.
        if (w.ec == std::errc() && !std::isnan(want)) {
            EXPECT_EQ(got, want) << c.name;
        }
        float wantf = -7, gotf = -7;
        const auto wf = std::from_chars(first, last, wantf);
        const auto gf = eng::c_library::real_from_chars(first, last, gotf);
        EXPECT_EQ(gf.ec, wf.ec) << c.name << " as float";
        if (wf.ec == std::errc() && !std::isnan(wantf)) {
            EXPECT_EQ(gotf, wantf) << c.name << " as float";
        }
    }
}

}  // namespace
