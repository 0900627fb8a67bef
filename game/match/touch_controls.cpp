/*
 * Turns finger events into three values in the shared TouchState and draws the matching strip and
 * buttons. press binds a finger either to a button in held_ or to steering; drag and release look
 * that binding up, and steering_update or apply_buttons then rewrites the values. Positions come
 * from area() on each call, so hit tests and drawing agree after a resize.
 */
#include "game/match/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"
#include "game/core/touch_state.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_widgets.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

TouchControls::TouchControls(TouchState* touch) : ui::Control("TouchLayer"), touch_(touch) {
    mouse_filter = ui::MouseFilter::Ignore;
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

Vec2 TouchControls::area() const {
    if (ui::UiRoot* root = ui_root()) return root->viewport_size;  // the layout's size, in overlay units
    return size();
}

// Offsets count from the right and bottom edges: at 1920 by 1080 gas sits at (1690, 830).
std::array<TouchControls::Pad, 3> TouchControls::pads() const {
    const Vec2 s = area();
    return {{{"gas", Vec2(s.x - 230, s.y - 250), 125, "GAS"},
             {"rev", Vec2(s.x - 500, s.y - 165), 88, "ACHTERUIT"},
             {"turbo", Vec2(s.x - 300, s.y - 520), 92, "TURBO"}}};
}

Vec2 TouchControls::steer_rest() const {
    return Vec2(280, area().y - 250);
}

bool TouchControls::in_steer_zone(Vec2 p) const {
    const Vec2 s = area();
    return p.x < 0.5f * s.x && p.y > 0.25f * s.y;
}

std::string TouchControls::hit_test(Vec2 p) const {
    std::string best;
    float best_d = 0.0f;
    for (const Pad& pad : pads()) {
        const float d = glm::distance(p, pad.centre);
        // The reach is wider than the drawn circle: gas, with radius 125, answers within 156.25
        // units.
        if (d >= HIT_REACH * pad.radius) continue;
        if (best.empty() || d < best_d) {  // equal distance keeps the earlier button
            best = pad.key;
            best_d = d;
        }
    }
    return best;
}

void TouchControls::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    // Fingers still down would otherwise stay in held_ and keep their values.
    if (!on) release_all();
    queue_redraw();
}

void TouchControls::release_all() {
    steer_finger_ = -1;
    held_.clear();
    knob_ = 0.0f;
    if (touch_) {
        touch_->touch_steer = 0.0;
        touch_->touch_throttle = 0;
        touch_->touch_boost = false;
    }
    queue_redraw();
}

void TouchControls::steering_update() {
    Vec2 v(knob_ / JOY_RADIUS, 0.0f);
    // Knob travel under 18 units gives no steering. Past that the value is not rescaled, so 75
    // units give 0.5.
    if (glm::length(v) < JOY_DEADZONE) v = Vec2(0.0f);
    if (touch_) touch_->touch_steer = std::clamp(double(v.x), -1.0, 1.0);
}

// Recomputed from every held finger rather than switched per event, so lifting one of two fingers
// on a button keeps it pressed. Gas wins over reverse.
void TouchControls::apply_buttons() {
    bool gas = false, rev = false, turbo = false;
    for (const auto& [finger, key] : held_) {
        gas = gas || key == "gas";
        rev = rev || key == "rev";
        turbo = turbo || key == "turbo";
    }
    if (!touch_) return;
    touch_->touch_throttle = gas ? 1 : (rev ? -1 : 0);
    touch_->touch_boost = turbo;
}

void TouchControls::press(int finger, Vec2 p) {
    const std::string key = hit_test(p);
    // Buttons are tested before the steer zone, so they win where the two overlap. A second finger
    // in the zone is ignored while one steers.
    if (!key.empty()) {
        held_[finger] = key;
        apply_buttons();
    } else if (steer_finger_ < 0 && in_steer_zone(p)) {
        steer_finger_ = finger;
        // The strip centres on the touch, so steering starts at zero wherever the finger lands.
        origin_ = p;
        knob_ = 0.0f;
        steering_update();
    }
    queue_redraw();
}

void TouchControls::release(int finger) {
    // A finger bound to neither steering nor a button leaves the touch values as they are.
    if (finger == steer_finger_) {
        steer_finger_ = -1;
        knob_ = 0.0f;
        steering_update();
    } else if (held_.erase(finger)) {
        apply_buttons();
    }
    queue_redraw();
}

void TouchControls::drag(int finger, Vec2 p) {
    if (finger == steer_finger_) {
        Vec2 offset = p - origin_;
        const float len = glm::length(offset);
        // An offset of (200, 150) is 250 long and shrinks to (120, 90), so steering is 0.8;
        // limiting x alone would give 1.
        if (len > JOY_RADIUS) offset *= JOY_RADIUS / len;  // limited as a 2D offset first
        knob_ = offset.x;
        steering_update();
        queue_redraw();
        return;
    }
    auto it = held_.find(finger);
    // Only a finger that holds a button can slide to another. One found outside all buttons is
    // erased below and needs a new press.
    if (it == held_.end()) return;
    const std::string key = hit_test(p);
    if (key == it->second) return;
    if (key.empty())
        held_.erase(it);
    else
        it->second = key;
    apply_buttons();
    queue_redraw();
}

void TouchControls::_draw() {
    if (!on_ || covered) return;
    const float pi = eng::PI_F;
    // Steering strip.
    const bool steering = steer_finger_ >= 0;
    const Vec2 c = steering ? origin_ : steer_rest();
    const float a = steering ? 0.85f : 0.5f;
    ui::StyleBoxFlat pill;
    pill.bg_color = COLOR_NAVY.with_alpha(0.6f * a);
    pill.set_corner_radius_all(58);
    pill.set_border_width_all(6);
    pill.border_color = COLOR_CYAN.with_alpha(a);
    pill.corner_detail = 12;
    draw_style_box(pill, ui::Rect2(c - Vec2(190, 58), Vec2(380, 116)));
    hud::draw_arrowhead(*this, c + Vec2(158, 0), 30, 0.0f, COLOR_CYAN.with_alpha(a));
    hud::draw_arrowhead(*this, c - Vec2(158, 0), 30, pi, COLOR_CYAN.with_alpha(a));
    const Vec2 knob_at = c + Vec2(knob_, 0);
    draw_circle(knob_at, 64, COLOR_NAVY_DARK.with_alpha(0.9f * a + 0.1f));
    draw_circle(knob_at, 59, COLOR_CREAM.with_alpha(0.9f * a + 0.1f));

    // Buttons.
    std::shared_ptr<ui::Font> font = UiKit::font_italic();
    for (const Pad& pad : pads()) {
        bool held = false;
        for (const auto& [finger, key] : held_) held = held || key == pad.key;
        // Only the drawn circle shrinks; hit_test and the label keep using pad.radius.
        const float r = held ? 0.92f * pad.radius : pad.radius;
        const std::string key = pad.key;
        Color fill = key == "gas" ? COLOR_YELLOW : COLOR_NAVY;
        if (held) fill = COLOR_CYAN;
        // Three stacked circles: a shadow 8 units lower, the rim, then a face 7 units smaller that
        // leaves the rim visible.
        draw_circle(pad.centre + Vec2(0, 8), r, Color(0, 0, 0, 0.3f));
        draw_circle(pad.centre, r, (held ? Color(1, 1, 1) : COLOR_CYAN).with_alpha(0.93f));
        draw_circle(pad.centre, r - 7, fill.with_alpha(0.93f));
        const float s = 0.42f * pad.radius;
        if (key == "gas") {
            hud::draw_arrowhead(*this, pad.centre, 2 * s, -pi / 2, COLOR_NAVY_DARK);
        } else if (key == "rev") {
            hud::draw_arrowhead(*this, pad.centre, 2 * s, pi / 2, COLOR_CREAM);
        } else {
            hud::draw_bolt(*this, pad.centre, 1.1f * pad.radius, COLOR_YELLOW, COLOR_NAVY_DARK);
        }
        if (font) {
            const std::string text = tr(pad.label);
            const float w = font->string_width(text, 34);
            draw_string(*font, Vec2(pad.centre.x - w / 2, pad.centre.y + pad.radius + 44), text, 34,
                        COLOR_CREAM, 10, COLOR_NAVY_DARK);
        }
    }
}

}  // namespace pf
