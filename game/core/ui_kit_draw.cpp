// The kit's drawn controls: chequered flags, block meters, the warm backdrop and the icons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_texture.h"
#include "game/core/player_record.h"
#include "game/core/ui_kit.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// The drawing function runs long after the factory has returned, so the callers capture sizes and
// colours by value. The size is a minimum; the drawings use their captured size and do not stretch
// with the layout.
std::unique_ptr<ui::Control> drawn(const char* name, Vec2 size, std::function<void(ui::Control&)> fn) {
    auto c = std::make_unique<ui::Control>(name);
    c->custom_minimum_size = size;
    c->mouse_filter = ui::MouseFilter::Ignore;
    c->on_draw = std::move(fn);
    return c;
}

float deg(float d) {
    return d * eng::PI_F / 180.0f;
}

}  // namespace

std::unique_ptr<ui::Control> UiKit::checker(float h) {
    return drawn("Checker", Vec2(1.3f * h, h), [h](ui::Control& c) {
        const float cell = h / 3.0f;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                // Only every other cell is painted; the gaps show what lies behind the flag.
                if ((i + j) % 2 != 0) continue;
                // Upper rows shift further right, which gives the flag the lean of the panels. At
                // height 30 a cell is 10, so the rows shift by 3.6, 1.8 and 0.
                const Vec2 at(0.95f * cell * float(i) + float(2 - j) * cell * SKEW, cell * float(j));
                c.draw_rect(ui::Rect2(at, Vec2(0.9f * cell)), COLOR_CREAM);
            }
    });
}

std::unique_ptr<ui::Control> UiKit::blocks(double value, int count, Vec2 block, Color fill) {
    auto meter =
        drawn("Blocks", Vec2(float(count) * (block.x + 8.0f), block.y), [count, block, fill](ui::Control& c) {
            const float bw = block.x, bh = block.y, lean = bh * SKEW;
            // Read at each drawing rather than captured, so set_blocks() needs only to store a
            // number and ask for a redraw.
            const double v = c.get_meta("value").as_real(0.0);
            for (int i = 0; i < count; ++i) {
                const float x = float(i) * (bw + 8.0f);
                const Vec2 shape[4] = {{x + lean, 0}, {x + bw + lean, 0}, {x + bw, bh}, {x, bh}};
                // The whole block is painted in the empty colour first and the filled part goes
                // over it from the same left edge.
                c.draw_colored_polygon(shape, EMPTY_BLOCK, true);
                const float f = block_fill(v, i);
                if (f <= 0.0f) continue;
                // Only the width shrinks. The lean stays, so a partly filled block still ends in a
                // slanted edge.
                const float w = bw * f;
                const Vec2 part[4] = {{x + lean, 0}, {x + w + lean, 0}, {x + w, bh}, {x, bh}};
                c.draw_colored_polygon(part, fill, true);
                c.draw_line(Vec2(x + lean + 4, 5), Vec2(x + w + lean - 4, 5), Color(1, 1, 1, 0.45f), 3);
            }
        });
    meter->set_meta("value", value);
    return meter;
}

float UiKit::block_fill(double value, int index) {
    // A value of 2.5 fills blocks 0 and 1, half of block 2 and nothing of the later ones. Values
    // below zero or above the block count are cut off by the clamp.
    return float(std::clamp(value - double(index), 0.0, 1.0));
}

void UiKit::set_blocks(ui::Control& meter, double value) {
    // The key must be the one that the drawing in blocks() reads; on another control this changes
    // nothing visible by itself.
    meter.set_meta("value", value);
    meter.queue_redraw();
}

std::unique_ptr<ui::TextureRect> UiKit::backdrop() {
    constexpr int N = 64;
    auto tex = std::make_shared<ui::UiTexture>(N, N, 4);
    auto& px = tex->edit_pixels();
    const Color from = Color::hex(0xf6c27a), to = Color::hex(0xc9783a);
    const Vec2 dir(0.3f, 1.0f);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Samples at pixel centres, so the gradient is even on both sides of the texture.
            const Vec2 p((float(x) + 0.5f) / N, (float(y) + 0.5f) / N);
            // Position along the slanted direction, 0 at the top left corner. The middle gives
            // 0.65 / 1.09, about 0.6; the bottom right corner would give 1.19 and is held at 1.
            const float k = std::clamp(glm::dot(p, dir) / glm::dot(dir, dir), 0.0f, 1.0f);
            const Color c = from.lerp(to, k);
            uint8_t* o = &px[(size_t(y) * N + size_t(x)) * 4];
            o[0] = uint8_t(std::lround(c.r * 255)), o[1] = uint8_t(std::lround(c.g * 255));
            o[2] = uint8_t(std::lround(c.b * 255)), o[3] = 255;
        }
    auto rect = std::make_unique<ui::TextureRect>("Backdrop");
    rect->texture = tex;
    // The small texture must not set the control's size; it is stretched over the whole parent
    // instead.
    rect->ignore_texture_size = true;
    rect->stretch_mode = ui::TextureRect::StretchMode::Scale;
    rect->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    rect->mouse_filter = ui::MouseFilter::Ignore;
    return rect;
}

std::unique_ptr<ui::Control> UiKit::lock_icon(float s, Color color) {
    return drawn("LockIcon", Vec2(s), [s, color](ui::Control& c) {
        const Vec2 centre(0.5f * s, 0.44f * s);
        const float r = 0.24f * s;
        // With y pointing down, 180 to 360 degrees is the upper half of the circle. The wider dark
        // arc goes first and leaves a rim of 0.035 s on each side of the coloured one.
        c.draw_arc(centre, r, deg(180), deg(360), 16, COLOR_NAVY_DARK, 0.17f * s, true);
        c.draw_arc(centre, r, deg(180), deg(360), 16, color, 0.1f * s, true);
        // The body starts at the height where the arc ends, and it is drawn later, so its dark
        // edge covers the ends of the shackle.
        const ui::Rect2 body(0.14f * s, 0.44f * s, 0.72f * s, 0.5f * s);
        auto rounded = [&c](const ui::Rect2& r, float radius, Color col) {
            ui::StyleBoxFlat st;
            st.bg_color = col;
            st.set_corner_radius_all(radius);
            st.shadow_size = 0;
            c.draw_style_box(st, r);
        };
        const float edge = 0.04f * s;
        rounded(body.grow(edge), std::floor(0.1f * s), COLOR_NAVY_DARK);
        rounded(body, std::floor(0.08f * s), color);
        const Vec2 mid = body.center();
        // Circle and slot overlap to form one keyhole.
        c.draw_circle(mid - Vec2(0, 0.04f * s), 0.07f * s, COLOR_NAVY_DARK);
        c.draw_rect(ui::Rect2(mid.x - 0.03f * s, mid.y - 0.02f * s, 0.06f * s, 0.13f * s), COLOR_NAVY_DARK);
    });
}

std::unique_ptr<ui::Control> UiKit::star_icon(float s, bool filled) {
    auto star = drawn("StarIcon", Vec2(s), [s](ui::Control& c) {
        // Looked up at drawing, so changing "filled" and redrawing switches the star. Without the
        // entry it counts as filled.
        const bool full = c.has_meta("filled") ? c.get_meta("filled").truthy() : true;
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, starting straight up; even ones are the five tips and
            // odd ones the notches between them.
            const float a = deg(-90.0f + 36.0f * float(i));
            const float r = (i % 2 == 0 ? 0.5f : 0.22f) * s;
            // The centre sits a little below the middle because a star reaches less far down than
            // up: its top tip is at 0.04 s and its lower tips at about 0.945 s.
            pts.push_back(Vec2(0.5f * s, 0.54f * s) + Vec2(std::cos(a), std::sin(a)) * r);
        }
        if (full) {
            c.draw_colored_polygon(pts, COLOR_YELLOW, true);
            c.draw_closed_polyline(pts, COLOR_NAVY_DARK, std::max(2.0f, 0.07f * s), true);
        } else {
            c.draw_colored_polygon(pts, COLOR_NAVY_DARK.with_alpha(0.75f), true);
            c.draw_closed_polyline(pts, Color(1, 1, 1, 0.28f), std::max(2.0f, 0.05f * s), true);
        }
    });
    star->set_meta("filled", filled);
    return star;
}

std::unique_ptr<ui::Control> UiKit::star_row(int count, float size, int total) {
    auto row = std::make_unique<ui::HBoxContainer>("StarRow");
    row->separation = std::floor(0.12f * size);
    row->mouse_filter = ui::MouseFilter::Ignore;
    // A count of 2 out of 3 gives two filled stars and an empty one. A count above the total fills
    // them all, without adding more.
    for (int i = 0; i < total; ++i) row->add_child(star_icon(size, i < count));
    return row;
}

std::unique_ptr<ui::Control> UiKit::check_icon(bool ok, float s) {
    return drawn("CheckIcon", Vec2(s), [ok, s](ui::Control& c) {
        const Vec2 m(0.5f * s);
        // The larger dark disc stays visible as a rim of 0.06 s around the coloured one.
        c.draw_circle(m, 0.48f * s, COLOR_NAVY_DARK);
        c.draw_circle(m, 0.42f * s, ok ? Color::hex(0x3cc24a) : Color::hex(0xe5483b));
        // Strokes never get thinner than 3: at size 20 the share would be only 2.4.
        const float w = std::max(3.0f, 0.12f * s);
        const Color white(1, 1, 1);
        if (ok) {
            const Vec2 tick[3] = {m + Vec2(-0.2f, 0) * s, m + Vec2(-0.05f, 0.15f) * s,
                                  m + Vec2(0.22f, -0.14f) * s};
            c.draw_polyline(tick, white, w, true);
        } else {
            c.draw_line(m + Vec2(-0.15f, -0.15f) * s, m + Vec2(0.15f, 0.15f) * s, white, w, true);
            c.draw_line(m + Vec2(0.15f, -0.15f) * s, m + Vec2(-0.15f, 0.15f) * s, white, w, true);
        }
    });
}

std::pair<int, int> UiKit::unlock_progress(const CarInfo& car, const PlayerRecord& record) {
    if (!car.unlock) return {0, 0};
    const int needed = car.unlock->value;
    int64_t current = 0;
    // The tables won are kept as a collection, so their number is its size. Any other rule names a
    // counter in stats, and one that is not there yet counts as 0.
    if (car.unlock->stat == "tables_won") {
        current = int64_t(record.tables_won.size());
    } else {
        auto it = record.stats.find(std::string(car.unlock->stat));
        if (it != record.stats.end()) current = it->second;
    }
    // Capped while still 64 bits wide, so a huge counter cannot overflow the int: 12 of 10 needed
    // is reported as 10 of 10.
    return {int(std::min<int64_t>(current, needed)), needed};
}

}  // namespace pf
