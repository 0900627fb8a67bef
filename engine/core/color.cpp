/*
 * Converts colours to and from hex text, where two digits hold one component and alpha comes last.
 * A failed parse leaves the output colour untouched.
 */
#include "engine/core/color.h"

#include <cmath>
#include <cstdio>

namespace eng {

bool Color::from_html(const std::string& text, Color& out) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * 16 + uint32_t(d);
    }
    if (s.size() == 6) {
        out = Color::hex(v);
    } else {
        // For "e63b2eff" the shift leaves e63b2e as the colour, and ff gives alpha 1.
        out = Color::hex(v >> 8, (v & 0xff) / 255.0f);
    }
    return true;
}

std::string Color::to_html(bool with_alpha) const {
    // Clamping first keeps each component within two digits; 0.5 becomes 127.5, rounded to 128,
    // "80".
    auto byte = [](float f) {
        float c = f < 0 ? 0 : (f > 1 ? 1 : f);
        return unsigned(std::lround(c * 255.0f));
    };
    char buf[16];
    if (with_alpha)
        std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
    else
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(r), byte(g), byte(b));
    return buf;
}

}  // namespace eng
