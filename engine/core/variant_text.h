// Reads values back from the text form that Variant::to_text writes (the player-editable file format).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace eng {

// Deeper nesting than this is refused, so a hostile file cannot exhaust the stack.
constexpr int VARIANT_MAX_DEPTH = 64;

// Reads exactly one value; surrounding blanks are allowed, anything else after it is an error.
bool parse_variant(std::string_view text, Variant& out, std::string* err = nullptr);

// Reads one value starting at pos (leading blanks skipped) and leaves pos just after it.
bool read_variant(std::string_view text, size_t& pos, Variant& out, std::string& err);

// Reads one double-quoted, escaped text starting at pos (as escape_text writes it).
bool read_quoted(std::string_view text, size_t& pos, std::string& out, std::string& err);

}  // namespace eng
