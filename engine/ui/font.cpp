/*
 * Turns UTF-8 text into widths, wrapped lines and textured rectangles. Text is decoded to code
 * points, glyph_ref picks a face and glyph index for each, and glyph rasterises it once into the
 * atlas; measuring, wrapping and drawing then read the same cached advances, so they agree. Opened
 * faces are shared between a font and its slanted copies, while atlas and caches belong to one
 * Font. Const calls also fill caches and change the size set on the face, so fonts that share a
 * face must not be used from two threads at once.
 */
#include "engine/ui/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/paths.h"
#include "engine/core/utf8.h"

namespace eng::ui {

struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<unsigned char> bytes;  // FreeType reads from memory for the face's whole life
    int current_size = -1;
    // Only a font from a file borrows; the system font is the one it would borrow from.
    bool may_borrow = false;
    bool borrow_tried = false;
    std::shared_ptr<FontFace> borrowed;

    // Opened on the first missing character, so a game whose texts all fit its font never pays for it.
    FontFace* borrowed_face();

    // The stroker and face were created from the library, so they go first. The byte buffer is a
    // member and is freed after this body, when FreeType no longer reads it.
    ~FontFace() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // The size is state of the shared face, so call this before loading a glyph or reading metrics
    // or kerning; another size may have been set since. A repeated size costs nothing.
    void set_size(int size) {
        if (size != current_size) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            current_size = size;
        }
    }
};

namespace {

constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 512;  // larger sizes would not fit an atlas page

int clamp_size(int size) {
    return std::clamp(size, MIN_SIZE, MAX_SIZE);
}

// Returns nullptr on any failure, and the FontFace destructor then releases whatever was already
// opened. Faces without scalable outlines are refused, because glyphs are sheared and stroked as
// outlines.
std::shared_ptr<FontFace> open_face(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto face = std::make_shared<FontFace>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->bytes.empty()) return nullptr;
    if (FT_Init_FreeType(&face->library) != 0) return nullptr;
    if (FT_New_Memory_Face(face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                           &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->face)) return nullptr;
    FT_Stroker_New(face->library, &face->stroker);
    return face;
}

}  // namespace

// One attempt per face: a failed search is remembered too, so missing characters do not repeat it.
// The borrowed face keeps may_borrow false, so borrowing never chains.
FontFace* FontFace::borrowed_face() {
    if (!may_borrow) return nullptr;
    if (!borrow_tried) {
        borrow_tried = true;
        const std::string path = find_system_font("DejaVu Sans:bold");
        if (!path.empty()) borrowed = open_face(path);
    }
    return borrowed.get();
}

// The web build ignores the pattern and offers one fixed file. On the desktop fontconfig returns
// its closest match, so the file may belong to another family than the one asked for.
std::string find_system_font(const std::string& pattern) {
#ifdef __EMSCRIPTEN__
    // A browser has no font list to ask.
    (void)pattern;
    std::error_code ec;
    return std::filesystem::is_regular_file(Paths::WEB_SYSTEM_FONT, ec) ? Paths::WEB_SYSTEM_FONT : "";
#else
    std::string result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
        // Both substitutions complete the pattern and have to run before FcFontMatch.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied into result before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return result;
#endif
}

Font::Font(std::shared_ptr<FontFace> face, std::string path, bool system, float skew)
    : face_(std::move(face)),
      path_(std::move(path)),
      system_(system),
      skew_(skew),
      atlas_(std::make_shared<FontAtlas>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
    auto face = open_face(path);
    if (!face) return nullptr;
    face->may_borrow = true;
    return std::shared_ptr<Font>(new Font(std::move(face), path, false, 0.0f));
}

// Moves on to the next pattern when no path is found or its file cannot be opened. may_borrow
// stays false here.
std::shared_ptr<Font> Font::load_system(const std::string& pattern) {
    for (const std::string& p : {pattern, std::string("DejaVu Sans:bold"), std::string("sans-serif")}) {
        std::string path = find_system_font(p);
        if (path.empty()) continue;
        if (auto face = open_face(path))
            return std::shared_ptr<Font>(new Font(std::move(face), path, true, 0.0f));
    }
    return nullptr;
}

// A file that exists but does not open does not end the search; the next name is tried, then the
// system font.
std::shared_ptr<Font> Font::load_default(const std::string& fonts_dir) {
    for (const char* name : {"LilitaOne-Regular.ttf", "LilitaOne-Regular.woff2", "LilitaOne-Regular.woff"}) {
        std::filesystem::path p = std::filesystem::path(fonts_dir) / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        if (auto font = load(p.string())) return font;
    }
    return load_system();
}

// Shares the opened face but starts with an empty atlas and caches, since slanted bitmaps differ
// from upright ones.
std::shared_ptr<Font> Font::slanted(float skew) const {
    return std::shared_ptr<Font>(new Font(face_, path_, system_, skew));
}

std::string Font::family_name() const {
    return face_->face->family_name ? face_->face->family_name : "";
}

const Font::Metrics& Font::metrics(int size) const {
    size = clamp_size(size);
    auto it = metrics_.find(size);
    if (it != metrics_.end()) return it->second;
    face_->set_size(size);
    const auto& m = face_->face->size->metrics;
    // FreeType gives 26.6 fixed point with a negative descender: 1216 and -320 become an ascent of
    // 19 and a descent of 5 pixels.
    Metrics out{m.ascender / 64.0f, -m.descender / 64.0f};
    return metrics_.emplace(size, out).first->second;
}

float Font::ascent(int size) const {
    return metrics(size).ascent;
}
float Font::descent(int size) const {
    return metrics(size).descent;
}

// Index 0 means the face lacks the character. The order is own face, borrowed face, then the
// replacement character. The cached raw face pointer stays valid because face_ owns both faces.
Font::GlyphRef Font::glyph_ref(char32_t cp) const {
    auto it = indices_.find(cp);
    if (it != indices_.end()) return it->second;
    GlyphRef ref{face_.get(), FT_Get_Char_Index(face_->face, cp)};
    if (ref.index == 0) {
        if (FontFace* other = face_->borrowed_face()) {
            if (uint32_t index = FT_Get_Char_Index(other->face, cp)) ref = {other, index};
        }
    }
    // The test against REPLACEMENT_CHAR ends the recursion when that character is missing as well;
    // index 0 is then kept.
    if (ref.index == 0 && cp != REPLACEMENT_CHAR) ref = glyph_ref(REPLACEMENT_CHAR);
    return indices_.emplace(cp, ref).first->second;
}

const Font::Glyph& Font::glyph(char32_t cp, int size, int outline) const {
    size = clamp_size(size);
    outline = std::clamp(outline, 0, 64);
    // The clamps above keep the fields apart: size fits its 16 bits and outline its 8. 'A' (0x41)
    // at size 32 with outline 2 gives 0x41002002.
    const uint64_t key = (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size) << 8) |
                         static_cast<uint64_t>(outline);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    const GlyphRef ref = glyph_ref(cp);
    FT_Face face = ref.face->face;
    ref.face->set_size(size);
    // In 16.16 fixed point a skew of 0.25 becomes 0x4000, moving a point 8 pixels up by 2 to the
    // right. The transform is cleared right after loading because the face is shared with fonts of
    // other skews.
    FT_Matrix shear{0x10000, static_cast<FT_Fixed>(std::lround(skew_ * 0x10000)), 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
    const bool loaded = FT_Load_Glyph(face, ref.index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0;
    FT_Set_Transform(face, nullptr, nullptr);
    if (loaded) {
        g.advance = face->glyph->advance.x / 64.0f;
        FT_Glyph ft_glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &ft_glyph) == 0) {
            if (outline > 0 && ft_glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The radius is in 1/64 pixel, so outline 2 is 128. Taking the outside border
                // gives a grown solid letter, which the fill later covers, rather than a ring.
                FT_Stroker_Set(ref.face->stroker, outline * 64, FT_STROKER_LINECAP_ROUND,
                               FT_STROKER_LINEJOIN_ROUND, 0);
                FT_Glyph_StrokeBorder(&ft_glyph, ref.face->stroker, 0, 1);
            }
            if (FT_Glyph_To_Bitmap(&ft_glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* bg = reinterpret_cast<FT_BitmapGlyph>(ft_glyph);
                const FT_Bitmap& bm = bg->bitmap;
                if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    const unsigned char* top = bm.buffer;
                    // With a negative pitch the top row is last in memory; starting there and
                    // stepping by the pitch still copies rows from top to bottom.
                    if (bm.pitch < 0) top = bm.buffer + static_cast<long>(bm.rows - 1) * -bm.pitch;
                    if (auto slot = atlas_->insert(static_cast<int>(bm.width), static_cast<int>(bm.rows), top,
                                                   bm.pitch)) {
                        g.has_bitmap = true;
                        g.slot = *slot;
                        // FreeType measures top upward from the baseline while y grows downward
                        // here, hence the minus.
                        g.offset = Vec2(static_cast<float>(bg->left), static_cast<float>(-bg->top));
                    }
                }
            }
            FT_Done_Glyph(ft_glyph);
        }
    }
    // Blank and failed glyphs are cached too, so they are not tried again. References into the map
    // survive later insertions.
    return glyphs_.emplace(key, g).first->second;
}

float Font::kern(char32_t left, char32_t right, int size) const {
    if (!kerning) return 0.0f;
    const GlyphRef a = glyph_ref(left), b = glyph_ref(right);
    // Pairs are only kerned within one face; across faces there is no table to ask.
    if (a.face != b.face || !FT_HAS_KERNING(a.face->face)) return 0.0f;
    a.face->set_size(clamp_size(size));
    FT_Vector delta{0, 0};
    FT_Get_Kerning(a.face->face, a.index, b.index, FT_KERNING_DEFAULT, &delta);
    return delta.x / 64.0f;
}

float Font::string_width(std::string_view utf8, int size) const {
    return string_size(utf8, size).x;
}

// Empty text measures zero wide and one line high. Clearing prev at a newline prevents kerning
// across lines.
Vec2 Font::string_size(std::string_view utf8, int size) const {
    float widest = 0.0f, x = 0.0f;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t cp : utf8_decode(utf8)) {
        if (cp == U'\n') {
            widest = std::max(widest, x);
            x = 0.0f;
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) x += kern(prev, cp, size);
        x += glyph(cp, size, 0).advance;
        prev = cp;
    }
    widest = std::max(widest, x);
    return {widest, lines * line_height(size)};
}

// With a positive width, runs of spaces collapse to one and those at line ends vanish; otherwise
// each paragraph is kept as written.
std::vector<std::string> Font::wrap(std::string_view utf8, int size, float width) const {
    std::vector<std::string> lines;
    const std::u32string text = utf8_decode(utf8);
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string para =
            text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (width <= 0.0f) {
            lines.push_back(utf8_encode(para));
        } else {
            std::u32string line;
            float line_w = 0.0f;
            const float space_w = glyph(U' ', size, 0).advance;
            size_t i = 0;
            bool any = false;
            while (i < para.size()) {
                if (para[i] == U' ') {
                    ++i;
                    continue;
                }
                size_t j = para.find(U' ', i);
                if (j == std::u32string::npos) j = para.size();
                std::u32string word = para.substr(i, j - i);
                float word_w = string_width(utf8_encode(word), size);
                // With width 100, a line of 60 and a space of 5, a word of 35 still fits; one of
                // 40 starts a new line.
                if (!line.empty() && line_w + space_w + word_w <= width) {
                    line += U' ';
                    line += word;
                    line_w += space_w + word_w;
                } else {
                    if (!line.empty()) lines.push_back(utf8_encode(line));
                    line.clear();
                    line_w = 0.0f;
                    // A word wider than the line is cut between characters.
                    while (word_w > width && word.size() > 1) {
                        size_t cut = 1;
                        float w = 0.0f;
                        for (size_t k = 0; k < word.size(); ++k) {
                            float gw = glyph(word[k], size, 0).advance;
                            // The k > 0 test takes at least one character even if it is too wide,
                            // so each cut makes progress. With width 50 and advances of 20,
                            // "abcde" gives "ab", "cd" and leaves "e" as the open line.
                            if (k > 0 && w + gw > width) break;
                            w += gw;
                            cut = k + 1;
                        }
                        if (cut >= word.size()) break;
                        lines.push_back(utf8_encode(word.substr(0, cut)));
                        word = word.substr(cut);
                        word_w = string_width(utf8_encode(word), size);
                    }
                    line = word;
                    line_w = word_w;
                }
                any = true;
                i = j;
            }
            // A paragraph without words still yields one empty line, so "a\n\nb" wraps to three.
            if (!line.empty() || !any) lines.push_back(utf8_encode(line));
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Font::draw_string(DrawList& list, Vec2 pos, std::string_view utf8, int size, Color color,
                       int outline_size, Color outline_color) const {
    const std::u32string text = utf8_decode(utf8);
    const float inv = 1.0f / static_cast<float>(atlas_->page_size());
    // Each pass walks the whole string, so no outline can cover a neighbour's fill.
    auto pass = [&](int outline, Color c) {
        float x = pos.x;
        char32_t prev = 0;
        for (char32_t cp : text) {
            if (prev) x += kern(prev, cp, size);
            // This may add an atlas page, so the page is looked up only afterwards.
            const Glyph& g = glyph(cp, size, outline);
            if (g.has_bitmap) {
                const Rect2 r(Vec2(x, pos.y) + g.offset, Vec2(g.slot.width, g.slot.height));
                const Rect2 uv(Vec2(g.slot.x, g.slot.y) * inv, Vec2(g.slot.width, g.slot.height) * inv);
                list.texture_rect(r, atlas_->page(g.slot.page), uv, c);
            }
            // Stroked glyphs keep the fill's advance so both passes line up.
            x += outline > 0 ? glyph(cp, size, 0).advance : g.advance;
            prev = cp;
        }
    };
    if (outline_size > 0 && outline_color.a > 0.0f) pass(outline_size, outline_color);
    pass(0, color);
}

}  // namespace eng::ui
