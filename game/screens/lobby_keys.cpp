/*
 * Pure functions over the key table: each gets the cursor, key or text and returns the new value,
 * so the caller keeps all state.
 */
#include "game/screens/lobby_keys.h"

#include "engine/core/utf8.h"

namespace pf {

namespace {
constexpr int KEY_COUNT = int(KB_KEYS.size());
}

int kb_move(int c, KbMove move) {
    switch (move) {
        case KbMove::Left:
            return c == 0 ? KEY_COUNT - 1 : c - 1;
        case KbMove::Right:
            return c == KEY_COUNT - 1 ? 0 : c + 1;
        case KbMove::Up:
            // The last row has five keys, so columns end at different rows: from 5, up adds 7 *
            // (34 / 7) = 28 and lands on 33, while from 0 it lands on 35.
            return c - KB_COLS >= 0 ? c - KB_COLS : c + KB_COLS * ((KEY_COUNT - 1 - c) / KB_COLS);
        case KbMove::Down:
            return c + KB_COLS < KEY_COUNT ? c + KB_COLS : c % KB_COLS;
    }
    return c;
}

std::string kb_face(int key) {
    if (key == KB_SPACE) return "\u2423";
    if (key == KB_DELETE) return "\u232B";
    if (key < 0 || key >= KEY_COUNT) return "";
    return std::string(KB_KEYS[size_t(key)]);
}

std::string kb_type(const std::string& text, int key) {
    std::u32string chars = eng::utf8_decode(text);
    if (key == KB_DELETE) {
        if (!chars.empty()) chars.pop_back();
    } else if (key == KB_SPACE) {
        // Room is counted in characters, not bytes; a leading or second blank is ignored.
        if (!chars.empty() && int(chars.size()) < KB_NAME_MAX && chars.back() != U' ') chars.push_back(U' ');
    } else if (key >= 0 && key < KB_OK && int(chars.size()) < KB_NAME_MAX) {
        chars += eng::utf8_decode(KB_KEYS[size_t(key)]);
    }
    return eng::utf8_encode(chars);
}

}  // namespace pf
