#include "game/core/player_name.h"

#include <locale.h>
#include <wctype.h>

#include <vector>

namespace pf {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes UTF-8; an invalid or overlong sequence yields U+FFFD and skips one byte.
std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool is_blank_cp(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' || cp == 0xA0 ||
           cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A);
}

bool is_control_cp(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

// The case table of the C.UTF-8 locale knows every script; the process locale may be plain "C".
char32_t to_upper(char32_t cp) {
    static locale_t utf8 = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
        return l;
    }();
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    if (utf8) return char32_t(towupper_l(wint_t(cp), utf8));
    // Latin-1 letters still work without the locale.
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 32;
    return cp;
}

}  // namespace

bool is_blank(std::string_view text) {
    for (char32_t cp : decode(text))
        if (!is_blank_cp(cp)) return false;
    return true;
}

std::string trim_blanks(std::string_view text) {
    std::vector<char32_t> cps = decode(text);
    size_t b = 0, e = cps.size();
    while (b < e && is_blank_cp(cps[b])) ++b;
    while (e > b && is_blank_cp(cps[e - 1])) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) encode(cps[i], out);
    return out;
}

std::string utf8_upper(std::string_view text) {
    std::string out;
    for (char32_t cp : decode(text)) encode(to_upper(cp), out);
    return out;
}

std::string normalize_player_name(std::string_view text, int max_chars) {
    std::vector<char32_t> cps;
    for (char32_t cp : decode(text)) {
        if (cp == REPLACEMENT || is_control_cp(cp)) continue;
        cps.push_back(cp);
    }
    size_t b = 0, e = cps.size();
    while (b < e && is_blank_cp(cps[b])) ++b;
    while (e > b && is_blank_cp(cps[e - 1])) --e;
    std::string out;
    int kept = 0;
    for (size_t i = b; i < e && kept < max_chars; ++i, ++kept) encode(to_upper(cps[i]), out);
    return out;
}

}  // namespace pf
