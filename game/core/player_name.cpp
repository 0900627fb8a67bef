/*
 * Works on decoded code points rather than bytes, so multi-byte letters and blanks such as U+3000
 * are judged whole, then encodes the result back to UTF-8.
 */
#include "game/core/player_name.h"

#include "engine/core/utf8.h"

namespace pf {

namespace {

bool is_blank_cp(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' || cp == 0xA0 ||
           cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A);
}

bool is_control_cp(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

bool is_blank(std::string_view text) {
    // Empty text has no code point to fail the test, so it counts as blank.
    for (char32_t cp : eng::utf8_decode(text))
        if (!is_blank_cp(cp)) return false;
    return true;
}

std::string trim_blanks(std::string_view text) {
    const std::u32string cps = eng::utf8_decode(text);
    size_t b = 0, e = cps.size();
    while (b < e && is_blank_cp(cps[b])) ++b;
    while (e > b && is_blank_cp(cps[e - 1])) --e;
    return eng::utf8_encode(std::u32string_view(cps).substr(b, e - b));
}

std::string normalize_player_name(std::string_view text, int max_chars) {
    std::u32string cps;
    for (char32_t cp : eng::utf8_decode(text)) {
        // Dropped before the trim, so a blank behind a control character still reaches the end and
        // goes. Tab and newline are controls too: "A\tB" becomes "AB".
        if (cp == eng::REPLACEMENT_CHAR || is_control_cp(cp)) continue;
        cps.push_back(cp);
    }
    size_t b = 0, e = cps.size();
    while (b < e && is_blank_cp(cps[b])) ++b;
    while (e > b && is_blank_cp(cps[e - 1])) --e;
    std::string out;
    int kept = 0;
    // Counts only characters left after the trim; a max_chars of 0 or less gives an empty name.
    for (size_t i = b; i < e && kept < max_chars; ++i, ++kept) eng::utf8_append(out, eng::upper_case(cps[i]));
    return out;
}

}  // namespace pf
