// UTF-8 to code points and back, and the one upper-case rule; text from players and files is never trusted
// to be well formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

// Each invalid byte (bad lead, truncated or overlong sequence, surrogate, above U+10FFFF) gives one U+FFFD.
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);
void utf8_append(std::string& out, char32_t cp);
// Number of code points as utf8_decode counts them.
size_t utf8_length(std::string_view text);
// The first `count` code points, cut on a character boundary.
std::string utf8_prefix(std::string_view text, size_t count);

// The capital of a letter in any script (the C.UTF-8 case table); ASCII and Latin-1 letters, with ÿ to Ÿ,
// still work where that table is missing. Other code points come back unchanged.
char32_t upper_case(char32_t cp);
// Upper case of the text, character by character; broken UTF-8 comes out as U+FFFD.
std::string utf8_upper(std::string_view text);

}  // namespace eng
