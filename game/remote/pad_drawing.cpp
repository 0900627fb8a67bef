/*
 * Paints the whole controller pad onto one control, back to front: a dark layer, the top bar, the
 * controls and last the toast. draw_pad takes the control list from the input state, which also
 * says what is held and where the steering stands, and hands each control to the drawer for its
 * shape. Those drawers share the icon, text and edge colour helpers, and nothing here changes the
 * input or the look. Sizes are in the surface's own units, and most follow the radius or size that
 * the layout gave the control.
 */
#include "game/remote/pad_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/control.h"
#include "engine/ui/font.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr Color DARK_LAYER{0.02f, 0.05f, 0.16f, 0.55f};
constexpr Color MID_GREY = Color::hex(0x808080);
constexpr float HELD_LIGHTEN = 0.35f;

// Moves the colour towards white but keeps its alpha, so a held control gets brighter without
// getting more opaque. An amount of 0 gives the colour back as it was.
Color lighten(Color c, float amount) {
    return c.lerp(Color(1, 1, 1, c.a), amount);
}

void polygon(ui::Control& c, std::initializer_list<Vec2> points, Color colour) {
    std::vector<Vec2> p(points);
    c.draw_colored_polygon(p, colour, true);
}

void outline(ui::Control& c, std::initializer_list<Vec2> points, Color colour, float width) {
    std::vector<Vec2> p(points);
    c.draw_closed_polyline(p, colour, width, true);
}

// Text centred on a point, cut with an ellipsis to max_width.
void text_at(ui::Control& c, const std::string& text, Vec2 centre, int size, Color colour,
             float max_width = 0) {
    auto font = UiKit::font();
    if (!font || text.empty()) return;
    std::string shown = text;
    // The default max_width of 0 means no limit, which the circle labels and the toast use.
    if (max_width > 0)
        while (shown.size() > 1 && font->string_size(shown, size).x > max_width) {
            shown.pop_back();
            while (!shown.empty() && (uint8_t(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        }
    const Vec2 extent = font->string_size(shown, size);
    // draw_string takes the left end of the baseline. Half the measured width to the left centres
    // the text across, and about half the ascent below the centre puts the letters around it in
    // height.
    c.draw_string(*font, Vec2(centre.x - extent.x / 2, centre.y + font->ascent(size) / 2 - 2), shown, size,
                  colour);
}

// Text from a left edge, on a baseline, cut to max_width.
void text_left(ui::Control& c, const std::string& text, Vec2 at, int size, Color colour, float max_width) {
    auto font = UiKit::font();
    if (!font || text.empty()) return;
    std::string shown = text;
    while (shown.size() > 1 && font->string_size(shown, size).x > max_width) {
        shown.pop_back();
        while (!shown.empty() && (uint8_t(shown.back()) & 0xC0) == 0x80) shown.pop_back();
    }
    c.draw_string(*font, at, shown, size, colour);
}

// Draws the sign for a control id around the middle m, within about s across. Line widths are
// shares of s, so the signs keep their look at every size. An id without a sign draws nothing.
void icon(ui::Control& c, const std::string& id, Vec2 m, float s, Color colour) {
    const float h = s / 2;
    if (id == "a") {
        c.draw_line(m + Vec2(-h, -h), m + Vec2(h, h), colour, s * 0.18f, true);
        c.draw_line(m + Vec2(-h, h), m + Vec2(h, -h), colour, s * 0.18f, true);
    } else if (id == "b") {
        // Past a full turn, so the ends overlap instead of leaving a seam.
        c.draw_arc(m, h, 0, 6.2832f + 0.4f, 36, colour, s * 0.16f, true);
    } else if (id == "y") {
        outline(c, {m + Vec2(0, -h), m + Vec2(h, h * 0.8f), m + Vec2(-h, h * 0.8f)}, colour, s * 0.14f);
    } else if (id == "x") {
        outline(c, {m + Vec2(-h, -h), m + Vec2(h, -h), m + Vec2(h, h), m + Vec2(-h, h)}, colour, s * 0.14f);
    } else if (id == "gas" || id == "up") {
        polygon(c, {m + Vec2(0, -h), m + Vec2(h, h), m + Vec2(-h, h)}, colour);
    } else if (id == "rev" || id == "down") {
        polygon(c, {m + Vec2(-h, -h), m + Vec2(h, -h), m + Vec2(0, h)}, colour);
    } else if (id == "left") {
        polygon(c, {m + Vec2(-h, 0), m + Vec2(h, -h), m + Vec2(h, h)}, colour);
    } else if (id == "right") {
        polygon(c, {m + Vec2(h, 0), m + Vec2(-h, -h), m + Vec2(-h, h)}, colour);
    } else if (id == "turbo") {
        // The turbo sign ignores the colour argument and is yellow in every case; the first two
        // triangles are its upper and lower points.
        polygon(c, {m + Vec2(h * 0.2f, -h), m + Vec2(-h * 0.6f, h * 0.15f), m + Vec2(0, h * 0.15f)},
                COLOR_YELLOW);
        polygon(c, {m + Vec2(-h * 0.2f, h), m + Vec2(h * 0.6f, -h * 0.15f), m + Vec2(0, -h * 0.15f)},
                COLOR_YELLOW);
        polygon(c,
                {m + Vec2(-h * 0.6f, h * 0.15f), m + Vec2(h * 0.6f, -h * 0.15f), m + Vec2(0, -h * 0.15f),
                 m + Vec2(0, h * 0.15f)},
                COLOR_YELLOW);
    } else if (id == "horn") {
        polygon(c,
                {m + Vec2(-h, -h * 0.3f), m + Vec2(-h * 0.4f, -h * 0.3f), m + Vec2(h, -h), m + Vec2(h, h),
                 m + Vec2(-h * 0.4f, h * 0.3f), m + Vec2(-h, h * 0.3f)},
                colour);
    }
}

// The icon sits a little above the centre to leave room for the label in the lower half. Only the
// gas button has a yellow face, so it takes dark ink where the others take cream.
void draw_circle_control(ui::Control& c, const PadControl& k, bool held) {
    const bool gas = k.id == "gas";
    const Color face = lighten(gas ? COLOR_YELLOW : COLOR_NAVY, held ? HELD_LIGHTEN : 0.0f);
    const Color ink = gas ? COLOR_NAVY_DARK : COLOR_CREAM;
    // The shadow goes first, 6 lower than the button, so that only its bottom edge shows from
    // under the ring.
    c.draw_circle(k.centre + Vec2(0, 6), k.radius, UiKit::SHADOW);
    // The ring as a disc under a smaller face: an arc of that width leaves a seam where it closes.
    c.draw_circle(k.centre, k.radius, pad_edge_colour(k.id));
    // The face is 8 smaller in radius than the disc beneath, which leaves a ring 8 wide.
    c.draw_circle(k.centre, k.radius - 8, face);
    icon(c, k.id, k.centre - Vec2(0, 0.12f * k.radius), 0.42f * k.radius, ink);
    // A radius of 100 gives size 20. The limits take over at the ends: 150 would give 30 and gets
    // 28, and 72 would give 14 and gets 16.
    const int size = std::clamp(int(0.2f * k.radius), 16, 28);
    text_at(c, UiKit::t(k.label), k.centre + Vec2(0, 0.45f * k.radius), size, ink);
}

void draw_rect_control(ui::Control& c, const PadControl& k, bool held) {
    ui::StyleBoxFlat box;
    box.bg_color = lighten(COLOR_NAVY, held ? HELD_LIGHTEN : 0.0f);
    box.border_color = pad_edge_colour(k.id);
    box.set_border_width_all(5);
    box.set_corner_radius_all(18);
    // The layout gives centres while Rect2 takes the top left corner, hence the half size.
    const ui::Rect2 area(k.centre - k.size / 2.0f, k.size);
    c.draw_style_box(box, area);
    static const std::array<const char*, 4> arrows{"up", "down", "left", "right"};
    if (std::find(arrows.begin(), arrows.end(), k.id) != arrows.end()) {
        // Arrow buttons are known by their id, since their labels are empty; an arrow 150 wide
        // gets a sign of 45.
        icon(c, k.id, k.centre, 0.3f * k.size.x, COLOR_CREAM);
    } else if (k.id == "start" && k.label.empty()) {
        // The driving panel's start button has no label and shows a pause sign: two bars 12 wide
        // with a gap of 12, even about the centre. The menu panel's START has a label and is drawn
        // as text below.
        c.draw_rect(ui::Rect2(k.centre + Vec2(-18, -20), Vec2(12, 40)), COLOR_CREAM);
        c.draw_rect(ui::Rect2(k.centre + Vec2(6, -20), Vec2(12, 40)), COLOR_CREAM);
    } else {
        text_at(c, UiKit::t(k.label), k.centre, 28, COLOR_CREAM, k.size.x - 16);
    }
}

void draw_slider(ui::Control& c, const PadControl& k, double steer) {
    ui::StyleBoxFlat track;
    track.bg_color = Color(1, 1, 1, 0.08f);
    track.border_color = COLOR_CYAN;
    track.set_border_width_all(5);
    track.set_corner_radius_all(k.size.y / 2);
    c.draw_style_box(track, ui::Rect2(k.centre - k.size / 2.0f, k.size));
    // The arrows lie 50 in from each end and are drawn before the knob, which therefore covers
    // them near full steering.
    const float end = k.size.x / 2 - 50;
    icon(c, "left", k.centre - Vec2(end, 0), 40, COLOR_CYAN);
    icon(c, "right", k.centre + Vec2(end, 0), 40, COLOR_CYAN);
    // The same travel as in pad_steer_at, so the knob stays level with the finger until the
    // steering reaches its limit. On a slider 520 wide the travel is 200 each way, and a steer of
    // -0.5 puts the knob 100 left of the centre. Change both together.
    const Vec2 knob = k.centre + Vec2(float(steer) * (k.size.x / 2 - PAD_STEER_END), 0);
    const float r = 0.4f * k.size.y;
    c.draw_circle(knob + Vec2(0, 6), r, UiKit::SHADOW);
    c.draw_circle(knob, r, COLOR_CREAM);
}

void draw_bar(ui::Control& c, const PadLook& look, float w) {
    c.draw_rect(ui::Rect2(Vec2(0), Vec2(w, PAD_BAR_HEIGHT)), COLOR_NAVY);
    c.draw_rect(ui::Rect2(Vec2(0, PAD_BAR_HEIGHT - 6), Vec2(w, 6)), COLOR_CYAN);
    // Its middle is at 57, halfway down the 114 that the cyan stripe leaves free.
    const ui::Rect2 badge(Vec2(20, 21), Vec2(110, 72));
    c.draw_rect(badge, look.slot < 0 ? MID_GREY : look.colour);
    text_at(c, look.label.empty() ? "P?" : look.label, badge.position + badge.size / 2.0f, 40,
            COLOR_NAVY_DARK);
    const float x = 150;
    // The limits here and for the status keep the text clear of the top row. On a surface 1280
    // wide the name may reach 534 and the status 624, while the pause button starts at 660.
    text_left(c, look.player_name, Vec2(x, 52), 34, COLOR_CREAM, 0.3f * w);
    c.draw_circle(Vec2(x + 9, 84), 8, look.connected ? PAD_ONLINE : PAD_OFFLINE);
    std::string status = look.connected ? UiKit::t("Verbonden") : UiKit::t("Verbinden...");
    if (look.connected && !look.screen.empty()) status += " · " + look.screen;
    text_left(c, status, Vec2(x + 26, 93), 24, COLOR_CREAM, 0.35f * w);
}

}  // namespace

Color pad_edge_colour(const std::string& id) {
    if (id == "a") return Color::hex(0x6fa8ff);
    if (id == "b") return Color::hex(0xff4a3d);
    if (id == "y") return Color::hex(0x3cc24a);
    if (id == "x") return Color::hex(0xff7ad9);
    if (id == "turbo") return COLOR_YELLOW;
    return COLOR_CYAN;
}

void draw_pad(ui::Control& c, const PadInput& input, const PadLook& look) {
    const Vec2 size = c.size();
    // The layer, bar and toast follow the control's own size, but the controls are laid out on
    // input.surface. The caller has to keep the two equal, or the buttons drift away from the bar.
    c.draw_rect(ui::Rect2(Vec2(0), size), DARK_LAYER);
    draw_bar(c, look, size.x);
    for (const PadControl& k : input.controls()) {
        // Only controls that go through press are counted as held, so swap and stop do not light
        // up; the slider shows its state by the knob.
        const bool held = input.held(k.id) > 0;
        if (k.shape == PadShape::circle)
            draw_circle_control(c, k, held);
        else if (k.shape == PadShape::rect)
            draw_rect_control(c, k, held);
        else
            draw_slider(c, k, input.steer());
    }
    if (!look.toast.empty()) text_at(c, look.toast, Vec2(size.x / 2, 0.3f * size.y), 40, COLOR_YELLOW);
}

}  // namespace pf
