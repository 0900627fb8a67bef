/*
 * Draws achievement badges from plain shapes, back to front: a dark, slightly larger copy as the
 * rim, the fill over it, and a padlock on top when the badge is locked. badge_control wraps this
 * in a control that redraws itself from captured values, so it needs nothing from its caller after
 * it is built.
 */
#include "game/progress/badge.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/control.h"
#include "game/core/catalog.h"
#include "game/progress/achievements_table.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

// Rim size relative to the fill, for star and shield. At size 96 the radius is 38.4 and the star's
// tip reaches 43.8, still inside the half size of 48.
constexpr float RIM_SCALE = 1.14f;
constexpr float PI = std::numbers::pi_v<float>;

// Scales the points about c, so the enlarged outline stays centred on the badge.
std::vector<Vec2> scaled(const std::vector<Vec2>& pts, Vec2 c, float k) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts) out.push_back(c + (p - c) * k);
    return out;
}

// Concave outlines (the star) are drawn as a fan of triangles from the centre, which every corner sees;
// the fan is drawn hard (soft inner edges would show as seams) and its rim smoothed by a thin outline.
void fill_fan(ui::Control& c, Vec2 centre, const std::vector<Vec2>& pts, Color color) {
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point to the first, which closes the fan.
        const std::array<Vec2, 3> tri{centre, pts[i], pts[(i + 1) % pts.size()]};
        c.draw_colored_polygon(tri, color, false);
    }
    c.draw_closed_polyline(pts, color, 1.5f, true);
}

// The y axis points down, so the arc from PI to 2 PI is the upper half of the circle: the shackle
// above the body.
void draw_padlock(ui::Control& c, Vec2 centre, float r) {
    const Vec2 l = centre + Vec2(0.0f, 0.1f * r);
    c.draw_arc(l + Vec2(0.0f, -0.18f * r), 0.2f * r, PI, 2.0f * PI, 16, COLOR_CREAM, 0.08f * r, true);
    c.draw_rect(ui::Rect2(l.x - 0.28f * r, l.y - 0.16f * r, 0.56f * r, 0.42f * r), COLOR_CREAM);
}

}  // namespace

std::string_view badge_shape(std::string_view shape) {
    if (shape == "star" || shape == "shield") return shape;
    return "circle";
}

void draw_badge(ui::Control& c, Vec2 centre, float r, std::string_view shape, Color color, bool on) {
    const Color fill = on ? color : BADGE_OFF;
    const Color rim = COLOR_NAVY_DARK;
    shape = badge_shape(shape);
    if (shape == "star") {
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, starting straight up: i = 0 is an outer tip at -90
            // degrees, i = 1 an inner corner at -54 degrees and 0.48 r.
            const float a = (-90.0f + 36.0f * float(i)) * PI / 180.0f;
            const float d = i % 2 == 0 ? r : 0.48f * r;
            pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * d);
        }
        fill_fan(c, centre, scaled(pts, centre, RIM_SCALE), rim);
        fill_fan(c, centre, pts, fill);
    } else if (shape == "shield") {
        const std::vector<Vec2> pts{centre + Vec2(-0.85f * r, -0.8f * r), centre + Vec2(0.85f * r, -0.8f * r),
                                    centre + Vec2(0.85f * r, 0.05f * r), centre + Vec2(0.0f, r),
                                    centre + Vec2(-0.85f * r, 0.05f * r)};
        const auto big = scaled(pts, centre, RIM_SCALE);
        // The shield is convex, so it can be filled as one smoothed polygon without the fan the
        // star needs.
        c.draw_colored_polygon(big, rim, true);
        c.draw_colored_polygon(pts, fill, true);
        c.draw_line(centre + Vec2(0.0f, -0.6f * r), centre + Vec2(0.0f, 0.7f * r),
                    Color(1, 1, 1, on ? 0.35f : 0.1f), 0.12f * r, true);
    } else {
        c.draw_circle(centre, 1.1f * r, rim, true);
        c.draw_circle(centre, r, fill, true);
        c.draw_arc(centre, 0.68f * r, 0.0f, 2.0f * PI, 40, Color(1, 1, 1, on ? 0.45f : 0.12f), 0.1f * r,
                   true);
    }
    if (!on) draw_padlock(c, centre, r);
}

std::unique_ptr<ui::Control> badge_control(std::string_view shape, Color color, float size, bool on) {
    auto control = std::make_unique<ui::Control>("Badge");
    control->custom_minimum_size = Vec2(size);
    control->mouse_filter = ui::MouseFilter::Ignore;
    control->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    control->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    // An owned copy, because the draw callback runs long after the caller's view may have ended.
    const std::string drawn(badge_shape(shape));
    const float radius = 0.4f * size;
    control->set_meta("shape", drawn);
    control->set_meta("radius", double(radius));
    control->on_draw = [drawn, color, radius, on](ui::Control& c) {
        // The size is read at drawing time, so the badge stays centred if layout gives the control
        // another size; the radius stays as built.
        draw_badge(c, c.size() * 0.5f, radius, drawn, color, on);
    };
    return control;
}

std::unique_ptr<ui::Control> badge_control(const AchievementInfo& a, float size, bool on) {
    return badge_control(a.shape, a.color, size, on);
}

}  // namespace pf
