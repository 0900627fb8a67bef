/*
 * Places the pad's controls for a surface size and maps touch points back to them. pad_layout
 * builds the list afresh on each call from the size and the panel alone, keeping no state, so
 * drawing and touch handling agree as long as they pass the same values. pad_hit returns an index
 * into the list it was given, valid for that list only. pad_steer_at then turns a point on the
 * slider into a steering value.
 */
#include "game/remote/pad_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

namespace {

PadControl rect(const char* id, eng::Vec2 centre, eng::Vec2 size, const char* label) {
    return PadControl{id, PadShape::rect, centre, size, 0.0f, label};
}

PadControl circle(const char* id, eng::Vec2 centre, float radius, const char* label) {
    return PadControl{id, PadShape::circle, centre, eng::Vec2(0.0f), radius, label};
}

}  // namespace

// Stays 1 up to a height of 900, is 1.2 at 1080 and stops growing at 1440.
float pad_scale(eng::Vec2 surface) {
    return std::clamp(surface.y / PAD_BASE_HEIGHT, 1.0f, 1.6f);
}

std::vector<PadControl> pad_layout(eng::Vec2 surface, bool driving) {
    const float w = surface.x, h = surface.y, k = pad_scale(surface);
    std::vector<PadControl> out;
    out.push_back(rect("swap", {w - 330, 60}, {200, 76}, driving ? "MENU" : "RIJDEN"));
    out.push_back(rect("stop", {w - 110, 60}, {150, 76}, "STOP"));
    if (driving) {
        out.push_back(
            PadControl{"steer", PadShape::slider, {0.27f * w, 0.62f * h}, {0.44f * w, 190 * k}, 0.0f, ""});
        out.push_back(circle("gas", {w - 210 * k, h - 230 * k}, 150 * k, "GAS"));
        out.push_back(circle("rev", {w - 520 * k, h - 150 * k}, 100 * k, "ACHTERUIT"));
        // The table's height suits screens of 900 and more; a shorter one would put the top of the turbo
        // button under the bar.
        auto below_bar = [&](float y, float r) { return std::max(y, PAD_BAR_HEIGHT + PAD_CLEARANCE + r); };
        // At 720 high, k is 1 and both buttons would sit at 200. The turbo button needs 120 + 16 +
        // 105 = 241 and moves down to that; the smaller horn needs only 208.
        out.push_back(circle("turbo", {w - 330 * k, below_bar(h - 520 * k, 105 * k)}, 105 * k, "TURBO"));
        out.push_back(circle("horn", {w - 110 * k, below_bar(h - 520 * k, 72 * k)}, 72 * k, "TOETER"));
        out.push_back(rect("start", {w - 560, 60}, {120, 76}, ""));
        return out;
    }
    // The lower limits keep both groups on a narrow surface: at 300 * k the left arrow's outer
    // edge is still 60 * k from the side, and at 330 * k the OK button's is 65 * k from the other.
    const eng::Vec2 d(std::max(300 * k, 0.2f * w), 0.6f * h);
    const eng::Vec2 b(w - std::max(330 * k, 0.2f * w), 0.6f * h);
    const float o = 165 * k;
    const eng::Vec2 arrow(150 * k, 150 * k);
    out.push_back(rect("up", d + eng::Vec2(0, -o), arrow, ""));
    out.push_back(rect("down", d + eng::Vec2(0, o), arrow, ""));
    out.push_back(rect("left", d + eng::Vec2(-o, 0), arrow, ""));
    out.push_back(rect("right", d + eng::Vec2(o, 0), arrow, ""));
    out.push_back(circle("a", b + eng::Vec2(140 * k, 70 * k), 125 * k, "OK"));
    out.push_back(circle("b", b + eng::Vec2(-150 * k, 160 * k), 95 * k, "TERUG"));
    out.push_back(circle("y", b + eng::Vec2(-150 * k, -120 * k), 78 * k, "NAAM"));
    out.push_back(circle("x", b + eng::Vec2(140 * k, -210 * k), 78 * k, "KLEUR"));
    // On a narrow screen the middle of the bottom edge lies under TERUG: START then takes the middle of the
    // free stretch between the four-way pad's down arrow and TERUG.
    // Where even that stretch is tight (a 4:3 screen) START gets a little narrower.
    eng::Vec2 start_size(240, 90);
    // The left edge of TERUG, from its offset and radius above; change them together. At 1200 by
    // 900 it is 625, and a centred START would need 736, so START moves to 500, between 375 and
    // 625, and narrows from 240 to 218.
    const float back_left = b.x - 150 * k - 95 * k;
    float start_x = 0.5f * w;
    if (start_x + start_size.x / 2 + PAD_CLEARANCE > back_left) {
        const float down_right = d.x + arrow.x / 2;  // the down arrow's right edge
        start_x = (down_right + back_left) / 2;
        start_size.x = std::min(start_size.x, back_left - down_right - 2 * PAD_CLEARANCE);
    }
    out.push_back(rect("start", {start_x, h - 80}, start_size, "START"));
    return out;
}

int pad_hit(const std::vector<PadControl>& controls, eng::Vec2 p) {
    int best = -1;
    float best_distance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < controls.size(); ++i) {
        const PadControl& c = controls[i];
        const float distance = glm::length(p - c.centre);
        bool candidate = false;
        if (c.shape == PadShape::circle) {
            candidate = distance < PAD_HIT_RADIUS * c.radius;
        } else {
            // The slider takes this branch too, as it has a size and no radius.
            const eng::Vec2 half = c.size * 0.5f + eng::Vec2(PAD_HIT_GROW);
            candidate = std::abs(p.x - c.centre.x) <= half.x && std::abs(p.y - c.centre.y) <= half.y;
        }
        // The grown areas can overlap, so the nearest centre decides. In the top row a touch at w
        // - 208 lies within both swap and stop, 122 from one centre and 98 from the other, and
        // goes to stop.
        if (candidate && distance < best_distance) {
            best = int(i);
            best_distance = distance;
        }
    }
    return best;
}

double pad_steer_at(const PadControl& slider, eng::Vec2 p) {
    const double half = double(slider.size.x) / 2.0 - PAD_STEER_END;
    // A slider no wider than 120 has no travel left, and dividing by it would give no usable
    // value. With a width of 520 the travel is 200, so a touch 50 right of the centre steers 0.25.
    if (half <= 0.0) return 0.0;
    return std::clamp(double(p.x - slider.centre.x) / half, -1.0, 1.0);
}

}  // namespace pf
