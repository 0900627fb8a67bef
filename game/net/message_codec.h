// The byte layout of every message between devices of the game: one dictionary with text keys, each value a
// 32-bit header word and its payload, little-endian, every value a multiple of four bytes long. Reading is
// done on bytes from any peer, so every count is checked before anything is made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace pf {

using Bytes = std::vector<uint8_t>;

// Why bytes are not a message; the receivers only see the empty dictionary.
enum class DecodeError {
    None,
    TooShort,       // fewer than the four bytes of a header word
    NotDictionary,  // the top-level value is of another kind
    Truncated,      // a payload, a count or a text's fill runs past the end
    CountTooLarge,  // a count that the remaining bytes cannot hold, even at the smallest element size
    BadKind,        // a kind code the game never writes
    BadText,        // text bytes that are not valid UTF-8
    KeyNotText,     // a dictionary key of another kind
    TooDeep,        // containers nested deeper than MAX_DEPTH
};

const char* decode_error_name(DecodeError e);

struct DecodeResult {
    eng::Dictionary message;  // empty unless error is None
    DecodeError error = DecodeError::None;
};

class MessageCodec {
  public:
    // Containers inside one another, the message itself counted. The deepest message (the room) uses 5.
    static constexpr int MAX_DEPTH = 16;

    // Kind codes of the header word.
    static constexpr uint32_t KIND_NULL = 0;
    static constexpr uint32_t KIND_BOOL = 1;
    static constexpr uint32_t KIND_INT = 2;
    static constexpr uint32_t KIND_REAL = 3;
    static constexpr uint32_t KIND_TEXT = 4;
    static constexpr uint32_t KIND_VEC3 = 9;
    static constexpr uint32_t KIND_COLOR = 20;
    static constexpr uint32_t KIND_DICT = 27;
    static constexpr uint32_t KIND_ARRAY = 28;
    static constexpr uint32_t KIND_PACKED_REALS = 32;
    static constexpr uint32_t FLAG_WIDE = 1u << 16;

    static Bytes encode(const eng::Dictionary& message);
    // Appends one value; a kind without a wire form (a 2-vector) goes out as null.
    static void write_value(Bytes& out, const eng::Variant& v);
    static DecodeResult read(std::span<const uint8_t> bytes);
    static eng::Dictionary decode(std::span<const uint8_t> bytes) { return read(bytes).message; }
};

}  // namespace pf
