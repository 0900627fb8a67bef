// A vector font rendered through FreeType at any pixel size, with outlines (stroked glyphs) and an optional
// forward slant. Glyphs are rasterised on first use into a shared atlas; text is measured and wrapped here.
// A font loaded from a file borrows the characters it lacks (arrows, rarer letters) from the system bold sans,
// so a text never shows blanks where the game's own lettering has no glyph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font_atlas.h"

namespace eng::ui {

struct FontFace;  // FreeType library + face + file bytes

class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr when the file is missing or FreeType cannot read it (TTF, OTF, WOFF, WOFF2).
    static std::shared_ptr<Font> load(const std::string& path);
    // Through fontconfig; "DejaVu Sans:bold" by default. nullptr only when no font at all is installed.
    static std::shared_ptr<Font> load_system(const std::string& pattern = "DejaVu Sans:bold");
    // The game font from `fonts_dir` (LilitaOne-Regular .ttf, .woff2 or .woff) when present, else the system
    // bold sans.
    static std::shared_ptr<Font> load_default(const std::string& fonts_dir);

    // The same face with every glyph slanted: points move right by `skew` x their height above the baseline.
    std::shared_ptr<Font> slanted(float skew) const;

    const std::string& path() const { return path_; }
    bool is_system_font() const { return system_; }
    float skew() const { return skew_; }
    std::string family_name() const;

    float ascent(int size) const;
    float descent(int size) const;  // positive, below the baseline
    float line_height(int size) const { return ascent(size) + descent(size); }
    bool kerning = true;

    float string_width(std::string_view utf8, int size) const;
    // Width of the widest line and the height of all lines ('\n' breaks).
    Vec2 string_size(std::string_view utf8, int size) const;
    // Lines no wider than `width`, broken at spaces; a word longer than a line is broken between
    // characters. Explicit '\n' always breaks. width <= 0 breaks only at '\n'.
    std::vector<std::string> wrap(std::string_view utf8, int size, float width) const;

    // Draws one line with its baseline starting at `pos`. Outline first (behind), then the fill.
    void draw_string(DrawList& list, Vec2 pos, std::string_view utf8, int size, Color color,
                     int outline_size = 0, Color outline_color = Color(0, 0, 0)) const;

    const FontAtlas& atlas() const { return *atlas_; }

  private:
    struct Glyph {
        bool has_bitmap = false;
        AtlasSlot slot;
        Vec2 offset{0.0f};  // bitmap's top-left from the pen on the baseline
        float advance = 0.0f;
    };
    struct Metrics {
        float ascent = 0, descent = 0;
    };
    Font(std::shared_ptr<FontFace> face, std::string path, bool system, float skew);
    const Glyph& glyph(char32_t cp, int size, int outline) const;
    const Metrics& metrics(int size) const;
    float kern(char32_t left, char32_t right, int size) const;
    // The face that draws a character (this font's, or the borrowed one) and its glyph there.
    struct GlyphRef {
        FontFace* face = nullptr;
        uint32_t index = 0;
    };
    GlyphRef glyph_ref(char32_t cp) const;

    std::shared_ptr<FontFace> face_;
    std::string path_;
    bool system_ = false;
    float skew_ = 0.0f;
    std::shared_ptr<FontAtlas> atlas_;
    mutable std::unordered_map<uint64_t, Glyph> glyphs_;
    mutable std::unordered_map<int, Metrics> metrics_;
    mutable std::unordered_map<char32_t, GlyphRef> indices_;
};

// Path of the installed font fontconfig picks for the pattern; empty when none.
std::string find_system_font(const std::string& pattern);

}  // namespace eng::ui
