/*
 * Pins the binary form of network messages from both sides: what the encoder writes, what the
 * reader takes and what it refuses. Fixed byte rows hold the layout still, lenient rows cover
 * input the encoder would not write, and refusal rows pair broken input with its error. After
 * these come whole messages, cut at each length and sent through a full round trip, and a limit on
 * the memory a false count can claim. MessageCodec::read returns an error beside the message,
 * while NetProto::decode shows a failure only as an empty dictionary.
 */
#include "game/net/message_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "game/net/net_proto.h"
#include "hex.h"
#include "message_examples.h"
#include "tests/shared/case_names.h"

using eng::Array;
using eng::Dictionary;
using eng::Variant;
using pf::DecodeError;
using pf::MessageCodec;
using pf::NetProto;
using test_util::hex;
using test_util::to_hex;

namespace {

// The head of {"v": ...}, before the value's own bytes.
const std::string V = "1b 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 76 00 00 00 ";

// Insertion order of every dictionary, at any depth, besides equality.
void expect_same_order(const Variant& a, const Variant& b, const std::string& where) {
    // ASSERT leaves this call on a mismatch, so the branches below never read b as a type it does
    // not have. A failure in a nested call does not stop its caller, which goes on to compare the
    // remaining entries.
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.is(Variant::Type::Dictionary)) {
        EXPECT_EQ(a.as_dict().keys(), b.as_dict().keys()) << where;
        // The path grows on the way down, for example "room.players[1].name", so a failure names
        // the exact place.
        for (const auto& [k, v] : a.as_dict()) expect_same_order(v, b.as_dict().get(k), where + "." + k);
    } else if (a.is(Variant::Type::Array)) {
        // Must stop here when the sizes differ, because the loop indexes b by the length of a.
        ASSERT_EQ(a.as_array().size(), b.as_array().size()) << where;
        for (size_t i = 0; i < a.as_array().size(); ++i)
            expect_same_order(a.as_array()[i], b.as_array()[i], where + "[" + std::to_string(i) + "]");
    }
}

}  // namespace

// ---- the layout, byte for byte ----

struct Vector {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Dictionary message;
    // Hex text for hex(); rows separate bytes with spaces, and some also put commas between
    // groups.
    std::string bytes;
};

class EncodingVector : public ::testing::TestWithParam<Vector> {};

// Each row is checked in both directions, so an encoder and a reader that drift together still
// fail against the written bytes.
TEST_P(EncodingVector, WritesAndReadsTheseBytes) {
    const Vector& v = GetParam();
    const std::vector<uint8_t> expected = hex(v.bytes);
    // Compared as hex text, so a failure prints both byte strings in readable form.
    EXPECT_EQ(to_hex(NetProto::encode(v.message)), to_hex(expected));
    const pf::DecodeResult back = MessageCodec::read(expected);
    EXPECT_EQ(back.error, DecodeError::None) << pf::decode_error_name(back.error);
    EXPECT_EQ(back.message, v.message);
}

// Everything is filled up to a multiple of four bytes. "ready" takes 36: 8 for the dictionary's
// header and count, 12 for the key (header, length, one letter and three fill bytes) and 16 for
// the value (header, length, five letters and three fill bytes). A text's length counts bytes, not
// characters, and leaves out the fill, so the two-byte character has length 2. Numbers take four
// bytes where that is exact and eight otherwise: 7777 is short, while -2147483649, one below the
// 32-bit range, is long.
INSTANTIATE_TEST_SUITE_P(
    Layout, EncodingVector,
    ::testing::Values(
        Vector{"ready_is_36_bytes", Dictionary{{"t", "ready"}},
               "1b 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 74 00 00 00"
               " 04 00 00 00 05 00 00 00 72 65 61 64 79 00 00 00"},
        Vector{"probe_is_60_bytes", Dictionary{{"pf", "probe"}, {"proto", 1}},
               "1b 00 00 00 02 00 00 00, 04 00 00 00 02 00 00 00 70 66 00 00,"
               " 04 00 00 00 05 00 00 00 70 72 6f 62 65 00 00 00,"
               " 04 00 00 00 05 00 00 00 70 72 6f 74 6f 00 00 00, 02 00 00 00 01 00 00 00"},
        Vector{"real_1_25_in_four_bytes", Dictionary{{"v", 1.25}}, V + "03 00 00 00 00 00 a0 3f"},
        Vector{"real_0_7_in_eight_bytes", Dictionary{{"v", 0.7}}, V + "03 00 01 00 66 66 66 66 66 66 e6 3f"},
        Vector{"integer_7777_short", Dictionary{{"v", 7777}}, V + "02 00 00 00 61 1e 00 00"},
        Vector{"integer_2_40_long", Dictionary{{"v", 1LL << 40}}, V + "02 00 01 00 00 00 00 00 00 01 00 00"},
        Vector{"integer_below_int32_long", Dictionary{{"v", -2147483649LL}},
               V + "02 00 01 00 ff ff ff 7f ff ff ff ff"},
        Vector{"two_byte_character_two_fill_bytes", Dictionary{{"v", "\xc3\xa9"}},
               V + "04 00 00 00 02 00 00 00 c3 a9 00 00"},
        Vector{"four_letters_no_fill", Dictionary{{"v", "abcd"}}, V + "04 00 00 00 04 00 00 00 61 62 63 64"},
        Vector{"empty_text_8_bytes", Dictionary{{"v", ""}}, V + "04 00 00 00 00 00 00 00"},
        Vector{"null_value", Dictionary{{"v", nullptr}}, V + "00 00 00 00"},
        Vector{"boolean_true", Dictionary{{"v", true}}, V + "01 00 00 00 01 00 00 00"},
        Vector{"vector3", Dictionary{{"v", eng::Vec3(1.0f, -2.0f, 0.5f)}},
               V + "09 00 00 00 00 00 80 3f 00 00 00 c0 00 00 00 3f"},
        Vector{"colour", Dictionary{{"v", eng::Color(1.0f, 0.5f, 0.0f, 1.0f)}},
               V + "14 00 00 00 00 00 80 3f 00 00 00 3f 00 00 00 00 00 00 80 3f"},
        Vector{"packed_reals", Dictionary{{"v", eng::PackedFloat32Array{1.0f, -1.0f}}},
               V + "20 00 00 00 02 00 00 00 00 00 80 3f 00 00 80 bf"},
        Vector{"array_of_two", Dictionary{{"v", Array{1, "a"}}},
               V + "1c 00 00 00 02 00 00 00 02 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 61 00 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Size alone does not decide the form: infinity survives narrowing and stays short, while the
// modest 1234.5678 would change and goes long. NaN goes long because it never equals itself, so no
// comparison can show that narrowing kept it.
TEST(MessageCodec, RealsLeaveTheShortFormOnlyWhenSingleWouldChangeThem) {
    auto header = [](double d) {
        const pf::Bytes b = NetProto::encode(Dictionary{{"v", d}});
        // The value begins at byte 20, right after the bytes in V. Byte 20 holds the kind and byte
        // 22 holds bit 16 of the little-endian header, the flag for the long form, so a short real
        // gives 3 and a long one 3 + 65536.
        return b[20] | (b[22] << 16);
    };
    EXPECT_EQ(header(-1.0), 3);
    EXPECT_EQ(header(0.5), 3);
    EXPECT_EQ(header(INFINITY), 3);
    EXPECT_EQ(header(1e300), 3 | 1 << 16);  // past the single range: no narrowing at all
    EXPECT_EQ(header(NAN), 3 | 1 << 16);
    EXPECT_EQ(header(1234.5678), 3 | 1 << 16);
}

// ---- what a reader accepts that no writer produces ----

struct Accepted {
    const char* name;
    std::string bytes_hex;
    // Expected under the key "v", which all rows share through V.
    Variant value;
};

class LenientRead : public ::testing::TestWithParam<Accepted> {};

TEST_P(LenientRead, ReadsTheValue) {
    const pf::DecodeResult r = MessageCodec::read(hex(GetParam().bytes_hex));
    ASSERT_EQ(r.error, DecodeError::None) << pf::decode_error_name(r.error);
    EXPECT_EQ(r.message.get("v"), GetParam().value);
}

// These rows are separate from the layout table because encoding the value again would give other
// bytes. A count of 01 00 00 80 reads as 1 once bit 31 is dropped, and the header 02 ff 00 80 is
// still a short integer. Bytes left over after the message do not make it fail, so a successful
// read does not mean that all the input was used.
INSTANTIATE_TEST_SUITE_P(
    Reader, LenientRead,
    ::testing::Values(
        Accepted{"long_form_of_small_integer", V + "02 00 01 00 05 00 00 00 00 00 00 00", 5},
        Accepted{"double_form_of_exact_real", V + "03 00 01 00 00 00 00 00 00 00 f4 3f", 1.25},
        Accepted{"header_bits_beyond_kind_and_flag_ignored", V + "02 ff 00 80 07 00 00 00", 7},
        Accepted{"count_bit_31_ignored", V + "1c 00 00 00 01 00 00 80 02 00 00 00 09 00 00 00", Array{9}},
        Accepted{"bytes_after_the_message_ignored", V + "02 00 00 00 03 00 00 00 de ad be ef", 3},
        Accepted{"negative_short_integer", V + "02 00 00 00 fe ff ff ff", -2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- refusals: whatever a peer sends, an error value and the empty dictionary ----

std::string nested_arrays(int depth) {
    // V already opens a dictionary, so the result holds depth + 1 containers, each with one entry,
    // and a null in the innermost.
    std::string h = V;
    for (int i = 0; i < depth; ++i) h += "1c 00 00 00 01 00 00 00 ";
    return h + "00 00 00 00";
}

struct Refused {
    const char* name;
    std::string bytes_hex;
    // The exact reason is part of the contract, so changing the order of the reader's checks can
    // break a row even though the input is still refused.
    DecodeError error;
};

class Refusal : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusal, IsNoMessage) {
    const pf::DecodeResult r = MessageCodec::read(hex(GetParam().bytes_hex));
    // Compared by name, so a failure prints words rather than enum numbers.
    EXPECT_EQ(pf::decode_error_name(r.error), std::string(pf::decode_error_name(GetParam().error)));
    EXPECT_TRUE(r.message.empty());
    EXPECT_TRUE(NetProto::decode(hex(GetParam().bytes_hex)).empty());
}

// Container counts are held against the bytes left before any entry is read. The array claiming 3
// entries has 8 bytes left, but three nulls need 12; the dictionary claiming 2 has 16, but two
// entries need at least 24, an empty key of 8 and a null of 4 each. Both give CountTooLarge,
// whereas a text running past the end gives Truncated. Missing fill bytes are also a cut. The ten
// thousand arrays check that the descent stops at the depth limit instead of following the input.
INSTANTIATE_TEST_SUITE_P(
    Reader, Refusal,
    ::testing::Values(
        Refused{"zero_bytes", "", DecodeError::TooShort},
        Refused{"three_bytes", "1b 00 00", DecodeError::TooShort},
        Refused{"top_level_array", "1c 00 00 00 00 00 00 00", DecodeError::NotDictionary},
        Refused{"top_level_text", "04 00 00 00 02 00 00 00 6f 6b 00 00", DecodeError::NotDictionary},
        Refused{"top_level_integer", "02 00 00 00 01 00 00 00", DecodeError::NotDictionary},
        Refused{"dictionary_without_count", "1b 00 00 00", DecodeError::Truncated},
        Refused{"text_one_fill_byte_short",
                "1b 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 74 00 00 00"
                " 04 00 00 00 05 00 00 00 72 65 61 64 79 00 00",
                DecodeError::Truncated},
        Refused{"text_count_past_the_end", V + "04 00 00 00 40 00 00 00 61 62 63 64", DecodeError::Truncated},
        Refused{"text_count_of_four_gigabytes", V + "04 00 00 00 ff ff ff ff", DecodeError::Truncated},
        Refused{"dictionary_count_past_the_end",
                "1b 00 00 00 02 00 00 00 04 00 00 00 01 00 00 00 76 00 00 00 00 00 00 00",
                DecodeError::CountTooLarge},
        Refused{"array_count_past_the_end", V + "1c 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00",
                DecodeError::CountTooLarge},
        Refused{"packed_count_past_the_end", V + "20 00 00 00 02 00 00 00 00 00 80 3f",
                DecodeError::CountTooLarge},
        Refused{"short_integer_cut", V + "02 00 00 00 01 00", DecodeError::Truncated},
        Refused{"long_integer_cut", V + "02 00 01 00 01 00 00 00", DecodeError::Truncated},
        Refused{"long_real_cut", V + "03 00 01 00 66 66 66 66", DecodeError::Truncated},
        Refused{"vector3_cut", V + "09 00 00 00 00 00 80 3f 00 00 80 3f", DecodeError::Truncated},
        Refused{"colour_cut", V + "14 00 00 00 00 00 80 3f", DecodeError::Truncated},
        Refused{"value_missing", V, DecodeError::Truncated},
        Refused{"invalid_utf8_byte", V + "04 00 00 00 01 00 00 00 ff 00 00 00", DecodeError::BadText},
        Refused{"invalid_utf8_overlong_slash", V + "04 00 00 00 02 00 00 00 c0 af 00 00",
                DecodeError::BadText},
        Refused{"invalid_utf8_surrogate", V + "04 00 00 00 03 00 00 00 ed a0 80 00", DecodeError::BadText},
        Refused{"invalid_utf8_cut_character", V + "04 00 00 00 01 00 00 00 c3 00 00 00",
                DecodeError::BadText},
        Refused{"invalid_utf8_in_a_key",
                "1b 00 00 00 01 00 00 00 04 00 00 00 01 00 00 00 80 00 00 00 00 00 00 00",
                DecodeError::BadText},
        Refused{"kind_5", V + "05 00 00 00 00 00 80 3f 00 00 80 3f", DecodeError::BadKind},
        Refused{"kind_255", V + "ff 00 00 00 00 00 00 00", DecodeError::BadKind},
        Refused{"object_kind_24", V + "18 00 00 00 00 00 00 00", DecodeError::BadKind},
        Refused{"integer_key", "1b 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00",
                DecodeError::KeyNotText},
        Refused{"null_key", "1b 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 01 00 00 00 00 00 00 00",
                DecodeError::KeyNotText},
        Refused{"seventeen_nested_containers", nested_arrays(16), DecodeError::TooDeep},
        Refused{"ten_thousand_nested_arrays", nested_arrays(10000), DecodeError::TooDeep},
        Refused{"two_to_the_30_entries_in_16_bytes", "1b 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00",
                DecodeError::CountTooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// With the row of seventeen containers above, this fixes the limit at exactly 16. The null inside
// the last array is no container and does not count.
TEST(MessageCodec, SixteenNestedContainersStillRead) {
    const pf::DecodeResult r = MessageCodec::read(hex(nested_arrays(15)));  // the message and 15 arrays
    EXPECT_EQ(r.error, DecodeError::None) << pf::decode_error_name(r.error);
}

// A reader that kept the entries it had already read would hand on half a message; here each
// shorter length, from 0 to one byte less than the whole, must give nothing. The full length is
// left out because it is valid.
TEST(MessageCodec, EveryCutOfAMessageIsRefusedWhole) {
    for (const auto& [name, message] : net_examples::all()) {
        const pf::Bytes full = NetProto::encode(message);
        for (size_t n = 0; n < full.size(); ++n) {
            // A copy of its own, so the missing bytes are really absent and not just beyond a
            // given length.
            const pf::Bytes cut(full.begin(), full.begin() + long(n));
            EXPECT_TRUE(NetProto::decode(cut).empty()) << name << " cut to " << n;
        }
    }
}

// A reader that reserved room for the claimed count before checking it would fail here, even if it
// then returned the right error. The array row claims the largest count possible, as bit 31 is
// ignored.
TEST(MessageCodec, HugeClaimedCountsAllocateNoMoreThanTheInput) {
    struct Claim {
        const char* name;
        std::string bytes;
    };
    const std::vector<Claim> claims{
        {"dictionary_2_30", "1b 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00"},
        {"array_2_31_minus_1", V + "1c 00 00 00 ff ff ff 7f 00 00 00 00"},
        {"packed_2_30", V + "20 00 00 00 00 00 00 40 00 00 00 00"},
        {"text_4_gigabytes", V + "04 00 00 00 ff ff ff ff 00 00 00 00"},
    };
    for (const Claim& c : claims) {
        // Converted before counting starts, so the test's own vector is not charged to the reader.
        const std::vector<uint8_t> bytes = hex(c.bytes);
        counting_allocator::Counts counts;
        {
            counting_allocator::Counting scope;
            const pf::DecodeResult r = MessageCodec::read(bytes);
            EXPECT_NE(r.error, DecodeError::None) << c.name;
            // Copied out while the scope is still alive; the checks below run after counting has
            // ended, so their own allocations stay out of the figures.
            counts = scope.counts();
        }
        // The bounds follow the input's size. For the 32-byte array row no single allocation may
        // pass 32 bytes, and all of them together may not pass 128.
        EXPECT_LE(counts.largest, bytes.size()) << c.name;
        EXPECT_LE(counts.bytes, 4 * bytes.size()) << c.name;
    }
}

// ---- every message of the game survives the trip, keys in order ----

class MessageRoundTrip : public ::testing::TestWithParam<std::pair<std::string, Dictionary>> {};

// Runs once for each example message, so a message added to net_examples::all() is covered here
// and in the cutting test without further work.
TEST_P(MessageRoundTrip, DecodesToTheSameDictionaryInTheSameOrder) {
    const Dictionary& message = GetParam().second;
    const pf::Bytes bytes = NetProto::encode(message);
    EXPECT_EQ(bytes.size() % 4, 0u);
    const pf::DecodeResult r = MessageCodec::read(bytes);
    ASSERT_EQ(r.error, DecodeError::None) << pf::decode_error_name(r.error);
    EXPECT_EQ(r.message, message);
    // Equality alone would let a changed key order through, also inside nested dictionaries.
    expect_same_order(Variant(r.message), Variant(message), GetParam().first);
    // Encoding the decoded message must give the same bytes, which also catches a number that came
    // back as another type or in another form.
    EXPECT_EQ(NetProto::encode(r.message), bytes);
}

// The example names go through case_name first, since a test name cannot hold every character.
INSTANTIATE_TEST_SUITE_P(Fixture, MessageRoundTrip, ::testing::ValuesIn(net_examples::all()),
                         [](const auto& info) { return test_util::case_name(info.param.first); });

// Two demands on one message: identities must not be narrowed to 32 bits on the way, and the
// numbers sent for each car must stay compact.
TEST(MessageCodec, SnapshotKeepsIdentitiesPastThirtyTwoBitsAndCarStatesSmall) {
    const Dictionary back = NetProto::decode(NetProto::encode(net_examples::snapshot()));
    EXPECT_EQ(back.get_array("pu")[0].as_array()[0].as_int(), net_examples::IDENTITY_2_40 + 5);
    // A car state's 13 numbers are 52 bytes of payload behind an 8-byte packed-array head.
    pf::Bytes one;
    // Only the first entry of the car state is measured, the packed reals, without the flags and
    // the text behind them. As separate reals in an ordinary array the 13 numbers would take 8
    // bytes each, 104 instead of 52.
    MessageCodec::write_value(one, net_examples::car_state(1.0f, 3, "").front());
    EXPECT_EQ(one.size(), 8u + 52u);
}

// The key is kept with a null value instead of being left out, so the dictionary's count, written
// ahead of its entries, still agrees with what follows. A receiver therefore finds the key present
// but without a vector.
TEST(MessageCodec, TwoVectorsHaveNoWireFormAndGoOutAsNull) {
    const Dictionary back = NetProto::decode(NetProto::encode(Dictionary{{"v", eng::Vec2(1, 2)}}));
    EXPECT_TRUE(back.has("v"));
    EXPECT_TRUE(back.get("v").is_null());
}
