// The rules a shown player name follows: trimmed, upper case, a fixed number of characters (not bytes).
#pragma once

#include <string>
#include <string_view>

namespace pf {

inline constexpr int PLAYER_NAME_MAX = 12;

// Trims blanks, drops control characters and broken UTF-8, turns letters to upper case (eng::upper_case)
// and keeps at most max_chars characters, so a name never ends in half a character.
std::string normalize_player_name(std::string_view text, int max_chars = PLAYER_NAME_MAX);

// Trimmed of blanks at both ends; the text is otherwise unchanged.
std::string trim_blanks(std::string_view text);

bool is_blank(std::string_view text);

}  // namespace pf
