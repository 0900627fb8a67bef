// Panel looks: a style box draws a control's background into its rectangle and says how far the content
// keeps from the edges.
#pragma once

#include <array>
#include <memory>

#include "engine/core/color.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect2.h"

namespace eng::ui {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_RIGHT = 2, CORNER_BOTTOM_LEFT = 3 };

class StyleBox {
  public:
    virtual ~StyleBox() = default;
    virtual void draw(DrawList& list, const Rect2& rect) const = 0;

    // Content margins; a negative value means "use the style's own default" (the border for flat boxes).
    std::array<float, 4> content_margin{-1.0f, -1.0f, -1.0f, -1.0f};
    void set_content_margin_all(float m) { content_margin.fill(m); }
    float get_margin(Side side) const;
    Vec2 minimum_size() const;
    // The rectangle left for content inside `rect`.
    Rect2 content_rect(const Rect2& rect) const;

  protected:
    virtual float default_margin(Side) const { return 0.0f; }
};

class StyleBoxEmpty : public StyleBox {
  public:
    void draw(DrawList&, const Rect2&) const override {}
};

class StyleBoxFlat : public StyleBox {
  public:
    Color bg_color = Color(0.6f, 0.6f, 0.6f);
    bool draw_center = true;
    std::array<float, 4> corner_radius{0, 0, 0, 0};  // by Corner
    std::array<float, 4> border_width{0, 0, 0, 0};   // by Side
    Color border_color = Color(0.8f, 0.8f, 0.8f);
    Color shadow_color = Color(0, 0, 0, 0.6f);
    float shadow_size = 0.0f;  // width of the soft edge
    Vec2 shadow_offset{0.0f};
    // Horizontal skew: the top edge lies skew.x * height to the right of the bottom edge (vertical alike).
    Vec2 skew{0.0f};
    bool anti_aliased = true;
    int corner_detail = 8;  // segments per rounded corner

    void set_corner_radius_all(float r) { corner_radius.fill(r); }
    void set_border_width_all(float w) { border_width.fill(w); }

    void draw(DrawList& list, const Rect2& rect) const override;

  protected:
    float default_margin(Side side) const override { return border_width[side]; }
};

}  // namespace eng::ui
