// Base of every interface element: a rectangle placed by anchors and offsets (or by its container), with its
// own look, a transform about a pivot, tinting, pointer filtering and focus. Controls draw into a cached
// triangle list that is rebuilt only after queue_redraw(); z order is tree order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect2.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Font;
class UiRoot;

enum class MouseFilter { Stop, Pass, Ignore };
enum class FocusMode { None, Click, All };

enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

enum class LayoutPreset { TopLeft, TopRight, BottomLeft, BottomRight, Center, FullRect, TopWide, BottomWide };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Control : public Node {
  public:
    Control() : Control("Control") {}
    explicit Control(std::string name);
    ~Control() override;

    // --- Placement ---------------------------------------------------------------------------------
    std::array<float, 4> anchor{0, 0, 0, 0};  // by Side, fractions of the parent's size
    std::array<float, 4> offset{0, 0, 0, 0};  // by Side, pixels from the anchors
    void set_anchors_preset(LayoutPreset preset);
    // Anchors and offsets both: FullRect fills the parent, Center centres at the current size.
    void set_anchors_and_offsets_preset(LayoutPreset preset);
    void set_position(Vec2 pos);
    void set_size(Vec2 size);
    Vec2 position() const { return rect_.position; }  // in the parent's frame, from the last layout
    Vec2 size() const { return rect_.size; }
    Rect2 rect() const { return rect_; }
    Rect2 global_rect() const;  // axis-aligned bounds on screen

    Vec2 custom_minimum_size{0.0f};
    // The larger of custom_minimum_size and what the content needs.
    Vec2 combined_minimum_size() const;

    int size_flags_horizontal = SIZE_FILL;
    int size_flags_vertical = SIZE_FILL;
    float size_flags_stretch_ratio = 1.0f;

    Vec2 pivot_offset{0.0f};
    Vec2 scale{1.0f};
    float rotation = 0.0f;  // radians, clockwise on screen

    // --- Look --------------------------------------------------------------------------------------
    Color modulate{1, 1, 1, 1};       // this control and its children
    Color self_modulate{1, 1, 1, 1};  // this control only
    bool visible = true;
    bool is_visible_in_tree() const;
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    void set_visible(bool v);

    // --- Pointer and focus -------------------------------------------------------------------------
    MouseFilter mouse_filter = MouseFilter::Stop;
    FocusMode focus_mode = FocusMode::None;
    // Takes focus when the pointer enters it (menus driven by focus).
    bool focus_on_hover = false;
    // Explicit neighbours for direction moves, by Side; cleared when the neighbour is freed.
    void set_focus_neighbor(Side side, Control* neighbor);
    Control* focus_neighbor(Side side) const;
    bool is_hovered() const { return hovered_; }

    void grab_focus();
    void release_focus();
    bool has_focus() const;
    // Can take focus now (by navigation, or by a click for Click): visible in a tree, not disabled, and
    // processing (a paused screen's controls wait).
    virtual bool can_take_focus(bool by_click = false) const;

    Signal<> focus_entered, focus_exited, mouse_entered, mouse_exited, resized;
    Signal<> draw_signal;  // after _draw, while drawing is allowed

    // --- Drawing -----------------------------------------------------------------------------------
    void queue_redraw();
    // Custom drawing without a subclass; runs after _draw with the draw_* calls available.
    std::function<void(Control&)> on_draw;

    // Valid while drawing (in _draw, on_draw or draw_signal handlers); coordinates in this control's frame.
    void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f, bool antialiased = false);
    void draw_polyline(std::span<const Vec2> points, Color color, float width = 1.0f,
                       bool antialiased = false);
    void draw_closed_polyline(std::span<const Vec2> points, Color color, float width = 1.0f,
                              bool antialiased = false);
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int segments, Color color,
                  float width = 1.0f, bool antialiased = false);
    void draw_circle(Vec2 center, float radius, Color color, bool antialiased = true);
    void draw_colored_polygon(std::span<const Vec2> points, Color color, bool antialiased = false);
    void draw_polygon(std::span<const Vec2> points, std::span<const Color> colors);
    void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = 1.0f);
    void draw_style_box(const StyleBox& style, const Rect2& rect);
    void draw_texture_rect(const std::shared_ptr<UiTexture>& texture, const Rect2& rect,
                           Color modulate = Color(1, 1, 1), const Rect2& uv = Rect2(0, 0, 1, 1));
    // `pos` is the left end of the baseline.
    void draw_string(const Font& font, Vec2 pos, std::string_view text, int size, Color color,
                     int outline_size = 0, Color outline_color = Color(0, 0, 0));
    DrawList& draw_list() { return draw_list_; }

    // --- Framework (called by UiRoot and containers) -----------------------------------------------
    UiRoot* ui_root() const;
    // The parent when it is a control; top-level controls have none.
    Control* parent_control() const;
    // Places this control in its parent's frame (containers call it for their children).
    void set_rect(const Rect2& rect);
    // Local frame -> parent frame.
    Xform2 local_xform() const;
    Xform2 global_xform() const;
    // Redraws when asked to; returns the cached list.
    const DrawList& updated_draw_list();
    // Lays out from anchors inside a parent of the given size (top-level and free children).
    void layout_in_parent(Vec2 parent_size);
    virtual void layout_children();
    virtual bool has_point(Vec2 local) const { return Rect2(Vec2(0.0f), rect_.size).has_point(local); }
    // The pointer or a key reached this control; true when it used the event.
    virtual bool gui_input(const GuiEvent&) { return false; }
    // The pointer left while a press was held here, or the control lost the pointer some other way.
    virtual void pointer_cancelled() {}
    void notify_hover(bool hovered);
    void notify_focus(bool focused);
    // Applies the theme's font, falling back to the root's default.
    std::shared_ptr<Font> resolve_font(const std::shared_ptr<Font>& own) const;
    // The interface's translation of a text (the text itself without a hook).
    std::string tr(const std::string& text) const;

  protected:
    virtual void _draw() {}
    virtual Vec2 _minimum_size() const { return Vec2(0.0f); }
    virtual void _focus_changed(bool /*focused*/) {}
    virtual void _hover_changed(bool /*hovered*/) {}
    // Built-in controls compare their look fields with those of the last drawing here, so assigning a
    // field (a colour, a style box) shows without a queue_redraw. Changes inside a shared style box do not
    // count: replace the box or ask for a redraw.
    virtual bool _look_changed() { return false; }
    void _exit_tree() override;
    void _enter_tree() override;
    // Puts a child into a rectangle by its size flags (containers).
    void fit_child_in_rect(Control& child, const Rect2& rect);
    Vec2 parent_size() const;

  private:
    Rect2 rect_;
    DrawList draw_list_;
    bool dirty_ = true;
    bool drawing_ = false;
    bool hovered_ = false;
    struct Neighbor {
        Control* control = nullptr;
        std::weak_ptr<void> life;
    };
    std::array<Neighbor, 4> neighbors_{};
};

}  // namespace eng::ui
