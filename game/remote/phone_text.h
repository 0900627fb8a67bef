// Texts that phones send are outside input: cut by characters (never inside a UTF-8 sequence), with
// control characters and broken sequences left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/core/player_name.h"

namespace pf {

// The first max_chars code points of the valid UTF-8 in text; invalid bytes are dropped, and so is U+FFFD,
// which a phone can only mean as a stand-in for a character it lost.
std::string utf8_cut(std::string_view text, size_t max_chars);

// A phone's name as the screen keeps it: control characters dropped, blanks trimmed, upper case,
// at most 12 characters.
std::string normalize_phone_name(std::string_view text);
// A client kind fit for a log line: printable characters only, at most 16.
std::string printable_kind(std::string_view text);
// Outside text fit for one line on screen or in a log: control characters and broken UTF-8 left out,
// at most max_chars characters.
std::string printable_text(std::string_view text, size_t max_chars);

}  // namespace pf
