/*
 * Builds small display graphics as plain controls that paint themselves through a draw callback.
 * What is fixed at creation is captured by the callback, while what may change later is stored on
 * the control as a named value and read at each draw. A caller therefore changes such a value and
 * then asks for a redraw, as set_bar does for bars. The shape helpers draw into a control they are
 * given, around a centre and at a scale, so icons of different sizes can share them.
 */
#include "game/match/hud_widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf::hud {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// Common base of the graphics here: a fixed minimum size, no part in mouse input, and fn as the
// painter. Since fn outlives the call that made it, the callbacks capture by value.
std::unique_ptr<ui::Control> drawn(const char* name, Vec2 size, std::function<void(ui::Control&)> fn) {
    auto c = std::make_unique<ui::Control>(name);
    c->custom_minimum_size = size;
    c->mouse_filter = ui::MouseFilter::Ignore;
    c->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    c->on_draw = std::move(fn);
    return c;
}

}  // namespace

// Other events return false. A primary press returns true even when on_press is empty.
bool PressArea::gui_input(const ui::GuiEvent& ev) {
    if (!ev.input.is_primary_pointer_press()) return false;
    if (on_press) on_press();
    return true;
}

void draw_bolt(ui::Control& c, Vec2 m, float h, Color fill, Color outline) {
    // Unit bolt in a 0.8 x 1 box centred on the origin.
    static const Vec2 UNIT[] = {{0.12f, -0.5f}, {-0.34f, 0.06f}, {-0.04f, 0.06f},
                                {-0.14f, 0.5f}, {0.34f, -0.1f},  {0.04f, -0.1f}};
    // Scales the unit shape by h and moves it to m. The outline is drawn over the fill and is
    // never thinner than 2: a height of 40 gives 2.8, while a height of 20 would give 1.4 and gets
    // 2.
    std::vector<Vec2> pts;
    for (Vec2 p : UNIT) pts.push_back(m + p * h);
    c.draw_colored_polygon(pts, fill, true);
    c.draw_closed_polyline(pts, outline, std::max(2.0f, 0.07f * h), true);
}

void draw_horn(ui::Control& c, Vec2 m, float s, Color icon, Color arcs) {
    // Mouthpiece, body and flared bell pointing right, sound arcs beyond the bell.
    const Vec2 o = m + Vec2(-0.12f * s, 0.0f);
    c.draw_rect(ui::Rect2(o + Vec2(-0.34f * s, -0.05f * s), Vec2(0.1f * s, 0.1f * s)), icon);
    c.draw_rect(ui::Rect2(o + Vec2(-0.26f * s, -0.09f * s), Vec2(0.2f * s, 0.18f * s)), icon);
    const Vec2 bell[4] = {o + Vec2(-0.08f * s, -0.09f * s), o + Vec2(0.2f * s, -0.26f * s),
                          o + Vec2(0.2f * s, 0.26f * s), o + Vec2(-0.08f * s, 0.09f * s)};
    c.draw_colored_polygon(bell, icon, true);
    const float pi = eng::PI_F;
    // Both arcs are centred on the mouth of the bell and span 45 degrees to either side. With the
    // shift to the left above, the outer one lies 0.36 s right of m.
    c.draw_arc(o + Vec2(0.2f * s, 0), 0.16f * s, -pi / 4, pi / 4, 10, arcs, 0.05f * s, true);
    c.draw_arc(o + Vec2(0.2f * s, 0), 0.28f * s, -pi / 4, pi / 4, 12, arcs, 0.05f * s, true);
}

void draw_arrowhead(ui::Control& c, Vec2 m, float s, float angle, Color color) {
    const Vec2 dir(std::cos(angle), std::sin(angle));
    // `side` is `dir` turned by a quarter, so the offsets below hold for any angle. The third
    // point lies just 0.1 s behind the centre, between wings 0.35 s behind it, which cuts the
    // notch into the back of the head.
    const Vec2 side(-dir.y, dir.x);
    const Vec2 tip = m + dir * (0.55f * s);
    const Vec2 back = m - dir * (0.35f * s);
    const Vec2 pts[4] = {tip, back + side * (0.45f * s), m - dir * (0.1f * s), back - side * (0.45f * s)};
    c.draw_colored_polygon(pts, color, true);
}

std::unique_ptr<ui::Control> bolt_icon(float h) {
    return drawn("Bolt", Vec2(0.8f * h, h), [h](ui::Control& c) {
        // The bolt is drawn at 0.96 of the cell's height to leave a little room for its outline:
        // 38.4 in a cell of 40.
        draw_bolt(c, Vec2(0.4f * h, 0.5f * h), h * 0.96f, COLOR_YELLOW, COLOR_NAVY_DARK);
    });
}

std::unique_ptr<ui::Control> pips(int count, int wins) {
    // A negative count is treated as none. Each pip is 20 wide with a gap of 4 and no gap after
    // the last, so three pips need 68; the outer limit keeps a count of 0 from giving a width of
    // -4.
    count = std::max(0, count);
    auto p = drawn("Pips", Vec2(std::max(0, count * 24 - 4), 30), [](ui::Control& c) {
        const int n = int(c.get_meta("count").as_int());
        const int w = int(c.get_meta("wins").as_int());
        for (int i = 0; i < n; ++i) {
            const float x = float(i) * 24.0f;
            // The slant moves the top left corner inwards by `lean` and the bottom right corner
            // back by as much, so the pip keeps to its 20 units and the gaps stay even.
            const float lean = 30.0f * UiKit::SKEW;
            const Vec2 shape[4] = {{x + lean, 0}, {x + 20, 0}, {x + 20 - lean, 30}, {x, 30}};
            c.draw_colored_polygon(shape, i < w ? COLOR_YELLOW : UiKit::EMPTY_BLOCK, true);
        }
    });
    // Both values are set before the control is handed out, so the callback finds them at its
    // first draw.
    p->set_meta("count", count);
    p->set_meta("wins", wins);
    return p;
}

std::unique_ptr<ui::Control> car_dot(Color color, bool ring) {
    return drawn("CarDot", Vec2(30, 30), [color, ring](ui::Control& c) {
        c.draw_circle(Vec2(15, 15), 14.0f, color);
        if (ring) c.draw_arc(Vec2(15, 15), 14.0f, 0.0f, eng::TAU_F, 32, Color(1, 1, 1), 3.0f, true);
    });
}

// Size and track colour are fixed, while fill and share are stored values. The share is clamped
// when drawn, not when stored: on a bar 90 wide, 0.5 fills 45 and 1.5 fills all 90.
std::unique_ptr<ui::Control> bar(Vec2 size, Color track, Color fill, double frac) {
    auto b = drawn("Bar", size, [size, track](ui::Control& c) {
        c.draw_rect(ui::Rect2(Vec2(0.0f), size), track);
        const float f = float(std::clamp(c.get_meta("frac").as_real(), 0.0, 1.0));
        if (f > 0)
            c.draw_rect(ui::Rect2(Vec2(0.0f), Vec2(size.x * f, size.y)), c.get_meta("fill").as_color());
    });
    b->set_meta("fill", fill);
    b->set_meta("frac", frac);
    return b;
}

// Expects a control made by bar(), which sets "frac" at the start. An unchanged share returns
// early, so calling this often costs no redraws.
void set_bar(ui::Control& b, double frac) {
    if (b.get_meta("frac").as_real() == frac) return;
    b.set_meta("frac", frac);
    b.queue_redraw();
}

std::unique_ptr<ui::Control> direction_arrow(Color color) {
    auto a = drawn("Arrow", Vec2(52, 52), [](ui::Control& c) {
        c.draw_circle(Vec2(26, 26), 25, COLOR_NAVY_DARK.with_alpha(0.9f));
        draw_arrowhead(c, Vec2(26, 26), 36, float(c.get_meta("angle").as_real()),
                       c.get_meta("color").as_color());
    });
    // The arrow starts pointing right. The head is 36 in scale on a disc of radius 25: its tip
    // reaches 19.8 from the centre and its wings about 20.5, so it stays on the disc at any angle.
    a->set_meta("angle", 0.0);
    a->set_meta("color", color);
    return a;
}

}  // namespace pf::hud
