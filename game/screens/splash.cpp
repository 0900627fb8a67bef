/*
 * Runs the start picture as a chain of tweens over one opaque cover. Entering the tree registers
 * the input handler and puts start() off by a frame; start() launches the zoom and the fade-in,
 * hold and leave() sequence. A press calls the same leave(), and leaving_ lets only the first call
 * through. The screen changes when the fade-out has ended.
 */
#include "game/screens/splash.h"

#include <cstring>

#include "engine/core/assets.h"
#include "engine/image/image_io.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_texture.h"
#include "game/core/catalog.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {
// The zoom grows about a point a little above the middle, where the picture's title sits.
constexpr Vec2 ZOOM_PIVOT{0.5f, 0.42f};
}  // namespace

std::shared_ptr<ui::UiTexture> Splash::load_picture() {
    auto path = eng::Assets::find(PICTURE);
    if (!path) return nullptr;
    eng::Image image = eng::load_image(path->string());
    if (image.empty()) return nullptr;
    auto tex = std::make_shared<ui::UiTexture>(image.width(), image.height(), 4);
    auto& px = tex->edit_pixels();
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    std::memcpy(px.data(), image.data(), std::min(px.size(), image.byte_size()));
    return tex;
}

Splash::Splash(Links links, std::shared_ptr<ui::UiTexture> picture)
    : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    auto* ground = add<ui::ColorRect>(COLOR_NAVY, "Ground");
    ground->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    ground->mouse_filter = ui::MouseFilter::Ignore;
    if (picture) {
        picture_ = add<ui::TextureRect>("Picture");
        picture_->texture = std::move(picture);
        picture_->ignore_texture_size = true;
        picture_->stretch_mode = ui::TextureRect::StretchMode::KeepAspectCovered;
        picture_->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
        picture_->mouse_filter = ui::MouseFilter::Ignore;
    }
    // Added last, so it lies over the ground and the picture; its alpha alone makes the fades.
    cover_ = add<ui::ColorRect>(COLOR_NAVY, "Cover");
    cover_->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    cover_->mouse_filter = ui::MouseFilter::Ignore;
}

Splash::~Splash() = default;

float Splash::cover_alpha() const {
    return cover_->modulate.a;
}

float Splash::zoom() const {
    return picture_ ? picture_->scale.x : 1.0f;
}

void Splash::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering the tree again must not add a second handler or start the sequence twice.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // The picture's size is known once a frame has laid it out.
    tree()->on_next_frame(this, [this] { start(); });
}

void Splash::start() {
    if (picture_) {
        eng::Tween& zoom = tree()->create_tween(this);
        ui::TextureRect* pic = picture_;
        zoom.tween_property(
                [pic](float s) {
                    // Worked out on every step, so the pivot follows a change of size. At 1280 by
                    // 720 it is (640, 302.4).
                    pic->pivot_offset = pic->size() * ZOOM_PIVOT;
                    pic->scale = Vec2(s);
                },
                1.0f, ZOOM_TO, ZOOM_TIME)
            .set_trans(eng::Trans::Sine)
            .set_ease(eng::Ease::Out);
    }
    if (leaving_) return;  // a press in the very first frame already took over
    eng::Tween& fade = tree()->create_tween(this);
    ui::ColorRect* cover = cover_;
    fade.tween_property([cover](float a) { cover->modulate.a = a; }, 1.0f, 0.0f, FADE_IN);
    // Without a press, leave() runs after 0.45 + 2.6 = 3.05 seconds and the screen changes 0.3
    // later, at 3.35. The zoom takes 3.6 seconds, so it is still moving until the end.
    fade.tween_interval(HOLD);
    fade.tween_callback([this] { leave(); });
    fade_ = fade.handle();
}

void Splash::leave() {
    if (leaving_) return;
    leaving_ = true;
    // The fade-in must stop first, or two tweens would set the cover's alpha at once. The handle
    // is weak and is empty when a press comes before start() has made the fade.
    if (auto running = fade_.lock()) running->kill();
    if (!tree()) return;
    eng::Tween& out = tree()->create_tween(this);
    ui::ColorRect* cover = cover_;
    // Starts from the alpha of the moment, so a press halfway through the fade-in darkens from
    // there without a jump.
    out.tween_property([cover](float a) { cover->modulate.a = a; }, cover_->modulate.a, 1.0f, FADE_OUT);
    out.tween_callback([this] {
        if (!links_.go) return;
        if (!links_.name_asked) {
            // Set before the change of screen, so the name entry finds where to go afterwards. It
            // writes through the reference into the owner's string.
            links_.name_return = links_.main_menu;
            links_.go(links_.name_entry);
        } else {
            links_.go(links_.main_menu);
        }
    });
}

bool Splash::on_input(const eng::InputEvent& ev) {
    using T = eng::InputEvent::Type;
    const bool press =
        ev.pressed && !ev.echo &&
        (ev.type == T::Key || ev.type == T::MouseButton || ev.type == T::Touch || ev.type == T::JoyButton);
    if (!press) return false;
    // Later presses during the fade-out change nothing but are still reported as handled.
    if (!leaving_) leave();
    return true;
}

}  // namespace pf
