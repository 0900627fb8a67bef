// How each key of a car's customisation record is read, and what a record read from a file keeps.
#include "game/core/car_custom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pf {
namespace {

struct KeyRow {
    const char* name;
    const char* key;
    eng::Variant stored;  // null: the key is absent
    int expected;
};

// Any key not named here reads the spoiler, so rows for a further key need a line of their own.
int read(const CarCustom& c, const std::string& key) {
    if (key == "rims") return c.rims();
    if (key == "wheel_type") return c.wheel_type();
    if (key == "wheel_size") return c.wheel_size();
    if (key == "sticker") return c.sticker();
    return c.spoiler();
}

class IndexKeys : public ::testing::TestWithParam<KeyRow> {};

TEST_P(IndexKeys, DefaultClampAndCountsAsAbsent) {
    const KeyRow& row = GetParam();
    CarCustom c;
    // A null row leaves the key out altogether, so the reader meets a missing key and not a stored
    // null.
    if (!row.stored.is_null()) c.values.set(row.key, row.stored);
    EXPECT_EQ(read(c, row.key), row.expected);
}

// Rims and wheel type are held to 0 to 4 and wheel size to 0 to 3, so rims 7 reads as 4. Sticker
// and spoiler come back as stored, even -3 or 9, so their users must cope with numbers outside the
// known range. A real loses its fraction, 2.8 to 2. A value of another kind counts as absent and
// gives the default, which is 1 for wheel size and 0 for the others; even the text "4" is not
// converted.
INSTANTIATE_TEST_SUITE_P(
    CarCustom, IndexKeys,
    ::testing::Values(KeyRow{"rims_default", "rims", {}, 0}, KeyRow{"rims_seven_is_neon", "rims", 7, 4},
                      KeyRow{"rims_below_zero", "rims", -2, 0}, KeyRow{"rims_text_is_absent", "rims", "4", 0},
                      KeyRow{"wheel_type_default", "wheel_type", {}, 0},
                      KeyRow{"wheel_type_clamped", "wheel_type", 12, 4},
                      KeyRow{"wheel_type_real_is_whole", "wheel_type", 2.8, 2},
                      KeyRow{"wheel_type_bool_is_absent", "wheel_type", true, 0},
                      KeyRow{"wheel_size_default_normal", "wheel_size", {}, 1},
                      KeyRow{"wheel_size_clamped", "wheel_size", 5, 3},
                      KeyRow{"wheel_size_below_zero", "wheel_size", -1, 0},
                      KeyRow{"wheel_size_text_is_absent", "wheel_size", "XL", 1},
                      KeyRow{"sticker_default_none", "sticker", {}, 0},
                      KeyRow{"sticker_as_stored", "sticker", 5, 5},
                      KeyRow{"sticker_below_zero_is_none", "sticker", -3, -3},
                      KeyRow{"sticker_colour_is_absent", "sticker", eng::Color::hex(0xff0000), 0},
                      KeyRow{"spoiler_default_standard", "spoiler", {}, 0},
                      KeyRow{"spoiler_beyond_the_add_ons", "spoiler", 9, 9},
                      KeyRow{"spoiler_text_is_absent", "spoiler", "rocket", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarCustom, PaintAndFinishCountOnlyInTheirOwnKind) {
    CarCustom c;
    EXPECT_FALSE(c.paint());
    EXPECT_EQ(c.finish(), "");
    // Each value is first stored in the wrong kind, which must read the same as a missing key: no
    // paint, and an empty text for the finish.
    c.values.set("paint", "red");
    c.values.set("finish", 3);
    EXPECT_FALSE(c.paint()) << "a text is no colour";
    EXPECT_EQ(c.finish(), "");
    c.values.set("paint", eng::Color::hex(0x2ee6f0));
    c.values.set("finish", "chrome");
    EXPECT_EQ(c.paint(), eng::Color::hex(0x2ee6f0));
    EXPECT_EQ(c.finish(), "chrome");
    EXPECT_TRUE(is_finish_id("gold"));
    EXPECT_FALSE(is_finish_id("mud"));
}

TEST(CarCustom, ARecordFromAFileIsClampedNotDropped) {
    const eng::Dictionary in{{"paint", "red"},   {"finish", "mud"},     {"rims", 7},
                             {"wheel_type", -1}, {"wheel_size", 9.6},   {"sticker", 2.2},
                             {"spoiler", 99},    {"garage_v2", "kept"}, {"sticker_old", true}};
    // Paint stored as text and the unknown finish are left out. Numbers are made whole and then
    // clamped where the key has a range: rims 7 to 4, wheel type -1 to 0, wheel size 9.6 to 3,
    // while sticker 2.2 becomes 2 and spoiler 99 stays. Keys the record does not know are kept
    // with their values.
    const eng::Dictionary expected{{"rims", 4},          {"wheel_type", 0}, {"wheel_size", 3},
                                   {"sticker", 2},       {"spoiler", 99},   {"garage_v2", "kept"},
                                   {"sticker_old", true}};
    EXPECT_EQ(sanitize_car_custom(in), expected);
    // A record that is already valid must come back unchanged, so cleaning it a second time does
    // no harm.
    const eng::Dictionary good{{"paint", eng::Color::hex(0xe9b526)}, {"finish", "gold"}, {"rims", 0}};
    EXPECT_EQ(sanitize_car_custom(good), good);
    // Unusable values are removed and not replaced by defaults, so wheel size does not turn up as
    // 1 and the result is empty.
    EXPECT_EQ(sanitize_car_custom({{"rims", "4"}, {"wheel_size", eng::Variant()}}), eng::Dictionary{});
}

}  // namespace
}  // namespace pf
