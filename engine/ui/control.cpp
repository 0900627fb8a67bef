/*
 * Places controls, builds their transforms, keeps their hover state and caches what they draw.
 * Layout runs from parent to child: layout_in_parent turns anchors and offsets into a rectangle,
 * set_rect stores it and reports a new size, and layout_children then measures the children
 * against it. Drawing is lazy, since queue_redraw only sets a flag that updated_draw_list acts on.
 * The focus owner is held by the tree's UiRoot, so outside a tree grabbing or releasing focus does
 * nothing.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"

namespace eng::ui {

Control::Control(std::string name) : Node(std::move(name)) {}

Control::~Control() = default;

// Null only outside a tree. The root is bound to the tree on each call, so callers get one that is
// already bound.
UiRoot* Control::ui_root() const {
    SceneTree* t = tree();
    if (!t) return nullptr;
    UiRoot& root = t->ext<UiRoot>();
    root.bind(t);
    return &root;
}

Control* Control::parent_control() const {
    return dynamic_cast<Control*>(parent());
}

void Control::_enter_tree() {
    // What resolve_font and tr return depends on the tree's root, so a list cached outside the
    // tree may hold the wrong font or text.
    queue_redraw();
}

void Control::_exit_tree() {
    // Cleared directly rather than through notify_hover, so leaving the tree emits no
    // mouse_exited.
    hovered_ = false;
    if (SceneTree* t = tree())
        if (UiRoot* root = t->find_ext<UiRoot>()) root->forget(this);
}

// --- Placement -------------------------------------------------------------------------------------

Vec2 Control::parent_size() const {
    if (const Control* p = parent_control()) return p->size();
    if (SceneTree* t = tree())
        if (UiRoot* root = t->find_ext<UiRoot>()) return root->viewport_size;
    // With no parent control and no root, the anchors multiply zero and the offsets act as plain
    // coordinates.
    return Vec2(0.0f);
}

// Values run left, top, right, bottom. Offsets stay as they are, so the next layout moves or
// stretches the control by the same pixels from its new anchors.
void Control::set_anchors_preset(LayoutPreset preset) {
    switch (preset) {
        case LayoutPreset::TopLeft:
            anchor = {0, 0, 0, 0};
            break;
        case LayoutPreset::TopRight:
            anchor = {1, 0, 1, 0};
            break;
        case LayoutPreset::BottomLeft:
            anchor = {0, 1, 0, 1};
            break;
        case LayoutPreset::BottomRight:
            anchor = {1, 1, 1, 1};
            break;
        case LayoutPreset::Center:
            anchor = {0.5f, 0.5f, 0.5f, 0.5f};
            break;
        case LayoutPreset::FullRect:
            anchor = {0, 0, 1, 1};
            break;
        case LayoutPreset::TopWide:
            anchor = {0, 0, 1, 0};
            break;
        case LayoutPreset::BottomWide:
            anchor = {0, 1, 1, 1};
            break;
    }
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset) {
    set_anchors_preset(preset);
    // Taking the larger size gives a control that was never laid out at least its minimum. For
    // Center, 100 x 40 gives offsets -50, -20, 50, 20. The rectangle itself changes only at the
    // next layout.
    const Vec2 s = glm::max(rect_.size, combined_minimum_size());
    switch (preset) {
        case LayoutPreset::FullRect:
            offset = {0, 0, 0, 0};
            break;
        case LayoutPreset::Center:
            offset = {-s.x / 2, -s.y / 2, s.x / 2, s.y / 2};
            break;
        case LayoutPreset::TopLeft:
            offset = {0, 0, s.x, s.y};
            break;
        case LayoutPreset::TopRight:
            offset = {-s.x, 0, 0, s.y};
            break;
        case LayoutPreset::BottomLeft:
            offset = {0, -s.y, s.x, 0};
            break;
        case LayoutPreset::BottomRight:
            offset = {-s.x, -s.y, 0, 0};
            break;
        case LayoutPreset::TopWide:
            offset = {0, 0, 0, s.y};
            break;
        case LayoutPreset::BottomWide:
            offset = {0, -s.y, 0, 0};
            break;
    }
}

// Solves the layout formula for the offsets, so the next layout gives the same place. With a
// parent 800 wide, right anchor 1, x 700 and width 80, the right offset is 700 + 80 - 800 = -20.
void Control::set_position(Vec2 pos) {
    const Vec2 ps = parent_size();
    const Vec2 s = rect_.size;
    offset[SIDE_LEFT] = pos.x - anchor[SIDE_LEFT] * ps.x;
    offset[SIDE_TOP] = pos.y - anchor[SIDE_TOP] * ps.y;
    offset[SIDE_RIGHT] = pos.x + s.x - anchor[SIDE_RIGHT] * ps.x;
    offset[SIDE_BOTTOM] = pos.y + s.y - anchor[SIDE_BOTTOM] * ps.y;
    // Stored now so that position() is right before the next layout; the size is unchanged, so
    // resized is not emitted.
    rect_.position = pos;
}

void Control::set_size(Vec2 size) {
    const Vec2 ps = parent_size();
    offset[SIDE_RIGHT] = rect_.position.x + size.x - anchor[SIDE_RIGHT] * ps.x;
    offset[SIDE_BOTTOM] = rect_.position.y + size.y - anchor[SIDE_BOTTOM] * ps.y;
    offset[SIDE_LEFT] = rect_.position.x - anchor[SIDE_LEFT] * ps.x;
    offset[SIDE_TOP] = rect_.position.y - anchor[SIDE_TOP] * ps.y;
    // The offsets keep the requested size while the rectangle is raised to the minimum.
    // layout_in_parent applies the same limit, so a later layout agrees.
    set_rect(Rect2(rect_.position, glm::max(size, combined_minimum_size())));
}

void Control::set_rect(const Rect2& r) {
    // Only a new size needs a redraw: the cached list is in this control's own frame, so moving
    // leaves it valid. Handlers of resized already see the new rectangle.
    const bool resized_now = r.size != rect_.size;
    rect_ = r;
    if (resized_now) {
        queue_redraw();
        resized.emit();
    }
}

void Control::layout_in_parent(Vec2 ps) {
    Vec2 lo(anchor[SIDE_LEFT] * ps.x + offset[SIDE_LEFT], anchor[SIDE_TOP] * ps.y + offset[SIDE_TOP]);
    Vec2 hi(anchor[SIDE_RIGHT] * ps.x + offset[SIDE_RIGHT], anchor[SIDE_BOTTOM] * ps.y + offset[SIDE_BOTTOM]);
    // With a parent 800 wide, anchors 0.5 and offsets -50 and 50, the control spans 350 to 450; a
    // minimum width of 120 makes it 350 to 470. The limit also covers right or bottom edges that
    // fall before left or top.
    Vec2 size = glm::max(hi - lo, combined_minimum_size());  // grows toward the end
    set_rect(Rect2(lo, size));
}

void Control::layout_children() {
    for (const auto& child : children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            // The child's rectangle must be set before its own children are laid out, because they
            // measure against it. Children that are not controls are skipped together with what is
            // below them.
            c->layout_in_parent(rect_.size);
            c->layout_children();
        }
    }
}

void Control::fit_child_in_rect(Control& child, const Rect2& r) {
    const Vec2 min = child.combined_minimum_size();
    Rect2 out = r;
    auto axis = [&](int flags, float& pos, float& size, float min_size) {
        // Fill is tested first and so wins over the shrink flags. The expand flag has no effect
        // here.
        if (flags & SIZE_FILL) {
            size = std::max(size, min_size);
            return;
        }
        float room = size;
        // This comes out as min_size whatever the room. With room 100 and minimum 40, centring
        // shifts by 30 and shrinking to the end by 60; with room 30 the shifts are -5 and -10, so
        // the child sticks out before the start.
        size = std::min(min_size, std::max(room, min_size));
        if (flags & SIZE_SHRINK_CENTER)
            pos += std::floor((room - size) * 0.5f);
        else if (flags & SIZE_SHRINK_END)
            pos += room - size;
    };
    axis(child.size_flags_horizontal, out.position.x, out.size.x, min.x);
    axis(child.size_flags_vertical, out.position.y, out.size.y, min.y);
    child.set_rect(out);
}

Vec2 Control::combined_minimum_size() const {
    return glm::max(custom_minimum_size, _minimum_size());
}

Xform2 Control::local_xform() const {
    // Applied right to left: the pivot goes to the origin, scale and rotation act there, then the
    // pivot returns to its place. The pivot point therefore stays put whatever the scale or
    // rotation.
    return xform_translate(rect_.position + pivot_offset) * xform_rotate(rotation) * xform_scale(scale) *
           xform_translate(-pivot_offset);
}

Xform2 Control::global_xform() const {
    Xform2 x = local_xform();
    const Control* top = this;
    // Ancestors are multiplied on the left, nearest first. The walk ends at the first parent that
    // is not a control, and top keeps the last control reached.
    for (const Control* pc = parent_control(); pc; pc = pc->parent_control()) {
        x = pc->local_xform() * x;
        top = pc;
    }
    // Only the nearest canvas layer above the top control counts; the root's canvas transform goes
    // on last, outermost.
    for (const Node* up = top->parent(); up; up = up->parent()) {
        if (auto* layer = dynamic_cast<const CanvasLayer*>(up)) {
            x = layer->xform() * x;
            break;
        }
    }
    if (SceneTree* t = tree())
        if (UiRoot* root = t->find_ext<UiRoot>()) x = root->canvas_xform() * x;
    return x;
}

Rect2 Control::global_rect() const {
    const Xform2 x = global_xform();
    // All four corners are needed because rotation can make any of them the extreme one: a 100 x
    // 100 square turned by 45 degrees gives bounds about 141 wide.
    const Vec2 corners[4] = {xform_point(x, Vec2(0.0f)), xform_point(x, Vec2(rect_.size.x, 0)),
                             xform_point(x, rect_.size), xform_point(x, Vec2(0, rect_.size.y))};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

// --- Look ------------------------------------------------------------------------------------------

bool Control::is_visible_in_tree() const {
    if (!is_inside_tree()) return false;
    // Walks every ancestor node, not just the chain of parent controls, so a hidden control also
    // hides those below a plain node in between.
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const Control*>(n); c && !c->visible) return false;
    }
    return true;
}

void Control::set_visible(bool v) {
    if (visible == v) return;
    visible = v;
    if (!v)
        if (UiRoot* root = ui_root()) {
            // A hidden control cannot hold focus, so focus is dropped when it sits here or on any
            // descendant. Writing the visible field directly does not do this.
            Control* f = root->focus_owner();
            if (f && (f == this || is_ancestor_of(f))) root->set_focus(nullptr);
        }
}

// --- Focus -----------------------------------------------------------------------------------------

void Control::set_focus_neighbor(Side side, Control* neighbor) {
    // The weak lifetime token tells whether the neighbour still exists without touching its
    // pointer. A null neighbour stores an empty token, which counts as expired, so focus_neighbor
    // returns null for it too.
    neighbors_[side] = {neighbor, neighbor ? neighbor->lifetime() : std::weak_ptr<void>()};
}

Control* Control::focus_neighbor(Side side) const {
    const Neighbor& n = neighbors_[side];
    return n.life.expired() ? nullptr : n.control;
}

bool Control::can_take_focus(bool by_click) const {
    if (focus_mode == FocusMode::None) return false;
    if (focus_mode == FocusMode::Click && !by_click) return false;
    return is_visible_in_tree() && can_process();
}

void Control::grab_focus() {
    // Asking as if by a click lets code focus Click controls as well; None still refuses.
    if (!can_take_focus(true)) return;
    if (UiRoot* root = ui_root()) root->set_focus(this);
}

void Control::release_focus() {
    // The owner is checked first so that this cannot take focus away from another control.
    if (UiRoot* root = ui_root(); root && root->focus_owner() == this) root->set_focus(nullptr);
}

bool Control::has_focus() const {
    SceneTree* t = tree();
    UiRoot* root = t ? t->find_ext<UiRoot>() : nullptr;
    return root && root->focus_owner() == this;
}

void Control::notify_focus(bool focused) {
    queue_redraw();
    // The subclass hook runs before the signal, so handlers see the state it has updated.
    _focus_changed(focused);
    if (focused)
        focus_entered.emit();
    else
        focus_exited.emit();
}

void Control::notify_hover(bool hovered) {
    // Repeated reports of the same state are dropped, which keeps mouse_entered and mouse_exited
    // alternating.
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    queue_redraw();
    _hover_changed(hovered);
    if (hovered)
        mouse_entered.emit();
    else
        mouse_exited.emit();
}

// The control's own font wins over the root's default. The result is null outside a tree without
// an own font, so callers must allow for that.
std::shared_ptr<Font> Control::resolve_font(const std::shared_ptr<Font>& own) const {
    if (own) return own;
    if (UiRoot* root = ui_root()) return root->default_font();
    return nullptr;
}

std::string Control::tr(const std::string& text) const {
    UiRoot* root = ui_root();
    return root ? root->tr(text) : text;
}

// --- Drawing ---------------------------------------------------------------------------------------

void Control::queue_redraw() {
    dirty_ = true;
}

const DrawList& Control::updated_draw_list() {
    // _look_changed must come first: it also records the current look. If a set dirty flag skipped
    // it, the old look would remain and cause a second rebuild on the next call.
    if (_look_changed() || dirty_) {
        // Cleared before drawing so that a queue_redraw made while drawing leads to another
        // rebuild on the next call instead of being lost.
        dirty_ = false;
        draw_list_.clear();
        drawing_ = true;
        _draw();
        if (on_draw) on_draw(*this);
        draw_signal.emit();
        drawing_ = false;
    }
    return draw_list_;
}

void Control::draw_line(Vec2 a, Vec2 b, Color color, float width, bool aa) {
    draw_list_.line(a, b, color, width, aa);
}

void Control::draw_polyline(std::span<const Vec2> points, Color color, float width, bool aa) {
    draw_list_.polyline(points, color, width, false, aa);
}

void Control::draw_closed_polyline(std::span<const Vec2> points, Color color, float width, bool aa) {
    draw_list_.polyline(points, color, width, true, aa);
}

void Control::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int segments,
                       Color color, float width, bool aa) {
    draw_list_.arc(center, radius, start_angle, end_angle, segments, color, width, aa);
}

void Control::draw_circle(Vec2 center, float radius, Color color, bool aa) {
    draw_list_.circle(center, radius, color, aa);
}

void Control::draw_colored_polygon(std::span<const Vec2> points, Color color, bool aa) {
    draw_list_.polygon(points, color, aa);
}

void Control::draw_polygon(std::span<const Vec2> points, std::span<const Color> colors) {
    draw_list_.colored_polygon(points, colors);
}

void Control::draw_rect(const Rect2& r, Color color, bool filled, float width) {
    // The width matters only for the outline.
    if (filled)
        draw_list_.rect(r, color);
    else
        draw_list_.rect_outline(r, color, width);
}

void Control::draw_style_box(const StyleBox& style, const Rect2& r) {
    style.draw(draw_list_, r);
}

void Control::draw_texture_rect(const std::shared_ptr<UiTexture>& texture, const Rect2& r, Color m,
                                const Rect2& uv) {
    // A null texture draws nothing rather than a plain coloured rectangle.
    if (texture) draw_list_.texture_rect(r, texture, uv, m);
}

void Control::draw_string(const Font& font, Vec2 pos, std::string_view text, int size, Color color,
                          int outline_size, Color outline_color) {
    font.draw_string(draw_list_, pos, text, size, color, outline_size, outline_color);
}

}  // namespace eng::ui
