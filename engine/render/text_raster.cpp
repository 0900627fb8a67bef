/*
 * Turns a line of text into RGBA pixels in stages. The font name is resolved to a file, the UTF-8
 * is decoded, and FreeType renders each glyph, which is copied and placed along a pen position.
 * The glyphs are then merged into one coverage map, a grown copy of it forms the outline, and the
 * two are blended into straight alpha. Failures on the way return an empty raster.
 */
#include "engine/render/text_raster.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/paths.h"

namespace eng {

namespace {

std::string find_font_file(const std::string& name) {
    // Failed lookups are stored too, as an empty path, so a missing font is not searched for
    // again.
    static std::map<std::string, std::string> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::string path;
#ifdef __EMSCRIPTEN__
    // A browser has no font list to ask: the one packed font serves every name.
    path = Paths::WEB_SYSTEM_FONT;
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(config, pat, &result);
        FcChar8* file = nullptr;
        // The file string belongs to match, so it is copied into path before the pattern is
        // destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
        FcConfigDestroy(config);
    }
#endif
    cache[name] = path;
    return path;
}

// Decodes UTF-8, skipping malformed bytes rather than reading past the end.
std::vector<uint32_t> decode_utf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        // The mask drops the length bits. For C3 A9, C3 & 1F is 3, and the loop makes (3 << 6) |
        // 29 = E9, all in hex.
        uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (ok) out.push_back(cp);
        // A broken sequence advances by one byte, so a valid character starting inside it is still
        // found.
        i += ok ? len : 1;
    }
    return out;
}

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

}  // namespace

TextRaster rasterize_text(const std::string& utf8, int font_size, const Color& fill, int outline_size,
                          const Color& outline_color, const std::string& font_name) {
    TextRaster out;
    font_size = std::clamp(font_size, 1, 512);
    outline_size = std::clamp(outline_size, 0, 64);
    std::string path = find_font_file(font_name);
    if (path.empty()) return out;
    // The library is opened once and shared by later calls; each call opens its own face.
    static FtLibrary ft;
    if (!ft.lib) return out;
    FT_Face face = nullptr;
    if (FT_New_Face(ft.lib, path.c_str(), 0, &face) != 0) return out;
    // Closes the face on every return below.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> guard(face, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font_size));

    auto codepoints = decode_utf8(utf8);
    // FreeType metrics are in 1/64 pixel, and the descender is negative below the baseline. The
    // shift rounds down before the sign flips, so -480 (-7.5 pixels) becomes 8 rows.
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    int pen = 0;
    struct Placed {
        int x, y, w, h;
        std::vector<uint8_t> alpha;
    };
    std::vector<Placed> glyphs;
    for (uint32_t cp : codepoints) {
        // A character that fails to load is skipped and takes no width.
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts up from the baseline, so subtracting it from the ascender gives a row
        // counted down from the top.
        Placed p{pen + g->bitmap_left,
                 ascender - g->bitmap_top,
                 static_cast<int>(g->bitmap.width),
                 static_cast<int>(g->bitmap.rows),
                 {}};
        p.alpha.resize(static_cast<size_t>(p.w) * p.h);
        // The glyph slot is reused by the next load, hence the copy. Source rows are stepped by
        // pitch, which can differ from the width.
        for (int row = 0; row < p.h; ++row)
            for (int col = 0; col < p.w; ++col)
                p.alpha[static_cast<size_t>(row) * p.w + col] = g->bitmap.buffer[row * g->bitmap.pitch + col];
        glyphs.push_back(std::move(p));
        pen += static_cast<int>(g->advance.x >> 6);
    }
    // This tests advance, not ink, so a string of spaces still gives a raster, a fully transparent
    // one.
    if (pen <= 0) return out;
    // Room on each side for the outline plus one pixel: a pen of 100 and an outline of 4 give a
    // pad of 5 and a width of 110.
    int pad = outline_size + 1;
    int w = pen + pad * 2;
    int h = ascender + descender + pad * 2;
    std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);
    for (const auto& g : glyphs)
        for (int row = 0; row < g.h; ++row)
            for (int col = 0; col < g.w; ++col) {
                int x = g.x + col + pad, y = g.y + row + pad;
                // Glyphs can reach outside their advance or the font's line height; what falls
                // beyond the padding is cut.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                float& c = cover[static_cast<size_t>(y) * w + x];
                // Taking the maximum keeps overlapping glyphs from adding up past full coverage.
                c = std::max(c, g.alpha[static_cast<size_t>(row) * g.w + col] / 255.0f);
            }
    // The outline is the coverage grown by a disc of outline_size pixels.
    std::vector<float> ring(cover);
    if (outline_size > 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float m = 0.0f;
                // Coverage cannot exceed 1, so the search stops after the row that reaches it.
                for (int dy = -outline_size; dy <= outline_size && m < 1.0f; ++dy)
                    for (int dx = -outline_size; dx <= outline_size; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                        // Softens the disc's rim: with an outline of 4, a distance of 3.5 or less
                        // counts fully, 4 counts half and 4.5 or more not at all.
                        float edge = std::clamp(outline_size + 0.5f - d, 0.0f, 1.0f);
                        m = std::max(m, cover[static_cast<size_t>(yy) * w + xx] * edge);
                    }
                ring[static_cast<size_t>(y) * w + x] = m;
            }
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < cover.size(); ++i) {
        float f = cover[i] * fill.a;
        float o = ring[i] * outline_color.a;
        // The fill lies over the outline, which shows through where the fill is partly
        // transparent.
        float a = f + o * (1.0f - f);
        auto mixc = [&](float fc, float oc) {
            // Dividing by the combined alpha gives straight alpha. White fill at 0.5 over an
            // opaque black outline has a = 1 and v = 0.5, stored as 128. The threshold avoids
            // dividing by zero on empty pixels.
            float v = a > 1e-6f ? (fc * f + oc * o * (1.0f - f)) / a : 0.0f;
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        out.rgba[i * 4 + 0] = mixc(fill.r, outline_color.r);
        out.rgba[i * 4 + 1] = mixc(fill.g, outline_color.g);
        out.rgba[i * 4 + 2] = mixc(fill.b, outline_color.b);
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return out;
}

}  // namespace eng
