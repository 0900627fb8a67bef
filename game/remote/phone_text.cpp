#include "game/remote/phone_text.h"

#include <algorithm>
#include <vector>

#include "game/core/player_name.h"
#include "game/remote/remote_constants.h"

namespace pf {

namespace {

// Decodes one code point at text[i]; returns its byte length, 0 when the bytes there are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
size_t decode(std::string_view text, size_t i, char32_t* out) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    }
    size_t len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t MIN_OF_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MIN_OF_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *out = cp;
    return len;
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

std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t len = decode(text, i, &cp);
        if (len == 0) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool is_control(char32_t cp) {
    // C0, DEL and C1, plus the line and paragraph separators that break a log line as well.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

std::string join(const std::vector<char32_t>& cps, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) encode(cps[i], out);
    return out;
}

}  // namespace

std::string utf8_cut(std::string_view text, size_t max_chars) {
    std::vector<char32_t> cps = code_points(text);
    return join(cps, 0, std::min(cps.size(), max_chars));
}

size_t utf8_length(std::string_view text) {
    return code_points(text).size();
}

std::string normalize_phone_name(std::string_view text) {
    return normalize_player_name(text, int(REMOTE_NAME_CHARS));
}

std::string printable_kind(std::string_view text) {
    std::vector<char32_t> cps;
    for (char32_t cp : code_points(text))
        if (!is_control(cp)) cps.push_back(cp);
    return join(cps, 0, std::min(cps.size(), REMOTE_KIND_CHARS));
}

}  // namespace pf
