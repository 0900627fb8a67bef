// What the host keeps of a client's input, customisation and name, and what a client accepts as a snapshot.
#include "game/net/lan_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "message_examples.h"

using eng::Array;
using eng::Color;
using eng::Dictionary;
using eng::PackedFloat32Array;
using eng::Variant;
using pf::LanChecks;

namespace {

// Not a number compares unequal even to itself, so an expected value in the tables below can never
// be NaN.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

}  // namespace

// The result always has all four keys: a missing, non-finite or wrongly typed value becomes its
// default. An infinity is therefore 0.0, whereas the finite 1e30 is clamped to 1.0. Kinds are
// strict for b and h, so 1 is no boolean and 2.5 no whole number, but s and th accept integers: -3
// becomes -1.0.
TEST(LanChecks, InputKeepsOnlyItsFourKeysFiniteAndInRange) {
    struct Case {
        const char* name;
        Dictionary in;
        Dictionary expected;
    };
    const Case cases[] = {
        {"plain",
         {{"t", "in"}, {"s", -0.35}, {"th", 1.0}, {"b", true}, {"h", 4}},
         {{"s", -0.35}, {"th", 1.0}, {"b", true}, {"h", 4}}},
        {"NaN steering is straight ahead",
         {{"s", NaN}, {"th", NaN}, {"b", false}, {"h", 0}},
         {{"s", 0.0}, {"th", 0.0}, {"b", false}, {"h", 0}}},
        {"huge values are clamped",
         {{"s", 1e30}, {"th", -1e30}, {"b", true}, {"h", 1}},
         {{"s", 1.0}, {"th", -1.0}, {"b", true}, {"h", 1}}},
        {"infinities count as none",
         {{"s", INF}, {"th", -INF}},
         {{"s", 0.0}, {"th", 0.0}, {"b", false}, {"h", 0}}},
        {"wrong kinds take the defaults",
         {{"s", "links"}, {"th", Array{1}}, {"b", 1}, {"h", 2.5}},
         {{"s", 0.0}, {"th", 0.0}, {"b", false}, {"h", 0}}},
        {"whole numbers steer too",
         {{"s", 1}, {"th", -3}},
         {{"s", 1.0}, {"th", -1.0}, {"b", false}, {"h", 0}}},
        {"extra keys are dropped",
         {{"s", 0.5}, {"th", 0.5}, {"b", false}, {"h", 9}, {"x", 1}, {"big", Array{}}},
         {{"s", 0.5}, {"th", 0.5}, {"b", false}, {"h", 9}}},
    };
    for (const Case& c : cases) {
        Dictionary got = LanChecks::input(c.in);
        EXPECT_EQ(got, c.expected) << c.name << ": " << Variant(got).to_text();
        // Also fixes the order of the keys, which the comparison above is not relied on to show.
        EXPECT_EQ(got.keys(), (std::vector<std::string>{"s", "th", "b", "h"})) << c.name;
    }
}

// An index outside its range is dropped and not clamped, so sticker 99 disappears instead of
// turning into 5. Paint is the exception: its channels are clamped, so (2, -1, 0.5, 1) becomes (1,
// 0, 0.5, 1), unless one is NaN, and then the whole colour goes. A real without a fraction still
// counts as an index: 2.0 is kept as 2, 1.5 is not.
TEST(LanChecks, CustomKeepsOnlyCarCustomKeysWithinTheirRanges) {
    const Color red(1, 0, 0, 1);
    struct Case {
        const char* name;
        // A Variant and not a Dictionary, because the value may be of any kind; the last case
        // passes an array and expects an empty record.
        Variant in;
        Dictionary expected;
    };
    const Case cases[] = {
        {"the garage's own record", net_examples::custom_gold(), net_examples::custom_gold()},
        {"sticker 99 and extra keys", Dictionary{{"sticker", 99}, {"rims", 2}, {"evil", "x"}, {"t", "room"}},
         Dictionary{{"rims", 2}}},
        {"every upper end",
         Dictionary{{"rims", 4}, {"wheel_type", 4}, {"wheel_size", 3}, {"sticker", 5}, {"spoiler", 4}},
         Dictionary{{"rims", 4}, {"wheel_type", 4}, {"wheel_size", 3}, {"sticker", 5}, {"spoiler", 4}}},
        {"one past each end",
         Dictionary{{"rims", 5}, {"wheel_type", -1}, {"wheel_size", 4}, {"sticker", 6}, {"spoiler", 5}},
         Dictionary{}},
        {"halves and NaN are no index", Dictionary{{"rims", 1.5}, {"sticker", NaN}, {"spoiler", 2.0}},
         Dictionary{{"spoiler", 2}}},
        {"finish other than gold or chrome", Dictionary{{"finish", "plastic"}, {"paint", red}},
         Dictionary{{"paint", red}}},
        {"chrome", Dictionary{{"finish", "chrome"}}, Dictionary{{"finish", "chrome"}}},
        {"paint that is no colour", Dictionary{{"paint", "ff0000"}}, Dictionary{}},
        {"paint out of range is clamped", Dictionary{{"paint", Color(2, -1, 0.5f, 1)}},
         Dictionary{{"paint", Color(1, 0, 0.5f, 1)}}},
        {"paint with NaN", Dictionary{{"paint", Color(NAN, 0, 0, 1)}}, Dictionary{}},
        {"not a dictionary", Array{1, 2}, Dictionary{}},
    };
    for (const Case& c : cases) EXPECT_EQ(LanChecks::custom(c.in), c.expected) << c.name;
}

// A name is stripped of blanks and control characters, put in upper case and cut to twelve
// characters. If nothing usable is left, or it is still the default SPELER, the player is called P
// with pid + 1, since pids count from zero: pid 2 gives P3. The cut goes by characters, so twelve
// emoji of four bytes each, 48 bytes, stay whole.
TEST(LanChecks, NamesAreCutByCharactersWithoutControlCharacters) {
    struct Case {
        const char* name;
        // A Variant, so that a value that is no text can be tried as well: 42 falls back to P2 for
        // pid 1.
        Variant in;
        int pid;
        std::string expected;
    };
    const Case cases[] = {
        {"blanks around", "  jan  ", 1, "JAN"},
        {"never set", "SPELER", 2, "P3"},
        {"empty", "", 1, "P2"},
        {"only blanks", "   ", 3, "P4"},
        {"not a text", 42, 1, "P2"},
        {"twelve characters of many", "abcdefghijklmnopqrstuvwxyz", 1, "ABCDEFGHIJKL"},
        {"control characters",
         "a\tb\nc\x01"
         "d",
         1, "ABCD"},
        {"two-byte letters count once", "éééééééééééééééé", 1, "ÉÉÉÉÉÉÉÉÉÉÉÉ"},
        {"forty characters with emoji", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", 1, "😀😀😀😀😀😀😀😀😀😀😀😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanChecks::player_name(c.in, c.pid), c.expected) << c.name;
}

TEST(LanChecks, SnapshotsAreCheckedForKindAndLength) {
    // Starts from a valid snapshot and replaces a single key, so a refusal can only come from that
    // key.
    auto with = [](const char* key, Variant v) {
        Dictionary s = net_examples::snapshot();
        s.set(key, std::move(v));
        return s;
    };
    // A car state holds exactly 13 reals. One array is a single real short, the other has the
    // right length but one NaN in it, so the length check and the check for finite values are
    // tested apart.
    PackedFloat32Array twelve(12, 0.0f), nan13(13, 0.0f);
    nan13[4] = NAN;
    struct Case {
        const char* name;
        Dictionary snapshot;
        bool ok;
    };
    // Each car is an array of three: the packed reals, an integer and a text. Leaving out the text
    // or giving 3.0 for the integer is refused. Bodies must be a packed array, which may be empty;
    // eight numbers do not fit, and seven in a plain array fail on their kind.
    const Case cases[] = {
        {"the example", net_examples::snapshot(), true},
        {"no cars, no bodies", with("c", Array{}), true},
        {"ts NaN", with("ts", NaN), false},
        {"ts a text", with("ts", "1.0"), false},
        {"ts missing",
         [] {
             // The helper above can only replace a value, so the case of an absent key removes it
             // by hand.
             Dictionary s = net_examples::snapshot();
             s.erase("ts");
             return s;
         }(),
         false},
        {"a car state of 5 reals", with("c", Array{Array{PackedFloat32Array{1, 2, 3, 4, 5}, 3, ""}}), false},
        {"a car state of 12 reals", with("c", Array{Array{twelve, 3, ""}}), false},
        {"a car state with NaN", with("c", Array{Array{nan13, 3, ""}}), false},
        {"a car state without its text", with("c", Array{Array{PackedFloat32Array(13, 0.0f), 3}}), false},
        {"flags as a real", with("c", Array{Array{PackedFloat32Array(13, 0.0f), 3.0, ""}}), false},
        {"cars not an array", with("c", Dictionary{}), false},
        {"bodies of 8 numbers", with("b", PackedFloat32Array(8, 0.0f)), false},
        {"bodies as a plain array", with("b", Array{0, 0, 0, 0, 0, 0, 1}), false},
        {"no bodies is an empty packed array", with("b", PackedFloat32Array{}), true},
        {"pick-ups not an array", with("pu", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(LanChecks::snapshot(c.snapshot), c.ok) << c.name;
}
