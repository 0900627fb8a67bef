/*
 * Turns UTF-8 bytes into code points and back, and upper-cases text one code point at a time. The
 * functions that read UTF-8 walk it with decode_one, which moves the index forward on any input,
 * so their loops end even on broken bytes. Those that build UTF-8 go through utf8_append, which
 * keeps surrogates and out-of-range values from being written.
 */
#include "engine/core/utf8.h"

#include <locale.h>
#include <wctype.h>

namespace eng {

namespace {

// Decodes one code point at text[i]; advances i past what was consumed (always at least one byte).
char32_t decode_one(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, so it is refused
    // as overlong.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return REPLACEMENT_CHAR;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size()) {
            // Skips the lead byte alone, so what follows is read afresh: E2 41 gives U+FFFD and
            // then 'A'.
            ++i;
            return REPLACEMENT_CHAR;
        }
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return REPLACEMENT_CHAR;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return REPLACEMENT_CHAR;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::u32string utf8_decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) out.push_back(decode_one(text, i));
    return out;
}

void utf8_append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT_CHAR;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8_encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) utf8_append(out, cp);
    return out;
}

size_t utf8_length(std::string_view text) {
    size_t n = 0;
    size_t i = 0;
    while (i < text.size()) {
        decode_one(text, i);
        ++n;
    }
    return n;
}

std::string utf8_prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) decode_one(text, i);
    return std::string(text.substr(0, i));
}

char32_t upper_case(char32_t cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    // The process locale may be plain "C"; this one is only read, never installed.
    static const locale_t utf8 = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
        // Null when neither locale exists; upper_case then uses the ranges below.
        return l;
    }();
    if (utf8) return char32_t(towupper_l(wint_t(cp), utf8));
    // 0xF7 is the division sign, not a letter. 0xE9 becomes 0xC9.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    return cp;
}

std::string utf8_upper(std::string_view text) {
    std::string out;
    // Only a first guess: one broken byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) utf8_append(out, upper_case(decode_one(text, i)));
    return out;
}

}  // namespace eng
