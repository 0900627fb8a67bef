// The interface of one scene tree: lays out every control, hands its triangles to the renderer layer by
// layer, routes pointer, key and controller events to controls and owns the focus. One per tree, made on
// first use: `tree.ext<UiRoot>()`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/render/canvas_batch.h"
#include "engine/scene/signal.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_event.h"

namespace eng {
class Node;
class SceneTree;
class Renderer;
}  // namespace eng

namespace eng::ui {

class Control;
class Font;

class UiRoot {
  public:
    UiRoot();
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The tree whose nodes this root serves (set by controls on first use).
    void bind(SceneTree* tree) { tree_ = tree; }
    SceneTree* tree() const { return tree_; }

    // The layout's size in interface units (the window's size divided by content_scale).
    Vec2 viewport_size{1280.0f, 720.0f};
    // Applied to all 2D drawing and pointer input (a slight shrink with an offset gives a TV border).
    Vec2 canvas_scale{1.0f};
    Vec2 canvas_offset{0.0f};
    // Interface units to window pixels: screens are laid out for base_size and scaled to the window,
    // keeping their aspect (the longer side shows more), so a phone-sized window gets the same layout.
    float content_scale = 1.0f;
    Vec2 base_size{1280.0f, 720.0f};
    void fit_to_window(Vec2 window_pixels);
    Xform2 canvas_xform() const {
        return xform_scale(Vec2(content_scale)) * xform_translate(canvas_offset) * xform_scale(canvas_scale);
    }
    // A window position (pointer, touch) in the interface units controls are laid out in.
    Vec2 to_canvas(Vec2 window_pos) const { return xform_point(glm::inverse(canvas_xform()), window_pos); }

    // --- Hooks -------------------------------------------------------------------------------------
    ActionResolver action_resolver = default_ui_action;
    // Labels and buttons show translate(text) when set.
    std::function<std::string(const std::string&)> translate;
    // Asked to show (true) or hide the system's on-screen keyboard for a text field at this screen rect.
    std::function<void(bool show, Rect2 field)> virtual_keyboard;
    std::string tr(const std::string& text) const { return translate ? translate(text) : text; }

    // --- Looks -------------------------------------------------------------------------------------
    Theme theme = Theme::make_default();
    std::string fonts_dir;  // where load_default looks for the game font; empty: system font only
    const std::shared_ptr<Font>& default_font();

    // --- Frame -------------------------------------------------------------------------------------
    void layout();
    // Every control draws again at the next frame (after a change of language or theme).
    void redraw_all();
    // Layout, redraw of what asked for it, then every visible control in draw order, as renderer batches.
    // With a renderer, CPU textures (font pages) are uploaded or updated first.
    std::vector<CanvasBatch> build_batches(Renderer* renderer = nullptr);
    // The same triangles before conversion (tests, tools).
    DrawList compose();

    // --- Input -------------------------------------------------------------------------------------
    // True when a control used the event (or it landed on a control that stops the pointer).
    bool handle_event(const InputEvent& event);
    Control* control_at(Vec2 screen_pos);
    Control* hovered() const;

    // --- Focus -------------------------------------------------------------------------------------
    bool focus_wrap = true;
    Control* focus_owner() const;
    void set_focus(Control* control);  // null clears
    // Moves by direction (or next/previous in tree order); false when nothing could take it.
    bool move_focus(UiAction direction);
    Control* find_focus_neighbor(const Control& from, UiAction direction);
    // Top-most, then left-most control that can take focus; null when none.
    Control* first_focusable();
    Signal<Control*> focus_changed;

    // A control is leaving the tree: drop every reference to it.
    void forget(Control* control);
    void show_virtual_keyboard(bool show, Rect2 field);

  private:
    struct Ref {
        Control* control = nullptr;
        std::weak_ptr<void> life;
        Control* get() const;
        void set(Control* c);
    };
    struct DrawItem {
        Control* control;
        Xform2 xform;
        Color modulate;  // inherited, without self_modulate
        int layer;
    };
    std::vector<DrawItem> draw_items();
    bool deliver(Control* target, const InputEvent& event, Vec2 screen_pos, bool bubble);
    void update_hover(Control* hit);
    std::vector<Control*> focus_candidates();

    SceneTree* tree_ = nullptr;
    std::shared_ptr<Font> default_font_;
    Ref focus_;
    Ref hover_;
    std::map<int, Ref> captures_;          // -1 the mouse, else a finger
    std::map<uint64_t, bool> axis_latch_;  // controller axes used as direction presses
};

}  // namespace eng::ui
