/*
 * Sizes and draws the tappable car pictures of a strip. The constructor builds a small 3D world
 * inside an off-screen viewport set to render once. From then on _process compares the viewport's
 * texture id with the one last painted and asks for a redraw when they differ, and _draw paints
 * that texture between a navy ground and a rounded frame. A tap only reports the index through
 * clicked; the frame changes only when set_framed is called.
 */
#include "game/screens/car_thumbs.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/world_environment.h"
#include "engine/scene/node3d.h"
#include "engine/ui/ui_texture.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {
constexpr Color LOCK_TINT{0.32f, 0.34f, 0.42f, 1.0f};
constexpr float LOCK_SIZE = 64.0f;
constexpr float CAR_TURN = -35.0f * float(M_PI) / 180.0f;
constexpr float CAMERA_FOV = 32.0f;
constexpr float FRAME_ON = 8.0f;
constexpr float FRAME_OFF = 3.0f;
constexpr float TAP_SLOP = 14.0f;
}  // namespace

// Eight cars on a 1280 wide screen leave 1280 - 72 - 112 = 1096, so each gets 137 by 112. A count
// of zero or less is taken as 1, which keeps the division defined.
Vec2 thumb_size(float screen_width, int count) {
    const int n = std::max(1, count);
    const float room = screen_width - 2.0f * STRIP_MARGIN - THUMB_GAP * float(n - 1);
    const float w = std::clamp(std::floor(room / float(n)), THUMB_MIN_WIDTH, THUMB_MAX.x);
    return Vec2(w, std::round(w * THUMB_MAX.y / THUMB_MAX.x));
}

CarThumb::CarThumb(int index, Vec2 size, std::unique_ptr<eng::Node3D> car, bool locked)
    : ui::Control("Thumb" + std::to_string(index)), index_(index), locked_(locked) {
    custom_minimum_size = size;
    mouse_filter = ui::MouseFilter::Stop;
    view_ = add<eng::SubViewport>("Viewport");
    view_->set_size(int(size.x), int(size.y));
    view_->view().msaa = 2;
    view_->view().transparent_background = true;
    view_->set_update_mode(eng::ViewportUpdate::Once);
    auto* world = view_->add<eng::Node3D>("World");
    // The turn must come before the move below, which leaves car null. The caller has to pass a
    // real node, since it is used here without a check.
    car->set_rotation(Vec3(0.0f, CAR_TURN, 0.0f));
    world->add_child(std::move(car));
    UiKit::ensure_lighting(*world);
    if (auto* env = world->find_child_of_type<eng::WorldEnvironment>())
        env->environment().background = eng::Background::Transparent;
    auto* cam = world->add<eng::Camera3D>("Camera");
    cam->set_perspective(CAMERA_FOV, 0.1f, 50.0f);
    cam->set_transform(UiKit::look(Vec3(2.6f, 2.4f, 3.6f), Vec3(0.0f, 0.45f, 0.0f)));
    cam->make_current();
    if (locked_) {
        // A 172 by 140 picture gets the full 64; the narrowest one, 64 by 52, gets 31.2, so the
        // padlock stays inside it.
        const float s = std::min(LOCK_SIZE, 0.6f * size.y);
        auto lock = UiKit::lock_icon(s, COLOR_YELLOW);
        lock->set_name("Lock");
        lock->mouse_filter = ui::MouseFilter::Ignore;
        lock->set_position((size - Vec2(s)) * 0.5f);
        add_child(std::move(lock));
    }
}

void CarThumb::set_framed(bool framed) {
    if (framed_ == framed) return;
    framed_ = framed;
    queue_redraw();
}

bool CarThumb::gui_input(const ui::GuiEvent& event) {
    const eng::InputEvent& in = event.input;
    if (in.type != eng::InputEvent::Type::MouseButton || in.button != eng::MOUSE_BUTTON_LEFT) return false;
    // A finger lifted 10 units from where it landed still clicks, at 20 it does not. A mouse skips
    // this branch and clicks on the press.
    if (in.is_emulated_from_touch()) {
        if (in.pressed) {
            touch_down_ = true;
            touch_at_ = event.local;
        } else if (touch_down_) {
            touch_down_ = false;
            if (glm::length(event.local - touch_at_) <= TAP_SLOP && clicked) clicked(index_);
        }
        return true;
    }
    if (!in.pressed) return false;
    if (clicked) clicked(index_);
    return true;
}

void CarThumb::_process(double) {
    if (view_->texture() != shown_) queue_redraw();
}

void CarThumb::_draw() {
    const ui::Rect2 all(Vec2(0.0f), size());
    auto ground = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 12.0f, 0.0f);
    ground->shadow_size = 0;
    ground->content_margin = {0, 0, 0, 0};
    draw_style_box(*ground, all);
    shown_ = view_->texture();
    if (shown_ != 0) {
        // The wrapper is rebuilt only when the texture id changes, so frame changes reuse it.
        if (!texture_ || texture_->id() != shown_)
            texture_ = std::make_shared<ui::UiTexture>(
                ui::UiTexture::external(shown_, view_->view().width, view_->view().height));
        draw_texture_rect(texture_, all, locked_ ? LOCK_TINT : Color(1, 1, 1));
    }
    auto frame = std::make_shared<ui::StyleBoxFlat>();
    frame->bg_color = UiKit::NONE;
    frame->set_corner_radius_all(12.0f);
    frame->set_border_width_all(framed_ ? FRAME_ON : FRAME_OFF);
    frame->border_color = framed_ ? COLOR_YELLOW : Color(1, 1, 1, 0.08f);
    draw_style_box(*frame, all);
}

}  // namespace pf
