/*
 * Draws a selectable card and passes its clicks on. The constructor sets up a small 3D world with
 * the table and a camera, rendered once into the picture. set_selected() changes the picture's
 * tint directly and asks for a redraw, in which _draw() picks the frame. The card does not select
 * itself: its owner decides that through the two callbacks.
 */
#include "game/screens/table_card.h"

#include "engine/input/input_event.h"
#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/node3d.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr Color GLOW{1.0f, 0.82f, 0.1f, 0.55f};
constexpr float GLOW_SIZE = 26.0f;
constexpr float SELECTED_BORDER = 10.0f;
constexpr float OTHER_BORDER = 4.0f;
constexpr Color OTHER_FRAME{1.0f, 1.0f, 1.0f, 0.1f};
}  // namespace

TableCard::TableCard(const std::string& table_id, std::unique_ptr<eng::Node3D> table, Vec2 size)
    : ui::Control("Card_" + table_id), table_id_(table_id) {
    custom_minimum_size = size;
    set_size(size);
    pivot_offset = size / 2.0f;
    mouse_filter = ui::MouseFilter::Stop;
    picture_ = add<ui::Control>("Picture");
    picture_->mouse_filter = ui::MouseFilter::Ignore;
    picture_->anchor = {0, 0, 1, 1};
    // Leaves a margin of 8 on each side for the frame: a card of 300 by 200 holds a picture of 284
    // by 184.
    picture_->offset = {MARGIN, MARGIN, -MARGIN, -MARGIN};
    view_ = UiKit::viewport_3d(*picture_);
    view_->view().transparent_background = false;
    // Nine furnished tables would cost nine scene draws a frame; one draw each is all a still card needs.
    view_->set_update_mode(eng::ViewportUpdate::Once);
    auto* world = view_->add<eng::Node3D>("World");
    // A still picture: the table's hazards and props need not run behind it.
    world->process_mode = eng::ProcessMode::Disabled;
    // The table may be null; the card then shows the world without one.
    if (table) world->add_child(std::move(table));
    UiKit::ensure_lighting(*world);
    auto* cam = world->add<eng::Camera3D>("Camera");
    cam->set_perspective(CAMERA_FOV, 0.1f, 300.0f);
    cam->set_transform(UiKit::look(CAMERA_FROM, CAMERA_TO));
    cam->make_current();
    // Comes last because it tints picture_, which must exist by then.
    set_selected(false);
}

void TableCard::set_selected(bool selected) {
    selected_ = selected;
    picture_->modulate = selected ? Color(1, 1, 1, 1) : OTHER_TINT;
    // The frame and glow are made in _draw(), so without this request they could stay as they were
    // while the tint changes.
    queue_redraw();
}

void TableCard::_draw() {
    ui::StyleBoxFlat box;
    box.bg_color = COLOR_NAVY;
    box.set_corner_radius_all(RADIUS);
    box.corner_detail = 8;
    box.set_border_width_all(selected_ ? SELECTED_BORDER : OTHER_BORDER);
    box.border_color = selected_ ? COLOR_YELLOW : OTHER_FRAME;
    if (selected_) {
        box.shadow_color = GLOW;
        box.shadow_size = GLOW_SIZE;
        box.shadow_offset = Vec2(0.0f);
    } else {
        box.shadow_size = 0.0f;
    }
    draw_style_box(box, ui::Rect2(Vec2(0.0f), size()));
}

bool TableCard::gui_input(const ui::GuiEvent& event) {
    const eng::InputEvent& ev = event.input;
    if (ev.type != eng::InputEvent::Type::MouseButton || ev.button != eng::MOUSE_BUTTON_LEFT) return false;
    if (ev.pressed) {
        if (on_press) on_press(ev.is_emulated_from_touch());
    } else if (on_release) {
        on_release();
    }
    // A left press or release counts as handled even when no callback is set; other buttons and
    // events are refused above.
    return true;
}

}  // namespace pf
