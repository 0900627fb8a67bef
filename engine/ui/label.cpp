/*
 * Lays out text in one style and draws it. The raw string is kept; displayed_text turns it into
 * what is shown, lines splits that by width, and both _minimum_size and _draw count those same
 * lines, so measuring and drawing agree. Font and size are looked up at each call, so a theme
 * change needs no copied state here.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"

namespace eng::ui {

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
    mouse_filter = MouseFilter::Ignore;
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    queue_redraw();
}

std::string Label::displayed_text() const {
    std::string t = tr(text_);
    // Translation comes first because text_ is the lookup key; an upper-cased key could miss its
    // entry.
    return uppercase ? utf8_upper(t) : t;
}

int Label::effective_font_size() const {
    if (font_size > 0) return font_size;
    if (UiRoot* root = ui_root()) return root->theme.font_size;
    return 16;
}

std::vector<std::string> Label::lines() const {
    auto f = resolve_font(font);
    const std::string t = displayed_text();
    if (!f) return {t};
    // Width 0 is what an unwrapped label passes, so the floor of 1 keeps a wrapping label that has
    // no width yet from passing it too.
    return f->wrap(t, effective_font_size(), autowrap ? std::max(size().x, 1.0f) : 0.0f);
}

Vec2 Label::_minimum_size() const {
    auto f = resolve_font(font);
    if (!f) return Vec2(0.0f);
    const int fs = effective_font_size();
    const float lh = f->line_height(fs);
    const auto ls = lines();
    Vec2 s(0.0f, lh * static_cast<float>(ls.size()));
    // With wrapping or clipping the width stays 0: the label then asks for no room for its text.
    if (!autowrap && !clip_text)
        for (const auto& l : ls) s.x = std::max(s.x, f->string_width(l, fs));
    if (clip_text) s.y = lh;  // one line at least; the rest is cut
    return s;
}

namespace {

// Cuts textured quads (four vertices each, as glyphs are drawn) to a rectangle, adjusting their UVs.
void clip_quads(DrawList& list, const Rect2& clip) {
    for (size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        CanvasVertex* v = &list.vertices[q];
        Vec2 lo = v[0].pos, hi = v[2].pos;
        Vec2 uv_lo = v[0].uv, uv_hi = v[2].uv;
        Vec2 clo = glm::max(lo, clip.position), chi = glm::min(hi, clip.end());
        // An emptied quad keeps its four vertices, because triangles refer to vertices by index.
        if (chi.x <= clo.x || chi.y <= clo.y) {
            for (int k = 0; k < 4; ++k) v[k].pos = clip.position;  // nothing left: an invisible point
            continue;
        }
        const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
        // Example: x from 0 to 10 with u from 0 to 1, cut at x = 4, gives u = 0.4.
        auto uv_at = [&](Vec2 p) { return uv_lo + (uv_hi - uv_lo) * ((p - lo) / span); };
        const Vec2 corners[4] = {clo, {chi.x, clo.y}, chi, {clo.x, chi.y}};
        for (int k = 0; k < 4; ++k) {
            v[k].pos = corners[k];
            v[k].uv = uv_at(corners[k]);
        }
    }
}

}  // namespace

// Compares resolved values, so a new theme font counts as a change too. A new field that affects
// drawing must also go into Look.
bool Label::_look_changed() {
    Look now{displayed_text(),
             resolve_font(font).get(),
             effective_font_size(),
             outline_size,
             font_color,
             outline_color,
             shadow_color,
             shadow_offset,
             horizontal_alignment,
             vertical_alignment,
             autowrap,
             clip_text};
    if (now == last_look_) return false;
    last_look_ = std::move(now);
    return true;
}

void Label::_draw() {
    auto f = resolve_font(font);
    if (!f) return;
    const int fs = effective_font_size();
    const float lh = f->line_height(fs);
    const auto ls = lines();
    const float total = lh * static_cast<float>(ls.size());
    float y = 0.0f;
    if (vertical_alignment == VAlign::Center) y = (size().y - total) * 0.5f;
    if (vertical_alignment == VAlign::Bottom) y = size().y - total;

    // A separate list, so that clipping touches this label's glyphs alone.
    DrawList text;
    for (const auto& line : ls) {
        // Height 50 and line height 20: the third line would end at 60, so drawing stops after
        // two. A line starting at or above the top is still drawn and then cut.
        if (clip_text && y + lh > size().y + 0.5f && y > 0.0f) break;
        const float w = f->string_width(line, fs);
        float x = 0.0f;
        if (horizontal_alignment == HAlign::Center) x = (size().x - w) * 0.5f;
        if (horizontal_alignment == HAlign::Right) x = size().x - w;
        const Vec2 base(std::round(x), std::round(y + f->ascent(fs)));
        if (shadow_color.a > 0.0f)
            f->draw_string(text, base + shadow_offset, line, fs, shadow_color, outline_size, shadow_color);
        f->draw_string(text, base, line, fs, font_color, outline_size, outline_color);
        y += lh;
    }
    if (clip_text) clip_quads(text, Rect2(Vec2(0.0f), size()));
    draw_list().append(text, Xform2(1.0f), Color(1, 1, 1, 1));
}

}  // namespace eng::ui
