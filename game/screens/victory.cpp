/*
 * Shows the end of a match: a 3D podium, falling confetti, banner texts and two buttons. The
 * constructor builds the controls without a scene tree; _enter_tree then does what needs one,
 * namely input, screen size, tweens and focus. _process recentres the scaling pivots and repeats
 * the layout when the screen size changes. The two buttons and the back action share left_, so the
 * first of them decides how the screen is left and later ones do nothing.
 */
#include "game/screens/victory.h"

#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/particles_2d.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr int SUBTITLE_SIZE = 48;
constexpr int SUBTITLE_OUTLINE = 14;
constexpr int NOTICE_SIZE = 44;
constexpr int BUTTON_SIZE = 44;
constexpr float BUTTON_WIDTH = 400.0f;
constexpr float SIDE_MARGIN = 40.0f;
// Used both for the banner as built and as the tween's start, so the growth begins without a jump.
constexpr float BANNER_START_SCALE = 0.3f;
constexpr float PULSE_BRIGHT = 1.15f;
constexpr int SMALLEST_TITLE = 40;
constexpr float SCENE_TOP = 110.0f;
const Color CONFETTI_COLORS[] = {Color::hex(0xffd21f), Color::hex(0x2ee6f0), Color::hex(0xe63b2e),
                                 Color::hex(0x8fe22b), Color::hex(0xff7ab6), Color::hex(0xfff4dc)};

// Scaling then works from the middle and not from a corner. The size follows from the layout and
// can change, so _process calls this each frame.
void centre_pivot(ui::Control& c) {
    c.pivot_offset = c.size() / 2.0f;
}

}  // namespace

Victory::Victory(Links links) : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    build();
}

Victory::~Victory() = default;

void Victory::build() {
    // Added from back to front: the texts and buttons come last so that they lie over the scene
    // and the confetti.
    add_child(UiKit::backdrop());
    build_scene();
    build_confetti();

    auto* column = add<ui::VBoxContainer>("Column");
    column->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    column->offset = {0.0f, 22.0f, 0.0f, 22.0f};
    column->separation = 12.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    build_texts(*column);
    build_buttons();
}

void Victory::build_scene() {
    auto* holder = add<ui::Control>("Scene");
    holder->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Below the banner, so the notice under the subtitle leaves the winner on its books in sight.
    holder->offset[ui::SIDE_TOP] = SCENE_TOP;
    holder->mouse_filter = ui::MouseFilter::Ignore;
    eng::SubViewport* view = UiKit::viewport_3d(*holder);
    auto* set = static_cast<eng::Node3D*>(view->add_child(Stage3D::build(true, links_.renderer)));
    podium_ =
        static_cast<VictoryPodium*>(set->add_child(std::make_unique<VictoryPodium>(links_.view, links_.car)));
    auto* cam = set->add<eng::Camera3D>("Camera");
    cam->set_perspective(VictoryPodium::CAMERA_FOV, 0.1f, 200.0f);
    cam->set_transform(UiKit::look(VictoryPodium::CAMERA_FROM, VictoryPodium::CAMERA_TO));
    cam->make_current();
}

void Victory::build_texts(ui::Control& column) {
    const VictoryView& v = links_.view;
    auto* banner_row = column.add<ui::CenterContainer>("BannerRow");
    banner_row->mouse_filter = ui::MouseFilter::Ignore;
    auto banner = UiKit::banner(v.banner_text, v.banner_size, v.banner_accent);
    // The cast gives null when the child is missing or is no label, and a view without its own
    // colour keeps the one the kit chose.
    if (auto* text = dynamic_cast<ui::Label*>(banner->find_child("Text")); text && v.text_color)
        text->font_color = *v.text_color;
    if (auto* accent = dynamic_cast<ui::Label*>(banner->find_child("Accent")); accent && v.accent_color)
        accent->font_color = *v.accent_color;
    banner->scale = Vec2(BANNER_START_SCALE);
    banner_ = static_cast<ui::Control*>(banner_row->add_child(std::move(banner)));

    auto subtitle = UiKit::label(v.subtitle, SUBTITLE_SIZE, COLOR_CREAM, SUBTITLE_OUTLINE);
    subtitle->set_name("Subtitle");
    subtitle->horizontal_alignment = ui::HAlign::Center;
    subtitle_ = static_cast<ui::Label*>(column.add_child(std::move(subtitle)));

    // Without an unlocked car notice_ stays null, which start_tweens and _process test for.
    if (v.unlock_accent.empty()) return;
    auto* notice_row = column.add<ui::CenterContainer>("UnlockRow");
    notice_row->mouse_filter = ui::MouseFilter::Ignore;
    auto notice = UiKit::banner("NIEUWE AUTO VRIJGESPEELD:", NOTICE_SIZE, v.unlock_accent);
    notice->set_name("UnlockNotice");
    notice->scale = Vec2(0.0f);
    notice_ = static_cast<ui::Control*>(notice_row->add_child(std::move(notice)));
    // This runs inside the constructor, so the callback must not count on a finished screen or one
    // that is in the tree.
    if (links_.unlocks_shown) links_.unlocks_shown();
}

void Victory::build_buttons() {
    auto* row = add<ui::HBoxContainer>("Buttons");
    row->set_anchors_and_offsets_preset(ui::LayoutPreset::BottomWide);
    // Measured from the bottom edge: the row reaches from 150 to 40 above it, a strip 110 high.
    row->offset = {0.0f, -150.0f, 0.0f, -40.0f};
    row->alignment = ui::BoxContainer::Alignment::Center;
    row->separation = 40.0f;
    row->mouse_filter = ui::MouseFilter::Ignore;
    // Asked once, while building, so the second button's text does not follow a later change. Both
    // texts lead to links_.again.
    const bool lan = links_.lan_game && links_.lan_game();
    auto add_button = [row](const char* text, const char* name) {
        auto b = UiKit::button(text, BUTTON_SIZE, BUTTON_WIDTH);
        b->alignment = ui::HAlign::Center;
        b->size_flags_vertical = ui::SIZE_SHRINK_END;
        b->set_name(name);
        return static_cast<ui::Button*>(row->add_child(std::move(b)));
    };
    menu_ = add_button("MENU", "Menu");
    second_ = add_button(lan ? "NAAR DE KAMER" : "OPNIEUW", "Again");
    menu_->set_focus_neighbor(ui::SIDE_RIGHT, second_);
    second_->set_focus_neighbor(ui::SIDE_LEFT, menu_);
    menu_->pressed.connect(this, [this] {
        if (left_) return;
        // Set before the callback, so a press or back action during it is ignored.
        left_ = true;
        if (links_.menu) links_.menu();
    });
    second_->pressed.connect(this, [this] {
        if (left_) return;
        left_ = true;
        if (links_.again) links_.again();
    });
}

void Victory::build_confetti() {
    uint32_t seed = 7;
    for (const Color& c : CONFETTI_COLORS) {
        auto* p = add<ui::Particles2D>("Confetti");
        p->mouse_filter = ui::MouseFilter::Ignore;
        p->amount = CONFETTI_PIECES;
        p->lifetime = CONFETTI_LIFE;
        p->preprocess = CONFETTI_RUN_AHEAD;
        p->direction = Vec2(0.0f, 1.0f);
        p->spread_degrees = 25.0f;
        p->initial_velocity_min = 80.0f;
        p->initial_velocity_max = 220.0f;
        p->gravity = Vec2(0.0f, 160.0f);
        p->angular_velocity_min = -360.0f;
        p->angular_velocity_max = 360.0f;
        // A unit shape that the scale enlarges: pieces are between 12 x 6 and 20 x 10.
        p->particle_size = Vec2(1.0f, 0.5f);
        p->scale_min = 12.0f;
        p->scale_max = 20.0f;
        p->colors = {c};
        p->seed = seed;
        // Each colour gets another seed, the same in each run: 7, then 7 * 31 + 11 = 228, then
        // 7079.
        seed = seed * 31 + 11;
        confetti_.push_back(p);
    }
}

void Victory::place_confetti() {
    const Vec2 screen = tree()->ext<ui::UiRoot>().viewport_size;
    for (ui::Particles2D* p : confetti_) {
        // On a screen 1000 wide the emitter sits at 500 and reaches 600 to both sides, 100 past
        // the edges. It starts 40 above the top, so pieces fall into view.
        p->set_position(Vec2(screen.x / 2.0f, -40.0f));
        p->emission_half_extent = Vec2(0.6f * screen.x, 0.0f);
    }
}

void Victory::fit_banner() {
    // A long name at full size would run off a narrow screen: the banner's texts shrink together.
    if (!banner_) return;
    const float room = tree()->ext<ui::UiRoot>().viewport_size.x - 2.0f * SIDE_MARGIN;
    auto* text = dynamic_cast<ui::Label*>(banner_->find_child("Text"));
    auto* accent = dynamic_cast<ui::Label*>(banner_->find_child("Accent"));
    // Starts from full size on each call, so a banner shrunk for a narrow screen grows back on a
    // wider one.
    int size = links_.view.banner_size;
    auto apply = [&] {
        if (text) text->font_size = size;
        if (accent) accent->font_size = size;
    };
    apply();
    // The width is measured after apply() has set the new size. On a screen 1280 wide the room is
    // 1200; a banner of size 48 tries 44 and 40, then stops even if it is still too wide.
    while (size > SMALLEST_TITLE && banner_->combined_minimum_size().x > room) {
        size -= 4;
        apply();
    }
    if (subtitle_) subtitle_->font_size = UiKit::fit_size(*subtitle_, SUBTITLE_SIZE, room);
}

void Victory::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    place_confetti();
    fit_banner();
    // Keeps _process from repeating the layout just done.
    laid_out_for_ = tree()->ext<ui::UiRoot>().viewport_size;
    start_tweens();
    tree()->on_next_frame(this, [this] {
        if (second_) second_->grab_focus();
    });
}

void Victory::start_tweens() {
    eng::Tween& grow = tree()->create_tween(this);
    // Trans::Back with Ease::Out shoots a little past full size and then settles.
    grow.tween_property(
            [this](Vec2 s) {
                if (banner_) banner_->scale = s;
            },
            Vec2(BANNER_START_SCALE), Vec2(1.0f), BANNER_GROW)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    if (!notice_) return;
    eng::Tween& show = tree()->create_tween(this);
    // The steps of this tween run in turn: wait, sound, growth.
    show.tween_interval(UNLOCK_AT);
    show.tween_callback([this] {
        if (links_.sound) links_.sound("unlock");
    });
    show.tween_property([this](Vec2 s) { notice_->scale = s; }, Vec2(0.0f), Vec2(1.0f), UNLOCK_GROW)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    // A tween of its own, so it runs beside the wait and the growth. It goes from 1.0 to
    // PULSE_BRIGHT and back, so its end meets its start without a jump.
    eng::Tween& pulse = tree()->create_tween(this);
    pulse.set_loops(0);
    auto bright = [this](float b) { notice_->modulate = Color(b, b, b, 1.0f); };
    pulse.tween_property(bright, 1.0f, PULSE_BRIGHT, PULSE_HALF);
    pulse.tween_property(bright, PULSE_BRIGHT, 1.0f, PULSE_HALF);
}

void Victory::_process(double dt) {
    time_ += dt;
    if (!tree()) return;
    if (banner_) centre_pivot(*banner_);
    if (notice_) centre_pivot(*notice_);
    const Vec2 screen = tree()->ext<ui::UiRoot>().viewport_size;
    if (screen != laid_out_for_) {
        laid_out_for_ = screen;
        place_confetti();
        fit_banner();
    }
}

bool Victory::on_input(const eng::InputEvent& ev) {
    // Once the screen is being left, or outside the tree, the event is passed on unused.
    if (left_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    left_ = true;
    if (links_.cancel) links_.cancel();
    return true;
}

}  // namespace pf
