/*
 * Resolves content margins and turns a flat panel into triangles. StyleBoxFlat::draw builds
 * outlines that all have the same number of points in the same order, pushes them in or out along
 * per-point directions, and joins them: stitch fills the band between two outlines, fan fills the
 * inside of one. Shadow, border, fill and soft edge are added in that order, so later parts cover
 * earlier ones.
 */
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::ui {

float StyleBox::get_margin(Side side) const {
    // A negative margin means unset and falls back to the default; 0 is a real margin.
    return content_margin[side] >= 0.0f ? content_margin[side] : default_margin(side);
}

Vec2 StyleBox::minimum_size() const {
    return {get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT), get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM)};
}

// Margins larger than the rectangle give a negative size, as nothing is clamped here.
Rect2 StyleBox::content_rect(const Rect2& rect) const {
    return rect.grow_sides(-get_margin(SIDE_LEFT), -get_margin(SIDE_TOP), -get_margin(SIDE_RIGHT),
                           -get_margin(SIDE_BOTTOM));
}

namespace {

// Radii shrunk together so adjacent corners never overlap.
std::array<float, 4> fit_radii(std::array<float, 4> r, Vec2 size) {
    // Inner radii arrive negative when a border is wider than its corner radius; they become
    // square corners.
    for (float& x : r) x = std::max(x, 0.0f);
    float scale = 1.0f;
    auto limit = [&](float a, float b, float room) {
        // One scale for all four corners keeps their proportions. Four radii of 30 on a 40 by 100
        // panel need 60 across, so the scale is 2/3 and each becomes 20.
        if (a + b > room && a + b > 0.0f) scale = std::min(scale, std::max(room, 0.0f) / (a + b));
    };
    limit(r[CORNER_TOP_LEFT], r[CORNER_TOP_RIGHT], size.x);
    limit(r[CORNER_BOTTOM_LEFT], r[CORNER_BOTTOM_RIGHT], size.x);
    limit(r[CORNER_TOP_LEFT], r[CORNER_BOTTOM_LEFT], size.y);
    limit(r[CORNER_TOP_RIGHT], r[CORNER_BOTTOM_RIGHT], size.y);
    for (float& x : r) x *= scale;
    return r;
}

// Clockwise (on screen) outline with the same number of points for any radii, so two outlines can be
// stitched into a ring.
std::vector<Vec2> rounded_outline(const Rect2& rect, const std::array<float, 4>& radii_in, int detail,
                                  Vec2 skew, Vec2 skew_center) {
    auto r = fit_radii(radii_in, rect.size);
    const Vec2 lo = rect.position, hi = rect.end();
    const Vec2 centers[4] = {{lo.x + r[0], lo.y + r[0]},
                             {hi.x - r[1], lo.y + r[1]},
                             {hi.x - r[2], hi.y - r[2]},
                             {lo.x + r[3], hi.y - r[3]}};
    // Corners run top left, top right, bottom right, bottom left. As y points down, an angle of pi
    // points left and 1.5 pi points up, so the first arc goes from the left edge to the top edge.
    const float starts[4] = {PI_F, 1.5f * PI_F, 0.0f, 0.5f * PI_F};
    std::vector<Vec2> pts;
    pts.reserve(4 * (detail + 1));
    for (int c = 0; c < 4; ++c) {
        // Both ends of the arc are included, giving detail + 1 points a corner; a radius of 0
        // repeats one point, which keeps the count equal.
        for (int i = 0; i <= detail; ++i) {
            float a = starts[c] + 0.5f * PI_F * static_cast<float>(i) / detail;
            Vec2 p = centers[c] + Vec2(std::cos(a), std::sin(a)) * r[c];
            // A positive skew.x moves points above the centre right and those below it left.
            // Outlines that are to be stitched need the same skew centre, or they shear apart.
            p.x += skew.x * (skew_center.y - p.y);
            p.y += skew.y * (skew_center.x - p.x);
            pts.push_back(p);
        }
    }
    return pts;
}

// Per-point outward directions of a convex clockwise outline.
std::vector<Vec2> outward(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours that differ from this point (corners of radius 0 repeat one point).
        size_t a = i, b = i;
        for (size_t k = 1; k < n && glm::distance(p[a], p[i]) < 1e-4f; ++k) a = (i + n - k) % n;
        for (size_t k = 1; k < n && glm::distance(p[b], p[i]) < 1e-4f; ++k) b = (i + k) % n;
        Vec2 d0 = safe_normalize(p[i] - p[a]), d1 = safe_normalize(p[b] - p[i]);
        Vec2 n0(d0.y, -d0.x), n1(d1.y, -d1.x);
        Vec2 m = safe_normalize(n0 + n1);
        float c = glm::dot(m, n1);
        // Lengthened so that moving by d along it shifts both neighbouring edges by d: a right
        // angle has c of about 0.71 and a length of about 1.41. The floor of 0.25 limits sharp
        // corners to a length of 4.
        out[i] = m / std::max(c, 0.25f);
    }
    return out;
}

// Returns the index of the first vertex; the others follow it directly, which stitch and fan rely
// on.
uint32_t add_ring(DrawList& list, const std::vector<Vec2>& pts, Color color) {
    uint32_t first = static_cast<uint32_t>(list.vertices.size());
    for (const Vec2& p : pts) list.add_vertex(p, color);
    return first;
}

// Both rings need n points that correspond by position; the modulo closes the band back to its
// start.
void stitch(DrawList& list, uint32_t inner, uint32_t outer, size_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = static_cast<uint32_t>((i + 1) % n);
        list.add_triangle(inner + i, inner + j, outer + j);
        list.add_triangle(inner + i, outer + j, outer + i);
    }
}

// Fills correctly when the centre sees the whole outline, as it does for a convex one.
void fan(DrawList& list, uint32_t first, size_t n, Vec2 center, Color color) {
    uint32_t c = list.add_vertex(center, color);
    for (uint32_t i = 0; i < n; ++i)
        list.add_triangle(c, first + i, first + static_cast<uint32_t>((i + 1) % n));
}

std::vector<Vec2> offset(const std::vector<Vec2>& pts, const std::vector<Vec2>& dirs, float by,
                         Vec2 shift = {}) {
    std::vector<Vec2> out(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) out[i] = pts[i] + dirs[i] * by + shift;
    return out;
}

}  // namespace

void StyleBoxFlat::draw(DrawList& list, const Rect2& rect) const {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    list.set_texture(nullptr);
    // At least 1, because rounded_outline divides by it; at most 64, which caps an outline at 260
    // points.
    const int detail = std::clamp(corner_detail, 1, 64);
    const Vec2 center = rect.center();
    const auto outer = rounded_outline(rect, corner_radius, detail, skew, center);
    const auto dirs = outward(outer);
    const size_t n = outer.size();
    // Half the fringe lies inside the edge and half outside, so softening does not change the
    // apparent size.
    const float fringe = anti_aliased ? AA_FRINGE * 0.5f : 0.0f;

    if (shadow_color.a > 0.0f && (shadow_size > 0.0f || shadow_offset != Vec2(0.0f))) {
        // The shadow's solid part ends where the panel's edge would be; it then fades over shadow_size.
        auto core = offset(outer, dirs, 0.0f, shadow_offset);
        uint32_t in = add_ring(list, core, shadow_color);
        fan(list, in, n, center + shadow_offset, shadow_color);
        float fade = std::max(shadow_size, fringe * 2.0f);
        uint32_t out =
            add_ring(list, offset(outer, dirs, fade, shadow_offset), shadow_color.with_alpha(0.0f));
        stitch(list, in, out, n);
    }

    const bool has_border =
        border_width[0] > 0 || border_width[1] > 0 || border_width[2] > 0 || border_width[3] > 0;
    const Rect2 inner_rect = rect.grow_sides(-border_width[SIDE_LEFT], -border_width[SIDE_TOP],
                                             -border_width[SIDE_RIGHT], -border_width[SIDE_BOTTOM]);
    std::array<float, 4> inner_r;
    // The wider of the two adjoining borders is taken off: radius 10 with left 2 and top 4 leaves
    // 6.
    inner_r[CORNER_TOP_LEFT] = corner_radius[0] - std::max(border_width[SIDE_LEFT], border_width[SIDE_TOP]);
    inner_r[CORNER_TOP_RIGHT] = corner_radius[1] - std::max(border_width[SIDE_RIGHT], border_width[SIDE_TOP]);
    inner_r[CORNER_BOTTOM_RIGHT] =
        corner_radius[2] - std::max(border_width[SIDE_RIGHT], border_width[SIDE_BOTTOM]);
    inner_r[CORNER_BOTTOM_LEFT] =
        corner_radius[3] - std::max(border_width[SIDE_LEFT], border_width[SIDE_BOTTOM]);
    const bool inner_valid = inner_rect.size.x > 0.0f && inner_rect.size.y > 0.0f;
    // When the borders use up the whole panel, outer merely fills the variable; the uses below
    // test inner_valid first.
    const auto inner = inner_valid ? rounded_outline(inner_rect, inner_r, detail, skew, center) : outer;

    // Edge colour seen from outside: the border where there is one, else the fill.
    const Color edge = has_border ? border_color : bg_color;
    const auto outer_solid = offset(outer, dirs, -fringe);
    if (has_border) {
        // Without an inner area the ring shrinks to n copies of the centre, so the border colour
        // covers the whole panel and the stitching still matches.
        uint32_t in = add_ring(list, inner_valid ? inner : std::vector<Vec2>(n, center), border_color);
        uint32_t out = add_ring(list, outer_solid, border_color);
        stitch(list, in, out, n);
        if (draw_center && inner_valid)
            fan(list, add_ring(list, inner, bg_color), n, inner_rect.center(), bg_color);
    } else if (draw_center) {
        fan(list, add_ring(list, outer_solid, bg_color), n, center, bg_color);
    }
    // With neither border nor centre there is no edge to soften, and at most the shadow is drawn.
    if (anti_aliased && (has_border || draw_center)) {
        uint32_t in = add_ring(list, outer_solid, edge);
        uint32_t out = add_ring(list, offset(outer, dirs, fringe), edge.with_alpha(0.0f));
        stitch(list, in, out, n);
    }
}

}  // namespace eng::ui
