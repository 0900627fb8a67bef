/*
 * Turns shapes into triangles held as vertices, indices and commands, where a command is a run of
 * consecutive indices sharing one texture. Plain shapes end in polygon, colored_polygon or
 * polyline, which select the null texture, add vertices and then join them. The texture has to be
 * selected before triangles are added, because add_triangle counts them into the last command.
 * Smooth edges are made of geometry: a fringe of triangles fading to zero alpha. append merges a
 * finished list into another under a transform and a tint.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::ui {

Xform2 xform_translate(Vec2 t) {
    Xform2 m(1.0f);
    // Matrices are stored by columns, so the third column holds the translation.
    m[2] = Vec3(t, 1.0f);
    return m;
}

Xform2 xform_scale(Vec2 s) {
    Xform2 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

Xform2 xform_rotate(float radians) {
    Xform2 m(1.0f);
    float c = std::cos(radians), s = std::sin(radians);
    // The columns are the images of the x and y axes. A quarter turn takes (1, 0) to (0, 1), which
    // is clockwise on screen as y points down.
    m[0] = Vec3(c, s, 0.0f);
    m[1] = Vec3(-s, c, 0.0f);
    return m;
}

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

Rect2 DrawList::bounds() const {
    if (vertices.empty()) return {};
    // lowest() is needed because min() of a float is the smallest positive value and would be
    // wrong for negative coordinates. Transparent fringe vertices count toward the bounds too.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    return {lo, hi - lo};
}

void DrawList::set_texture(const std::shared_ptr<UiTexture>& texture) {
    // Staying on the same texture extends the current command, so neighbouring shapes share one.
    if (!commands.empty() && commands.back().texture == texture) return;
    // A command without indices is reused for the new texture. Its first index is still right,
    // since nothing was added after it was made.
    if (!commands.empty() && commands.back().index_count == 0) {
        commands.back().texture = texture;
        return;
    }
    commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
}

uint32_t DrawList::add_vertex(Vec2 pos, Color color, Vec2 uv) {
    vertices.push_back({pos, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void DrawList::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    // Triangles added before any set_texture call get an untextured command.
    if (commands.empty()) commands.push_back({nullptr, static_cast<uint32_t>(indices.size()), 0});
    indices.insert(indices.end(), {a, b, c});
    commands.back().index_count += 3;
}

void DrawList::rect(const Rect2& r, Color color) {
    set_texture(nullptr);
    quad(r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}, color);
}

void DrawList::rect_outline(const Rect2& r, Color color, float width) {
    // The outline is centred on the rectangle's edge: with width 2, one unit lies inside and one
    // outside.
    const Vec2 pts[4] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    polyline(pts, color, width, true, false);
}

void DrawList::texture_rect(const Rect2& r, const std::shared_ptr<UiTexture>& texture, const Rect2& uv,
                            Color modulate) {
    set_texture(texture);
    uint32_t a = add_vertex(r.position, modulate, uv.position);
    uint32_t b = add_vertex({r.end().x, r.position.y}, modulate, {uv.end().x, uv.position.y});
    uint32_t c = add_vertex(r.end(), modulate, uv.end());
    uint32_t d = add_vertex({r.position.x, r.end().y}, modulate, {uv.position.x, uv.end().y});
    // Both triangles share the diagonal from a to c, so four vertices are enough.
    add_triangle(a, b, c);
    add_triangle(a, c, d);
}

void DrawList::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, bool antialiased) {
    const Vec2 pts[4] = {a, b, c, d};
    polygon(pts, color, antialiased);
}

// Shoelace sum, positive for outlines that run clockwise on screen. The square (0,0), (1,0),
// (1,1), (0,1) gives 1, and the reverse order -1. An empty outline gives 0.
float polygon_signed_area(std::span<const Vec2> p) {
    float area = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // The point is outside only when the signs are mixed, so either winding works and points on an
    // edge count as inside.
    return !(neg && pos);
}

// Outward unit-ish miter offsets for a closed outline (or open line when !closed), limited so sharp
// corners do not spike.
std::vector<Vec2> miter_normals(std::span<const Vec2> p, bool closed, float orientation) {
    const size_t n = p.size();
    std::vector<Vec2> out(n, Vec2(0.0f));
    auto edge_normal = [&](size_t i, size_t j) {
        Vec2 d = safe_normalize(p[j] - p[i]);
        // Screen y points down; for a positive-area (clockwise on screen) outline the outside is to the left.
        return Vec2(d.y, -d.x) * orientation;
    };
    for (size_t i = 0; i < n; ++i) {
        bool has_prev = closed || i > 0;
        bool has_next = closed || i + 1 < n;
        // Adding n before subtracting one keeps the unsigned index from wrapping below zero at the
        // first point.
        Vec2 n0 = has_prev ? edge_normal((i + n - 1) % n, i) : Vec2(0.0f);
        Vec2 n1 = has_next ? edge_normal(i, (i + 1) % n) : Vec2(0.0f);
        // The ends of an open line have one edge only and use its normal for both sides, which
        // gives a square cut.
        if (!has_prev) n0 = n1;
        if (!has_next) n1 = n0;
        Vec2 m = n0 + n1;
        float len2 = glm::dot(m, m);
        // The line turns straight back on itself here, so the two normals cancel and have no
        // bisector; one edge's normal is used instead.
        if (len2 < 1e-8f) {
            out[i] = n1;
            continue;
        }
        m /= std::sqrt(len2);
        float cos_half = glm::dot(m, n1);
        // Lengthening the bisector keeps the edges at full width: a right-angle corner has cosine
        // about 0.707 and scale about 1.414. The floor of 0.25 limits the offset to 4 times the
        // normal.
        float scale = 1.0f / std::max(cos_half, 0.25f);
        out[i] = m * scale;
    }
    return out;
}

}  // namespace

// Returns triples of indices into points: a fan for convex outlines, otherwise ears cut off one by
// one. Fewer than three points give an empty result.
std::vector<uint32_t> triangulate_polygon(std::span<const Vec2> points) {
    std::vector<uint32_t> result;
    const size_t n = points.size();
    if (n < 3) return result;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    // Multiplying cross products by this sign lets one test serve both windings.
    const float orient = polygon_signed_area(points) >= 0.0f ? 1.0f : -1.0f;
    // Convex outlines (circles, panels, most icons) need no search: a fan is exact.
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        // Flat corners give zero and still pass as convex.
        if (cross(b - a, c - b) * orient < 0.0f) convex = false;
    }
    if (convex) {
        for (uint32_t i = 1; i + 1 < n; ++i) result.insert(result.end(), {0u, i, i + 1});
        return result;
    }
    size_t guard = 0;
    size_t start = 0;
    while (idx.size() > 3 && guard < n * 4) {
        ++guard;
        bool clipped = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            // start can equal the size after the last corner was cut; the modulo brings it back to
            // the first.
            const size_t i = (start + k) % idx.size();
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = points[ia], b = points[ib], c = points[ic];
            if (cross(b - a, c - b) * orient <= 0.0f) continue;  // reflex or flat corner
            bool blocked = false;
            // This k is a point index and hides the outer k, which counts the corners tried. A
            // corner is an ear only when no other remaining point lies in or on its triangle.
            for (uint32_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                if (point_in_triangle(points[k], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            result.insert(result.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            start = i;  // ears cluster: look on from here rather than from the first corner again
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate or self-intersecting: fan out what is left
    }
    // Normally three corners are left and this adds the last triangle: five points give two ears
    // and this one, n - 2 in all.
    for (size_t i = 1; i + 1 < idx.size(); ++i) result.insert(result.end(), {idx[0], idx[i], idx[i + 1]});
    return result;
}

void DrawList::polygon(std::span<const Vec2> points, Color color, bool antialiased) {
    if (points.size() < 3) return;
    set_texture(nullptr);
    const float orient = polygon_signed_area(points) >= 0.0f ? 1.0f : -1.0f;
    std::vector<uint32_t> ids(points.size());
    if (antialiased) {
        auto normals = miter_normals(points, true, orient);
        std::vector<Vec2> inner(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The fade straddles the true outline, half a fringe inside and half outside, so the
            // shape keeps its apparent size.
            inner[i] = points[i] - normals[i] * (AA_FRINGE * 0.5f);
            ids[i] = add_vertex(inner[i], color);
        }
        std::vector<Vec2> outer(points.size());
        for (size_t i = 0; i < points.size(); ++i) outer[i] = points[i] + normals[i] * (AA_FRINGE * 0.5f);
        // Triangulated from the original outline, but the indices fit the inner ring because its
        // points are in the same order.
        auto tris = triangulate_polygon(points);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            add_triangle(ids[tris[i]], ids[tris[i + 1]], ids[tris[i + 2]]);
        fringe(outer, ids, color, true);
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) ids[i] = add_vertex(points[i], color);
    auto tris = triangulate_polygon(points);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        add_triangle(ids[tris[i]], ids[tris[i + 1]], ids[tris[i + 2]]);
}

// A ring of transparent vertices at `outer`, joined to the already-added opaque ring `inner`.
void DrawList::fringe(std::span<const Vec2> outer, std::span<const uint32_t> inner, Color color,
                      bool closed) {
    // Keeping the colour and clearing only the alpha makes the edge fade without shifting its hue.
    const Color clear = color.with_alpha(0.0f);
    std::vector<uint32_t> out_ids(outer.size());
    for (size_t i = 0; i < outer.size(); ++i) out_ids[i] = add_vertex(outer[i], clear);
    const size_t n = outer.size();
    // An open line has one edge fewer than points, and its two ends get no fade. At least one
    // point is needed or n - 1 would wrap; both callers make sure of more.
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        size_t j = (i + 1) % n;
        add_triangle(inner[i], inner[j], out_ids[j]);
        add_triangle(inner[i], out_ids[j], out_ids[i]);
    }
}

void DrawList::colored_polygon(std::span<const Vec2> points, std::span<const Color> colors) {
    if (points.size() < 3 || colors.empty()) return;
    set_texture(nullptr);
    uint32_t first = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // When colours run out the last one repeats: two colours for four points are used as 0, 1,
        // 1, 1.
        uint32_t id = add_vertex(points[i], colors[std::min(i, colors.size() - 1)]);
        if (i == 0) first = id;
    }
    // Relies on the vertices having been added in a row, so that first + i is point i. The fan
    // from the first point suits convex outlines.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) add_triangle(first, first + i, first + i + 1);
}

void DrawList::polyline(std::span<const Vec2> points, Color color, float width, bool closed,
                        bool antialiased) {
    // Repeated points have no direction; drop them so normals stay defined.
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (const Vec2& q : points)
        if (p.empty() || glm::distance(p.back(), q) > 1e-4f) p.push_back(q);
    // A closed outline may repeat its first point at the end; the closing edge is added below, so
    // the copy goes.
    if (closed && p.size() > 2 && glm::distance(p.front(), p.back()) <= 1e-4f) p.pop_back();
    if (p.size() < 2) return;
    // Two points enclose nothing, and closing them would draw the same segment twice.
    if (p.size() == 2) closed = false;
    set_texture(nullptr);
    width = std::max(width, 0.0f);
    auto normals = miter_normals(p, closed, 1.0f);
    const size_t n = p.size();
    // The core is half a fringe short on each side and the fade adds a full one. At a width of
    // three fringes it reaches one fringe from the centre and the fade ends at two, so half
    // opacity falls at 1.5, half the width.
    float core = antialiased ? std::max(width - AA_FRINGE, 0.0f) * 0.5f : width * 0.5f;
    Color core_color = color;
    // At half a fringe wide the core has no width and the alpha is halved.
    if (antialiased && width < AA_FRINGE) core_color.a *= width / AA_FRINGE;  // hairlines fade, not thin
    std::vector<uint32_t> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = add_vertex(p[i] + normals[i] * core, core_color);
        right[i] = add_vertex(p[i] - normals[i] * core, core_color);
    }
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        size_t j = (i + 1) % n;
        add_triangle(left[i], left[j], right[j]);
        add_triangle(left[i], right[j], right[i]);
    }
    if (!antialiased) return;
    std::vector<Vec2> outer_l(n), outer_r(n);
    for (size_t i = 0; i < n; ++i) {
        outer_l[i] = p[i] + normals[i] * (core + AA_FRINGE);
        outer_r[i] = p[i] - normals[i] * (core + AA_FRINGE);
    }
    fringe(outer_l, left, core_color, closed);
    fringe(outer_r, right, core_color, closed);
}

void DrawList::line(Vec2 a, Vec2 b, Color color, float width, bool antialiased) {
    const Vec2 pts[2] = {a, b};
    // Ends closer together than the repeat limit of polyline draw nothing.
    polyline(pts, color, width, false, antialiased);
}

void DrawList::arc(Vec2 center, float radius, float start_angle, float end_angle, int segments, Color color,
                   float width, bool antialiased) {
    // The lower limit of 1 also keeps the division below from dividing by zero.
    segments = std::clamp(segments, 1, 1024);
    std::vector<Vec2> pts;
    pts.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        float a = start_angle + (end_angle - start_angle) * static_cast<float>(i) / segments;
        pts.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    // A sweep of a whole turn or more is closed, so its ends are joined like any other corner.
    bool full = std::abs(end_angle - start_angle) >= TAU_F - 1e-4f;
    polyline(pts, color, width, full, antialiased);
}

void DrawList::circle(Vec2 center, float radius, Color color, bool antialiased) {
    if (radius <= 0.0f) return;
    // Larger circles get more segments: radius 5 gives 7, raised to 16; radius 20 gives 30; radius
    // 100 gives 150, cut to 128.
    int segments = std::clamp(static_cast<int>(radius * 1.5f), 16, 128);
    std::vector<Vec2> pts(segments);
    for (int i = 0; i < segments; ++i) {
        float a = TAU_F * static_cast<float>(i) / segments;
        pts[i] = center + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    polygon(pts, color, antialiased);
}

void DrawList::append(const DrawList& other, const Xform2& xform, Color m) {
    // Taken before the vertices are added, because copied indices must be shifted by the old
    // count: with 10 vertices here, index 2 of the other list becomes 12. The other list must not
    // be this one, as both loops read it while this one grows.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const auto& v : other.vertices) {
        vertices.push_back({xform_point(xform, v.pos), v.uv,
                            Color(v.color.r * m.r, v.color.g * m.g, v.color.b * m.b, v.color.a * m.a)});
    }
    for (const auto& cmd : other.commands) {
        if (cmd.index_count == 0) continue;
        // When the texture matches the last command the indices join it, so appending many lists
        // with one texture leaves a single command.
        set_texture(cmd.texture);
        for (uint32_t i = 0; i < cmd.index_count; ++i)
            indices.push_back(other.indices[cmd.first_index + i] + base);
        commands.back().index_count += cmd.index_count;
    }
}

}  // namespace eng::ui
