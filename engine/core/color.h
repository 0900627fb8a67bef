// Linear-free RGBA colour as the game writes it (sRGB components 0..1, hex literals).
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB
    static constexpr Color hex(uint32_t rgb, float alpha = 1.0f) {
        return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
    }
    // "e63b2e", "#e63b2e" or "e63b2eff"; false when the text is not a colour.
    static bool from_html(const std::string& text, Color& out);
    std::string to_html(bool with_alpha = true) const;
    Color lerp(const Color& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

}  // namespace eng
