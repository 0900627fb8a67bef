#include "game/core/pad_setup_overlay.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/pad_catcher.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr float PANEL_RADIUS = 28.0f;
constexpr float COLUMN_GAP = 18.0f;
constexpr float COLUMN_WIDTH = 980.0f;
constexpr float ICON_AREA_HEIGHT = 150.0f;
constexpr float BUTTON_GAP = 30.0f;
constexpr int BUTTON_FONT = 34;
constexpr float BUTTON_WIDTH = 300.0f;

constexpr float DISC_RADIUS = 68.0f;
constexpr float DISC_RING_WIDTH = 5.0f;
constexpr Color CROSS_COLOR = Color::hex(0x7aa7ff);
constexpr Color RING_COLOR = Color::hex(0xff6b6b);
constexpr Color CHECK_COLOR = Color::hex(0x8fe12a);

ui::Label* centred(ui::Control& parent, std::unique_ptr<ui::Label> label) {
    ui::Label* raw = label.get();
    raw->horizontal_alignment = ui::HAlign::Center;
    parent.add_child(std::move(label));
    return raw;
}

ui::Button* plain_button(ui::Control& row, const char* text) {
    auto b = UiKit::button(text, BUTTON_FONT, BUTTON_WIDTH);
    // Mouse and touch only: a controller press here belongs to the set-up, not to a button.
    b->focus_mode = ui::FocusMode::None;
    b->focus_on_hover = false;
    b->alignment = ui::HAlign::Center;
    ui::Button* raw = b.get();
    row.add_child(std::move(b));
    return raw;
}

}  // namespace

PadSetupOverlay::PadSetupOverlay(Game& game, int device, std::function<void()> finished)
    : ui::CanvasLayer(NODE_NAME, LAYER),
      game_(game),
      game_life_(game.lifetime()),
      finished_(std::move(finished)),
      device_(device) {
    process_mode = eng::ProcessMode::Always;
    build();
    set_device(device);
    show_step(STEP_CONFIRM);
}

PadSetupOverlay::~PadSetupOverlay() = default;

void PadSetupOverlay::build() {
    auto* dim = add<ui::ColorRect>(DIM, "Dim");
    dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    dim->mouse_filter = ui::MouseFilter::Stop;  // nothing below can be clicked while it is open

    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;

    auto* panel = centre->add<ui::PanelContainer>("Panel");
    panel->style = UiKit::box(COLOR_NAVY, COLOR_NAVY_DARK, COLOR_CYAN, PANEL_RADIUS, 0.0f);

    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = COLUMN_GAP;
    column->alignment = ui::BoxContainer::Alignment::Center;
    column->custom_minimum_size = Vec2(COLUMN_WIDTH, 0.0f);

    centred(*column, UiKit::label(TITLE, 52, COLOR_YELLOW, 10));
    name_ = centred(*column, UiKit::label("", 26, COLOR_CREAM, 6));
    name_->uppercase = true;
    step_title_ = centred(*column, UiKit::label("", 46, COLOR_CREAM, 10));

    icon_ = column->add<ui::Control>("Icon");
    icon_->custom_minimum_size = Vec2(0.0f, ICON_AREA_HEIGHT);
    icon_->mouse_filter = ui::MouseFilter::Ignore;
    icon_->on_draw = [this](ui::Control& c) { draw_icon(c, c.size() * 0.5f, step_); };

    hint_ = centred(*column, UiKit::label("", 28, COLOR_CREAM, 6));
    hint_->autowrap = true;
    seen_ = centred(*column, UiKit::label("", 24, COLOR_CYAN, 4));
    // The line keeps its height while empty, so the panel does not jump when the first press shows.
    if (auto f = seen_->font) seen_->custom_minimum_size.y = f->line_height(24);

    auto* row = column->add<ui::HBoxContainer>("Buttons");
    row->separation = BUTTON_GAP;
    row->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    retry_ = plain_button(*row, RETRY);
    skip_ = plain_button(*row, SKIP);
    retry_->pressed.connect(this, [this] { retry(); });
    skip_->pressed.connect(this, [this] { skip(); });
}

void PadSetupOverlay::draw_icon(ui::Control& c, Vec2 m, int step) {
    c.draw_circle(m, DISC_RADIUS, COLOR_NAVY_DARK, true);
    c.draw_arc(m, DISC_RADIUS, 0.0f, eng::TAU_F, 72, COLOR_CYAN, DISC_RING_WIDTH, true);
    switch (step) {
        case STEP_CONFIRM:
            c.draw_line(m + Vec2(-34, -34), m + Vec2(34, 34), CROSS_COLOR, 14.0f, true);
            c.draw_line(m + Vec2(34, -34), m + Vec2(-34, 34), CROSS_COLOR, 14.0f, true);
            break;
        case STEP_BACK:
            c.draw_arc(m, 34.0f, 0.0f, eng::TAU_F, 48, RING_COLOR, 12.0f, true);
            break;
        default: {
            const Vec2 tick[3] = {m + Vec2(-34, 2), m + Vec2(-8, 28), m + Vec2(36, -26)};
            c.draw_polyline(tick, CHECK_COLOR, 14.0f, true);
            break;
        }
    }
}

void PadSetupOverlay::_enter_tree() {
    if (opened_) return;
    opened_ = true;
    eng::SceneTree& t = *tree();
    ignore_until_ms_ = game_.platform().ticks_ms() + OPEN_IGNORE_MS;
    for (const ControllerInfo& c : game_.platform().controllers()) game_.begin_raw_capture(c.device);
    eng::InputServer::of(t).add_handler(this, eng::InputStage::Overlay,
                                        [this](const eng::InputEvent& ev) { return handle_input(ev); });
    show_step(STEP_CONFIRM);
    // A LAN game runs on for the others; it is never paused for one player's controller.
    paused_game_ = !game_.setup().net_online;
    if (paused_game_) t.paused = true;
}

void PadSetupOverlay::_exit_tree() {
    // Taken away without closing (the tree ends, someone freed it): the game must not stay paused and
    // in raw capture with the overlay marked open.
    if (opened_ && !closed_) {
        closed_ = true;
        release_capture();
    }
}

void PadSetupOverlay::set_device(int device) {
    device_ = device;
    ControllerInfo info = game_.platform().controller_info(device);
    guid_ = info.guid;
    name_->set_text(info.name.empty() ? "Controller" : info.name);
}

void PadSetupOverlay::show_step(int step) {
    step_ = step;
    const StepText& text = STEPS[size_t(std::clamp(step, 0, int(STEPS.size()) - 1))];
    step_title_->set_text(text.title);
    hint_->set_text(text.hint);
    icon_->queue_redraw();
}

std::string PadSetupOverlay::fill(const char* format, const std::string& value) const {
    std::string text = game_.platform().translate(format);
    size_t at = text.find("%d");
    if (at == std::string::npos) at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

void PadSetupOverlay::set_seen(const std::string& text) {
    seen_->set_text(text);
}

bool PadSetupOverlay::is_back_request(const eng::InputEvent& ev) const {
    return ev.type == eng::InputEvent::Type::Key && ev.scancode == BACK_REQUEST_SCANCODE &&
           !ev.has_mark(MARK_BACK_INJECTED);
}

bool PadSetupOverlay::handle_input(const eng::InputEvent& ev) {
    using Type = eng::InputEvent::Type;
    if (closed_) return false;
    if (ev.type == Type::JoyConnection) {
        // A controller plugged in meanwhile must give raw numbers too; the connection itself goes on.
        if (ev.connected && game_alive()) game_.begin_raw_capture(ev.device);
        return false;
    }
    if (step_ == STEP_DONE) return true;
    switch (ev.type) {
        case Type::JoyButton: {
            // A phone's buttons already arrive in the standard layout, and a phone has no table to store.
            if (!ev.pressed || is_remote_device_id(ev.device)) return true;
            // Only the controller being asked answers: a press of another one would mix two controllers
            // into one table. That controller is asked next, by its own overlay.
            if (ev.device != device_) {
                if (game_alive()) game_.note_pad_used(ev.device);
                return true;
            }
            const int b = ev.button;
            if (std::find(NOT_TAKEN.begin(), NOT_TAKEN.end(), b) != NOT_TAKEN.end()) {
                set_seen(fill(SEEN_IGNORED, std::to_string(b)));
                return true;
            }
            set_seen(fill(SEEN_BUTTON, std::to_string(b)));
            take(eng::Dictionary{{"kind", "joy"}, {"value", b}});
            return true;
        }
        case Type::Key: {
            if (!ev.pressed || ev.echo) return true;
            if (is_back_request(ev)) {
                // How a phone's system delivers the controller's own back button.
                set_seen(SEEN_BACK);
                take(eng::Dictionary{{"kind", "back"}, {"value", 0}});
                return true;
            }
            // Keys are no answer: a stored key would be turned into a controller press everywhere, and the
            // keyboard player who answered with it would lose that key's own job. They stop here all the
            // same, so nothing below the overlay acts on them.
            return true;
        }
        case Type::JoyAxis:
        case Type::Text:
            return true;
        default:
            return false;  // pointer input goes on to the two buttons
    }
}

void PadSetupOverlay::take(const eng::Dictionary& press) {
    const int64_t now = game_.platform().ticks_ms();
    if (now < ignore_until_ms_) return;
    ignore_until_ms_ = now + TAKEN_IGNORE_MS;
    if (step_ == STEP_CONFIRM) {
        confirm_ = press;
        show_step(STEP_BACK);
        game_.play_ui_click();
        return;
    }
    if (step_ != STEP_BACK) return;
    if (press.get_string("kind") == confirm_.get_string("kind") &&
        press.get_int("value") == confirm_.get_int("value")) {
        set_seen(SAME_BUTTON);
        return;
    }
    back_ = press;
    show_step(STEP_DONE);
    game_.play_ui_click();
    game_.event("unlock");
    game_.save_pad_setup(device_, confirm_, back_);
    if (tree())
        tree()->create_timer(this, CLOSE_DELAY, eng::SceneTree::TimerKind::RealTime, [this] { close(); });
}

void PadSetupOverlay::retry() {
    if (closed_ || step_ == STEP_DONE) return;
    game_.play_ui_click();
    confirm_ = eng::Dictionary{};
    back_ = eng::Dictionary{};
    set_seen("");
    show_step(STEP_CONFIRM);
    ignore_until_ms_ = game_.platform().ticks_ms() + RETRY_IGNORE_MS;
}

void PadSetupOverlay::skip() {
    if (closed_) return;
    game_.play_ui_click();
    game_.pad_setup_skipped(guid_);
    close();
}

void PadSetupOverlay::close() {
    if (closed_) return;
    closed_ = true;
    release_capture();
    queue_free();
}

void PadSetupOverlay::release_capture() {
    if (!game_alive()) return;
    for (const ControllerInfo& c : game_.platform().controllers()) game_.end_raw_capture(c.device);
    if (tree() && paused_game_) tree()->paused = false;
    if (std::function<void()> done = std::move(finished_)) {
        finished_ = nullptr;
        done();
    }
}

void install_pad_setup(Game& game) {
    game.pads().pad_setup_factory = [&game](int device,
                                            std::function<void()> finished) -> std::unique_ptr<eng::Node> {
        return std::make_unique<PadSetupOverlay>(game, device, std::move(finished));
    };
}

}  // namespace pf
