/*
 * Reduces typed text to the characters a name may hold, one decoded character at a time.
 */
#include "game/screens/name_filter.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "game/core/player_name.h"

namespace pf {

namespace {
constexpr std::u32string_view ACCENTED = U"ÀÁÂÄÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜ";
}

bool is_name_char(char32_t c) {
    return c == U' ' || c == U'-' || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           ACCENTED.find(c) != std::u32string_view::npos;
}

std::string filter_name(std::string_view text, int max_len) {
    std::u32string kept;
    for (char32_t c : eng::utf8_decode(eng::utf8_upper(text))) {
        // Only kept characters count towards the limit, so dropped ones use up no room: "j_o!"
        // gives "JO".
        if (int(kept.size()) >= max_len) break;
        if (is_name_char(c)) kept.push_back(c);
    }
    return eng::utf8_encode(kept);
}

}  // namespace pf
