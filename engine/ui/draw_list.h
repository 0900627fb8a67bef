// Triangles recorded by one control (or a whole layer), split into runs that share a texture.
// Everything is tessellated on the CPU, so drawing is testable without a GPU. Anti-aliased shapes get a
// feathered fringe: an extra ring of triangles, one pixel wide, fading to transparent.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/canvas_batch.h"
#include "engine/ui/rect2.h"
#include "engine/ui/ui_texture.h"

namespace eng::ui {

// Affine 2D transform as a 3x3 matrix (column-major like glm): p' = M * (p, 1).
using Xform2 = Mat3;
inline Vec2 xform_point(const Xform2& m, Vec2 p) {
    return Vec2(m * Vec3(p, 1.0f));
}
Xform2 xform_translate(Vec2 t);
Xform2 xform_scale(Vec2 s);
Xform2 xform_rotate(float radians);

inline constexpr float AA_FRINGE = 1.0f;

struct DrawCommand {
    std::shared_ptr<UiTexture> texture;  // null: plain white
    uint32_t first_index = 0;
    uint32_t index_count = 0;
};

class DrawList {
  public:
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    void clear();
    bool empty() const { return indices.empty(); }
    // Bounding box of every vertex; empty rect when nothing is recorded.
    Rect2 bounds() const;

    // Low level: following triangles use this texture.
    void set_texture(const std::shared_ptr<UiTexture>& texture);
    uint32_t add_vertex(Vec2 pos, Color color, Vec2 uv = Vec2(0.0f));
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);

    void rect(const Rect2& r, Color color);
    void rect_outline(const Rect2& r, Color color, float width);
    void texture_rect(const Rect2& r, const std::shared_ptr<UiTexture>& texture, const Rect2& uv,
                      Color modulate);
    // Four corners in order, any shape (slanted blocks, skewed panels).
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, bool antialiased = false);
    // Simple polygon (convex or not, either winding); fewer than 3 points draws nothing.
    void polygon(std::span<const Vec2> points, Color color, bool antialiased = false);
    // Per-vertex colours; convex polygons only (fan).
    void colored_polygon(std::span<const Vec2> points, std::span<const Color> colors);
    void polyline(std::span<const Vec2> points, Color color, float width, bool closed = false,
                  bool antialiased = false);
    void line(Vec2 a, Vec2 b, Color color, float width = 1.0f, bool antialiased = false);
    // Angles in radians from +x toward +y (clockwise on screen).
    void arc(Vec2 center, float radius, float start_angle, float end_angle, int segments, Color color,
             float width = 1.0f, bool antialiased = false);
    void circle(Vec2 center, float radius, Color color, bool antialiased = true);

    // Appends another list transformed and tinted (the compositor uses this for each control).
    void append(const DrawList& other, const Xform2& xform, Color modulate);

  private:
    void fringe(std::span<const Vec2> points, std::span<const uint32_t> inner, Color color, bool closed);
};

// Ear clipping; returns index triples into points. Works for simple polygons of either winding.
std::vector<uint32_t> triangulate_polygon(std::span<const Vec2> points);
float polygon_signed_area(std::span<const Vec2> points);

}  // namespace eng::ui
