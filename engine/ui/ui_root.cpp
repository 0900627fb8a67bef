/*
 * Runs the interface of a scene tree each frame and for each input event. Drawing and pointer hit
 * tests both start from the same sorted list of visible controls, so what is seen on top is also
 * what is hit first. Pointer events go to the control under them, or to the one that captured the
 * press; other events go to the focused control, and unused direction presses move the focus.
 * Focus, hover and captures are held through Ref, because handlers may free controls or change
 * this state while an event is still being handled.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/font.h"

namespace eng::ui {

Control* UiRoot::Ref::get() const {
    // A Ref never set, or set to null, has an empty weak pointer, which counts as expired, so it
    // reads as null as well.
    return life.expired() ? nullptr : control;
}

void UiRoot::Ref::set(Control* c) {
    control = c;
    life = c ? c->lifetime() : std::weak_ptr<void>();
}

UiRoot::UiRoot() = default;
UiRoot::~UiRoot() = default;

const std::shared_ptr<Font>& UiRoot::default_font() {
    // The theme's font is looked up on each call and wins whenever it is set. The fallback is kept
    // once loaded, so changing fonts_dir after that has no effect.
    if (theme.font) return theme.font;
    if (!default_font_)
        default_font_ = fonts_dir.empty() ? Font::load_system() : Font::load_default(fonts_dir);
    return default_font_;
}

void UiRoot::fit_to_window(Vec2 window_pixels) {
    // Taking the smaller ratio keeps the whole base area visible: a 2560x1080 window with a
    // 1280x720 base gives min(2, 1.5) = 1.5 and a viewport of about 1707x720. Raising both sizes
    // to at least 1 avoids dividing by zero for an empty window.
    const Vec2 win = glm::max(window_pixels, Vec2(1.0f));
    const Vec2 base = glm::max(base_size, Vec2(1.0f));
    const float scale = std::min(win.x / base.x, win.y / base.y);
    content_scale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    viewport_size = win / content_scale;
}

// --- Frame -----------------------------------------------------------------------------------------

void UiRoot::layout() {
    if (!tree_) return;
    tree_->root()->visit_descendants(true, [&](Node* n) {
        auto* c = dynamic_cast<Control*>(n);
        // Only controls without a parent control are placed against the viewport; layout_children
        // takes care of what lies inside them.
        if (c && !c->parent_control()) {
            c->layout_in_parent(viewport_size);
            c->layout_children();
        }
        return true;
    });
}

void UiRoot::redraw_all() {
    if (!tree_) return;
    tree_->root()->visit_descendants(true, [](Node* n) {
        if (auto* c = dynamic_cast<Control*>(n)) c->queue_redraw();
        return true;
    });
}

namespace {

// State handed down the tree walk. xform grows with each control, while layer_xform stays at the
// layer's origin so that the walk can return to it below a plain node.
struct WalkCtx {
    Xform2 layer_xform;
    Xform2 xform;
    Color modulate;
    int layer;
};

Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Lists parents before their children and siblings in tree order, so later items draw on top.
// Skipping a hidden layer or control skips its whole subtree.
std::vector<UiRoot::DrawItem> UiRoot::draw_items() {
    std::vector<DrawItem> items;
    if (!tree_) return items;
    const Xform2 base = canvas_xform();
    // Recursion depth follows interface nesting, which stays shallow.
    std::function<void(Node*, const WalkCtx&)> walk = [&](Node* node, const WalkCtx& ctx) {
        for (const auto& child_ptr : node->children()) {
            Node* child = child_ptr.get();
            if (auto* layer = dynamic_cast<CanvasLayer*>(child)) {
                if (!layer->visible) continue;
                Xform2 lx = base * layer->xform();
                // A layer starts afresh: the position and tint of controls above it do not carry
                // over, though a hidden ancestor still hides it.
                walk(child, WalkCtx{lx, lx, Color(1, 1, 1, 1), layer->layer});
            } else if (auto* c = dynamic_cast<Control*>(child)) {
                if (!c->visible) continue;
                WalkCtx next = ctx;
                next.xform = ctx.xform * c->local_xform();
                next.modulate = mul(ctx.modulate, c->modulate);
                items.push_back({c, next.xform, next.modulate, ctx.layer});
                walk(child, next);
            } else {
                // Controls under a plain node are placed like top-level ones on the same layer.
                WalkCtx next = ctx;
                // Only the transform is reset; the inherited tint still applies.
                next.xform = ctx.layer_xform;
                walk(child, next);
            }
        }
    };
    walk(tree_->root(), WalkCtx{base, base, Color(1, 1, 1, 1), 0});
    // The sort must be stable: within a layer the tree order has to survive, or a parent's
    // background could cover its children.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
    return items;
}

DrawList UiRoot::compose() {
    // Layout comes first so that controls redraw with their final sizes.
    layout();
    DrawList out;
    for (const DrawItem& item : draw_items()) {
        const DrawList& list = item.control->updated_draw_list();
        if (list.empty()) continue;
        // self_modulate is applied here and not in the walk, so it tints the control without
        // reaching its children.
        out.append(list, item.xform, mul(item.modulate, item.control->self_modulate));
    }
    return out;
}

// Makes one batch per non-empty command and keeps their order, which is the draw order. Without a
// renderer nothing is uploaded, and batches carry whatever texture id is already there.
std::vector<CanvasBatch> UiRoot::build_batches(Renderer* renderer) {
    DrawList all = compose();
    std::vector<CanvasBatch> batches;
    batches.reserve(all.commands.size());
    for (const DrawCommand& cmd : all.commands) {
        // The range search below needs at least one index; with none, lo would stay at its
        // maximum.
        if (cmd.index_count == 0) continue;
        CanvasBatch batch;
        if (cmd.texture) {
            UiTexture& tex = *cmd.texture;
            if (renderer && tex.needs_upload()) {
                // Id 0 means no renderer texture exists yet. Later changes go into the same
                // texture, so its id stays valid, and storing the version marks these pixels as
                // uploaded.
                if (tex.id() == 0) {
                    tex.set_uploaded(renderer->create_texture(tex.view()), tex.version());
                } else {
                    renderer->update_texture(tex.id(), 0, 0, tex.view());
                    tex.set_uploaded(tex.id(), tex.version());
                }
            }
            batch.texture = tex.id();
        }
        // Each batch carries only the vertices it uses, renumbered from zero.
        uint32_t lo = std::numeric_limits<uint32_t>::max(), hi = 0;
        for (uint32_t i = 0; i < cmd.index_count; ++i) {
            uint32_t v = all.indices[cmd.first_index + i];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        batch.vertices.assign(all.vertices.begin() + lo, all.vertices.begin() + hi + 1);
        batch.indices.reserve(cmd.index_count);
        for (uint32_t i = 0; i < cmd.index_count; ++i)
            batch.indices.push_back(all.indices[cmd.first_index + i] - lo);
        batches.push_back(std::move(batch));
    }
    return batches;
}

// --- Input -----------------------------------------------------------------------------------------

Control* UiRoot::control_at(Vec2 screen_pos) {
    auto items = draw_items();
    // Walks from the topmost item down, so the first match is the control seen at that point.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Control* c = it->control;
        // Paused controls neither take nor block the pointer (a pause menu runs; the screen behind waits).
        if (c->mouse_filter == MouseFilter::Ignore || !c->can_process()) continue;
        // Inverts the transform used for drawing, so hits follow any canvas scale, offset or layer
        // transform.
        const Vec2 local = xform_point(glm::inverse(it->xform), screen_pos);
        if (c->has_point(local)) return c;
    }
    return nullptr;
}

Control* UiRoot::hovered() const {
    return hover_.get();
}

// Stores the new hover before telling anyone, so handlers that ask for hovered() get the new
// answer. Either handler may change the hover or free the control, hence the repeated checks that
// hover_ still holds `hit` before it is used again.
void UiRoot::update_hover(Control* hit) {
    Control* old = hover_.get();
    if (old == hit) return;
    hover_.set(hit);
    if (old) old->notify_hover(false);
    if (hit && hover_.get() == hit) {
        hit->notify_hover(true);
        if (hit->focus_on_hover && hover_.get() == hit && hit->can_take_focus(true)) set_focus(hit);
    }
}

// Offers the event to the target and, when bubbling, to its ancestors. True means it was used, the
// control was freed by its handler, or a Stop filter ended the trip even though the handler
// declined.
bool UiRoot::deliver(Control* target, const InputEvent& event, Vec2 screen_pos, bool bubble) {
    for (Control* c = target; c;) {
        std::weak_ptr<void> life = c->lifetime();
        // Read before the handler runs, since the control may not exist afterwards.
        const MouseFilter filter = c->mouse_filter;
        const Vec2 local = xform_point(glm::inverse(c->global_xform()), screen_pos);
        GuiEvent ev{event, local, {}};
        if (c->gui_input(ev)) return true;
        if (life.expired()) return true;  // the handler freed its own control
        if (filter == MouseFilter::Stop || !bubble) return filter == MouseFilter::Stop;
        // Pass: the event goes on to the next control up that takes the pointer.
        Control* up = c->parent_control();
        while (up && up->mouse_filter == MouseFilter::Ignore) up = up->parent_control();
        c = up;
    }
    return false;
}

bool UiRoot::handle_event(const InputEvent& e) {
    if (!tree_) return false;
    using T = InputEvent::Type;
    if (e.is_pointer()) {
        const bool touch = e.type == T::Touch || e.type == T::TouchDrag;
        // The mouse and each finger have their own capture, so several touches can hold different
        // controls at once.
        const int key = touch ? e.index : -1;
        const Vec2 pos = e.position;
        if (e.type == T::MouseMotion || e.type == T::TouchDrag) {
            Control* hit = control_at(pos);
            if (!touch) update_hover(hit);
            // A captured control gets the motion even when the pointer is outside it, which keeps
            // drags going. Hover still follows the control under the mouse.
            if (Control* cap = captures_[key].get()) {
                deliver(cap, e, pos, false);
                return true;
            }
            return hit ? deliver(hit, e, pos, true) : false;
        }
        const bool is_wheel = e.type == T::MouseButton && e.button >= MOUSE_BUTTON_WHEEL_UP;
        if (e.pressed) {
            Control* hit = control_at(pos);
            if (!touch) update_hover(hit);
            if (!hit) return false;
            // Focus moves before the press is delivered, so the handler already sees its control
            // focused. Turning the wheel leaves the focus alone.
            if (!is_wheel && hit->focus_mode != FocusMode::None && hit->can_take_focus(true)) set_focus(hit);
            // The control that takes the press receives its release, wherever the pointer goes.
            for (Control* c = hit; c;) {
                std::weak_ptr<void> life = c->lifetime();
                GuiEvent ev{e, xform_point(glm::inverse(c->global_xform()), pos), {}};
                bool used = c->gui_input(ev);
                if (life.expired()) return true;
                if (used || c->mouse_filter == MouseFilter::Stop) {
                    // Wheel steps do not capture, so scrolling cannot redirect later motion or a
                    // button release.
                    if (!is_wheel) captures_[key].set(c);
                    return true;
                }
                Control* up = c->parent_control();
                while (up && up->mouse_filter == MouseFilter::Ignore) up = up->parent_control();
                c = up;
            }
            return false;
        }
        auto it = captures_.find(key);
        if (it != captures_.end()) {
            Control* cap = it->second.get();
            // The capture ends before the handler runs, so nothing done there still finds the
            // pointer held. The release counts as used whatever the handler answers.
            captures_.erase(it);
            if (cap) {
                deliver(cap, e, pos, false);
                return true;
            }
        }
        Control* hit = control_at(pos);
        return hit ? deliver(hit, e, pos, true) : false;
    }

    UiActionEvent action = action_resolver ? action_resolver(e) : UiActionEvent{};
    if (e.type == T::JoyAxis) {
        // A stick held past its dead zone counts as one press until it returns.
        const uint64_t axis_key =
            (static_cast<uint64_t>(e.device) << 8) | static_cast<uint64_t>(e.axis & 0xff);
        // The device sits above the low eight bits that hold the axis: device 1, axis 3 gives 259.
        // A new key starts out unlatched.
        bool& latched = axis_latch_[axis_key];
        if (action.action != UiAction::None && action.pressed) {
            if (latched) action.echo = true;
            latched = true;
        } else {
            latched = false;
        }
    }
    Control* focus = focus_.get();
    if (focus && !focus->is_visible_in_tree()) {
        // Hidden by setting its flag directly: a hidden control keeps no focus.
        set_focus(nullptr);
        focus = nullptr;
    }
    // The focused control sees the event before navigation does, so a text field can keep the
    // arrow keys for itself.
    if (focus && focus->can_process()) {
        GuiEvent ev{e, Vec2(0.0f), action};
        if (focus->gui_input(ev)) return true;
    }
    if (!action.pressed || !focus) return false;
    switch (action.action) {
        case UiAction::Up:
        case UiAction::Down:
        case UiAction::Left:
        case UiAction::Right:
        case UiAction::FocusNext:
        case UiAction::FocusPrevious:
            // A held stick moves the focus once and its repeats are swallowed, whereas key repeats
            // keep moving it.
            if (action.echo && e.type == T::JoyAxis) return true;
            move_focus(action.action);
            // Used even if no neighbour was found, so a direction press at the edge does not fall
            // through to the caller.
            return true;
        default:
            return false;
    }
}

// --- Focus -----------------------------------------------------------------------------------------

Control* UiRoot::focus_owner() const {
    return focus_.get();
}

void UiRoot::set_focus(Control* control) {
    Control* old = focus_.get();
    if (old == control) return;
    // Changed before the notifications, so a handler that sets the focus again starts from the
    // current state. That nested call announces its own result, and the checks below stop this one
    // from announcing an outdated control.
    focus_.set(control);
    if (old) old->notify_focus(false);
    // A handler may have moved focus on already; only announce what still holds.
    if (control && focus_.get() == control) control->notify_focus(true);
    if (focus_.get() == control) focus_changed.emit(control);
}

// The order of the tree visit is also the order of FocusNext and FocusPrevious.
std::vector<Control*> UiRoot::focus_candidates() {
    std::vector<Control*> out;
    if (!tree_) return out;
    tree_->root()->visit_descendants(true, [&](Node* n) {
        if (auto* c = dynamic_cast<Control*>(n); c && c->can_take_focus(false)) out.push_back(c);
        return true;
    });
    return out;
}

Control* UiRoot::find_focus_neighbor(const Control& from, UiAction direction) {
    auto candidates = focus_candidates();
    if (direction == UiAction::FocusNext || direction == UiAction::FocusPrevious) {
        if (candidates.empty()) return nullptr;
        auto it = std::find(candidates.begin(), candidates.end(), &from);
        long n = static_cast<long>(candidates.size());
        long i = it == candidates.end() ? -1 : it - candidates.begin();
        long step = direction == UiAction::FocusNext ? 1 : -1;
        long next = i + step;
        if (next < 0 || next >= n) {
            if (!focus_wrap) return nullptr;
            // With four candidates, next after index 3 gives 4 and wraps to 0; previous before 0
            // gives -1 and wraps to 3.
            next = (next + n) % n;
        }
        return candidates[next] == &from ? nullptr : candidates[next];
    }
    Side side = SIDE_TOP;
    Vec2 dir(0.0f);
    switch (direction) {
        case UiAction::Up:
            side = SIDE_TOP, dir = Vec2(0, -1);
            break;
        case UiAction::Down:
            side = SIDE_BOTTOM, dir = Vec2(0, 1);
            break;
        case UiAction::Left:
            side = SIDE_LEFT, dir = Vec2(-1, 0);
            break;
        case UiAction::Right:
            side = SIDE_RIGHT, dir = Vec2(1, 0);
            break;
        default:
            return nullptr;
    }
    // A neighbour set by hand beats the geometric search, unless it cannot take focus now.
    if (Control* n = from.focus_neighbor(side); n && n->can_take_focus(false)) return n;

    const Rect2 fr = from.global_rect();
    const Vec2 fc = fr.center();
    const Vec2 perp_axis(std::abs(dir.y), std::abs(dir.x));
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    Control* wrap_best = nullptr;
    float wrap_score = std::numeric_limits<float>::max();
    for (Control* c : candidates) {
        if (c == &from) continue;
        const Rect2 r = c->global_rect();
        const Vec2 d = r.center() - fc;
        // Distance along the move, positive ahead. Going right between controls 80 high, an offset
        // of (100, 30) scores 100 + 0 + 1.5 = 101.5 and beats (60, 70) with 60 + 60 + 3.5 = 123.5:
        // being in line counts for more than being near.
        const float along = glm::dot(d, dir);
        // Distance across the move, zero while the two overlap on that axis.
        const float half_sum = glm::dot(fr.size + r.size, perp_axis) * 0.5f;
        const float across = std::max(0.0f, std::abs(glm::dot(d, perp_axis)) - half_sum * 0.5f);
        const float across_raw = std::abs(glm::dot(d, perp_axis));
        if (along > 0.5f) {
            const float score = along + across * 2.0f + across_raw * 0.05f;
            if (score < best_score) best_score = score, best = c;
        } else if (along < -0.5f) {
            // Wrapping goes to the far end of the same line or column.
            const float score = across * 2.0f + across_raw * 0.05f - std::abs(along) * 0.5f;
            // Distance lowers this score: on the same line, a control 300 behind gets -150 and
            // beats one 100 behind with -50.
            if (score < wrap_score) wrap_score = score, wrap_best = c;
        }
    }
    if (best) return best;
    return focus_wrap ? wrap_best : nullptr;
}

bool UiRoot::move_focus(UiAction direction) {
    Control* from = focus_.get();
    // Without a focused control there is nothing to move from; first_focusable can supply a
    // starting point.
    if (!from) return false;
    Control* next = find_focus_neighbor(*from, direction);
    if (!next) return false;
    set_focus(next);
    return true;
}

Control* UiRoot::first_focusable() {
    Control* best = nullptr;
    for (Control* c : focus_candidates()) {
        if (!best) {
            best = c;
            continue;
        }
        const Rect2 a = c->global_rect(), b = best->global_rect();
        // Tops within half a unit count as one row, so tiny layout differences do not override the
        // left-to-right choice.
        if (a.position.y < b.position.y - 0.5f ||
            (std::abs(a.position.y - b.position.y) <= 0.5f && a.position.x < b.position.x))
            best = c;
    }
    return best;
}

// Compares the stored pointers directly, so a match does not depend on the lifetime token. The
// control must still be alive, because it is told when it loses the focus.
void UiRoot::forget(Control* control) {
    if (focus_.control == control) {
        focus_.set(nullptr);
        control->notify_focus(false);
        focus_changed.emit(nullptr);
    }
    if (hover_.control == control) hover_.set(nullptr);
    // Goes through all captures, since one control may hold the mouse and several fingers.
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (it->second.control == control) {
            it = captures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRoot::show_virtual_keyboard(bool show, Rect2 field) {
    // Without a hook the request is simply dropped.
    if (virtual_keyboard) virtual_keyboard(show, field);
}

}  // namespace eng::ui
