// The on-screen name keyboard's grid and its rules, apart from any screen: forty keys in seven columns,
// the cursor's moves over them and what a key does to the name being typed.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pf {

inline constexpr std::array<std::string_view, 40> KB_KEYS{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",      "K",   "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",      "Y",   "Z", "0", "1",
    "2", "3", "4", "5", "6", "7", "8", "9", "-", "SPATIE", "WIS", "OK"};
inline constexpr int KB_COLS = 7;
inline constexpr int KB_SPACE = 37;
inline constexpr int KB_DELETE = 38;
inline constexpr int KB_OK = 39;
inline constexpr int KB_NAME_MAX = 12;

enum class KbMove { Left, Right, Up, Down };

// The key the cursor reaches; up and down wrap within the column, left and right over the whole grid.
int kb_move(int cursor, KbMove move);

// What the key shows: the blank and the delete key have signs, the others their own text.
std::string kb_face(int key);

// The text after pressing a key other than "OK": a letter while there is room, a blank only between
// words, "WIS" takes the last character (not byte) away.
std::string kb_type(const std::string& text, int key);

}  // namespace pf
