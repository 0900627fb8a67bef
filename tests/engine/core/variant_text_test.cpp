/*
 * Checks the text form of Variant in both directions. to_text writes a value, parse_variant reads
 * a whole text back, and read_variant reads one value and reports where it stopped. The round
 * trips demand the same type as well as the same value, and the failure cases demand a message and
 * an untouched target. Floats get a separate sweep that compares bits, since equality alone would
 * miss a lost sign on zero.
 */
#include "engine/core/variant_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using eng::Array;
using eng::Color;
using eng::Dictionary;
using eng::Variant;
using eng::Vec2;
using eng::Vec3;

namespace {

struct RoundTrip {
    const char* name;
    Variant value;
    // Makes gtest print the value's text form when a case fails, instead of its raw bytes.
    friend void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.value.to_text(); }
};

class VariantTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(VariantTextRoundTrip, ReadsBackWhatItWrote) {
    const Variant& v = GetParam().value;
    Variant back;
    std::string err;
    ASSERT_TRUE(eng::parse_variant(v.to_text(), back, &err)) << v.to_text() << ": " << err;
    // The type is compared separately so that a real that came back as an integer is reported as
    // exactly that.
    EXPECT_EQ(back.type(), v.type());
    EXPECT_EQ(back, v) << v.to_text() << " came back as " << back.to_text();
}

// control_bytes passes its length of 10 because the text contains a null byte, where a plain C
// string would end after "nul". The mixed array holds 1, 1.0 and "1" side by side, three values
// that differ only in kind.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, VariantTextRoundTrip,
    ::testing::Values(
        RoundTrip{"null", Variant()}, RoundTrip{"true", true}, RoundTrip{"false", false}, RoundTrip{"int", 3},
        RoundTrip{"negative_int", -42}, RoundTrip{"int_max", INT64_MAX}, RoundTrip{"int_min", INT64_MIN},
        RoundTrip{"whole_real", 3.0}, RoundTrip{"real", 0.1}, RoundTrip{"tiny_real", 5e-324},
        RoundTrip{"huge_real", 1.7976931348623157e308}, RoundTrip{"negative_zero", -0.0},
        RoundTrip{"infinity", std::numeric_limits<double>::infinity()},
        RoundTrip{"minus_infinity", -std::numeric_limits<double>::infinity()}, RoundTrip{"empty_text", ""},
        RoundTrip{"quotes_backslashes", "a\"b\\c\\\"d"},
        RoundTrip{"line_breaks_tabs", "one\ntwo\r\nthree\tfour"},
        RoundTrip{"control_bytes", std::string("nul\0bell\a\x7f", 10)}, RoundTrip{"utf8", "Speler één — 🚗 ß"},
        RoundTrip{"vec2", Vec2(0.1f, -2.5f)}, RoundTrip{"vec3", Vec3(1.0f, 1e-7f, 3.4e38f)},
        RoundTrip{"color", Color::hex(0xe63b2e, 0.5f)},
        RoundTrip{"packed", eng::PackedFloat32Array{0.25f, -1.0f, 1e10f}},
        RoundTrip{"empty_packed", eng::PackedFloat32Array{}}, RoundTrip{"empty_array", Array{}},
        RoundTrip{"empty_dict", Dictionary{}},
        RoundTrip{"mixed_array", Array{1, 1.0, "1", true, Variant(), Array{Array{}}}},
        RoundTrip{"nested_dict",
                  Dictionary{{"car", Dictionary{{"paint", Color(1, 0, 0)}, {"stickers", Array{1, 2}}}},
                             {"key \"quoted\"\n", 1},
                             {"", "empty key"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantText, WholeNumbersAndRealsStayApart) {
    // A point or an exponent makes a number real even when its value is whole: 3e2 is 300 but
    // reads as Real. A leading plus or minus leaves an integer an integer.
    struct Case {
        const char* text;
        Variant::Type type;
    } cases[] = {
        {"3", Variant::Type::Int},    {"3.0", Variant::Type::Real},  {"-3", Variant::Type::Int},
        {"3e2", Variant::Type::Real}, {"+7", Variant::Type::Int},    {"0.5", Variant::Type::Real},
        {"nan", Variant::Type::Real}, {"-inf", Variant::Type::Real},
    };
    for (const auto& c : cases) {
        Variant v;
        ASSERT_TRUE(eng::parse_variant(c.text, v)) << c.text;
        EXPECT_EQ(v.type(), c.type) << c.text;
    }
    Variant nan;
    // NaN never equals itself, so it cannot join the round-trip table, which compares with ==.
    ASSERT_TRUE(eng::parse_variant("nan", nan));
    EXPECT_TRUE(std::isnan(nan.as_real()));
}

TEST(VariantText, HandWrittenFormsAreAccepted) {
    // The reader takes more than the writer produces: spare blanks, a comma after the last
    // element, integers as vector components, and a colour without alpha, which becomes 1. In the
    // string case \/ gives a slash and \x41 gives A. For a repeated key the last value wins, so
    // "a" ends as 2.
    struct Case {
        const char* text;
        Variant want;
    } cases[] = {
        {"  [1,2 ,3,]  ", Array{1, 2, 3}},
        {"{ \"a\" : 1 , }", Dictionary{{"a", 1}}},
        {"Color(1, 0, 0)", Color(1, 0, 0, 1)},
        {"Vector2(1, 2)", Vec2(1, 2)},
        {"\"\\/\\x41\"", "/A"},
        {"{\"a\": 1, \"a\": 2}", Dictionary{{"a", 2}}},
    };
    for (const auto& c : cases) {
        Variant v;
        std::string err;
        ASSERT_TRUE(eng::parse_variant(c.text, v, &err)) << c.text << ": " << err;
        EXPECT_EQ(v, c.want) << c.text;
    }
}

TEST(VariantText, MalformedTextFailsCleanly) {
    // Nesting has a limit: 63 arrays inside one another are read, 65 are refused.
    const std::string deep_ok = std::string(63, '[') + std::string(63, ']');
    const std::string too_deep = std::string(65, '[') + std::string(65, ']');
    // Without that limit, a reader that recurses once per bracket could run out of stack on this
    // text.
    const std::string very_deep(200000, '[');
    // Numbers out of range fail instead of being bent to fit: 9223372036854775808 is INT64_MAX + 1
    // and does not turn into a real, 1e400 is too large for a double, and 1e39 fits a double but
    // not the float a Vector2 holds. "3 4" and "[1] x" begin with a good value and fail because
    // parse_variant wants nothing but blanks after it.
    const char* cases[] = {
        "",
        "   ",
        "\"open",
        "\"bad \\q escape\"",
        "\"\\x4\"",
        "[1, 2",
        "[1 2]",
        "{1: 2}",
        "{\"a\" 1}",
        "{\"a\": }",
        "tru",
        "nul",
        "1.2.3",
        "--1",
        "1-2",
        "9223372036854775808",
        "-9223372036854775809",
        "1e400",
        "Vector2(1)",
        "Vector3(1,2)",
        "Color(1,2)",
        "Vector2(1, \"x\")",
        "Vector2(1e39, 0)",
        "3 4",
        "[1] x",
        "\"line\nbreak\"",
        "Unknown(1)",
        "@",
    };
    for (const char* text : cases) {
        // 123 marks the target, so that a partial result written before the error would show.
        Variant v = 123;
        std::string err;
        EXPECT_FALSE(eng::parse_variant(text, v, &err)) << text;
        EXPECT_FALSE(err.empty()) << text;
        EXPECT_EQ(v, Variant(123)) << "a failed read must leave the target alone: " << text;
    }
    Variant v;
    EXPECT_TRUE(eng::parse_variant(deep_ok, v));
    EXPECT_FALSE(eng::parse_variant(too_deep, v));
    EXPECT_FALSE(eng::parse_variant(very_deep, v));
    std::string minus_deep;
    // Each round opens another constructor call behind a minus sign, so the nesting grows along a
    // path other than brackets.
    for (int i = 0; i < 200000; ++i) minus_deep += "-Vector2(";
    EXPECT_FALSE(eng::parse_variant(minus_deep, v)) << "a minus sign before a word must not reset the depth";
}

TEST(VariantText, ReadVariantStopsAfterTheValue) {
    std::string text = "[1, 2] rest";
    // pos goes in as the start and comes out just past the value: "[1, 2]" is six characters, so
    // it ends at 6 and the blank before "rest" is left unread.
    size_t pos = 0;
    Variant v;
    std::string err;
    ASSERT_TRUE(eng::read_variant(text, pos, v, err));
    EXPECT_EQ(v, Variant(Array{1, 2}));
    EXPECT_EQ(text.substr(pos), " rest");
}

}  // namespace

namespace {

TEST(VariantText, FloatValuesAreWrittenShortAndReadBackBitForBit) {
    // Vector, colour and packed components are floats and get the shortest digits for a float, so
    // 0.1f prints as 0.1 there. The text must match exactly and also read back equal.
    struct Case {
        Variant value;
        const char* text;
    } cases[] = {
        {Vec2(0.1f, -2.5f), "Vector2(0.1, -2.5)"},
        {Vec3(0.3f, 1.0f, 1e-7f), "Vector3(0.3, 1.0, 1e-07)"},
        {Color(0.1f, 0.2f, 0.7f, 1.0f), "Color(0.1, 0.2, 0.7, 1.0)"},
        {eng::PackedFloat32Array{0.1f, 3.4028235e38f}, "PackedFloat32Array(0.1, 3.4028235e+38)"},
        {0.1, "0.1"},
        {0.1f, "0.10000000149011612"},  // a real is a double: a float stored in it keeps its exact value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.to_text(), c.text);
        Variant back;
        ASSERT_TRUE(eng::parse_variant(c.value.to_text(), back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

TEST(VariantText, EveryKindOfFloatSurvivesTheTextForm) {
    // Spread over all exponents, with the edges: the largest float, the smallest subnormal, negative zero.
    std::vector<float> floats = {std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::min(),
                                 -0.0f,
                                 16777217.0f,
                                 0.333333343f};
    uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        // The unsigned product wraps modulo 2^32 by definition. With an odd increment and a
        // multiplier one above a multiple of 4, this sequence has the full period of 2^32, so the
        // 20000 patterns are all different.
        bits = bits * 1664525u + 1013904223u;
        float f;
        // Copying the bytes reinterprets the pattern as a float without breaking the aliasing
        // rules.
        std::memcpy(&f, &bits, sizeof f);
        // Patterns whose exponent bits are all ones, about one in 256, are infinities or NaNs and
        // are left out.
        if (std::isfinite(f)) floats.push_back(f);
    }
    Variant packed(eng::PackedFloat32Array(floats.begin(), floats.end()));
    Variant back;
    std::string err;
    ASSERT_TRUE(eng::parse_variant(packed.to_text(), back, &err)) << err;
    const auto& got = back.as_packed();
    // A fatal check, because the loop below indexes got by the size of floats.
    ASSERT_EQ(got.size(), floats.size());
    for (size_t i = 0; i < floats.size(); ++i) {
        // Bytes are compared because 0.0f == -0.0f would hide a lost sign.
        EXPECT_EQ(std::memcmp(&got[i], &floats[i], sizeof(float)), 0)
            << floats[i] << " came back as " << got[i];
    }
}

}  // namespace
