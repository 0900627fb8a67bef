/*
 * Builds a modal notice once and gives it a single way out. The constructor makes the controls,
 * while the input handler and the focus wait for _enter_tree, because they need the scene tree.
 * The buttons and the back action end in download() or close(); close() asks for removal and then
 * tells the owner through links_.closed. When content_.required is set there is no later button,
 * and neither download nor back closes the notice.
 */
#include "game/screens/update_notice.h"

#include "engine/core/os.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr Color DIM{0.04f, 0.08f, 0.15f, 0.7f};
constexpr float NOTES_WIDTH = 640.0f;
constexpr int BUTTON_SIZE = 34;
}  // namespace

UpdateNotice::UpdateNotice(Content content, Links links)
    : ui::CanvasLayer(NODE_NAME, LAYER), content_(std::move(content)), links_(std::move(links)) {
    // Like the checker, it works while the game is paused.
    process_mode = eng::ProcessMode::Always;
    build();
}

void UpdateNotice::build() {
    // The dim takes every click and touch, so nothing under the notice can be used.
    auto* dim = add<ui::Panel>("Dim");
    auto dim_style = std::make_shared<ui::StyleBoxFlat>();
    dim_style->bg_color = DIM;
    dim->style = dim_style;
    dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    dim->mouse_filter = ui::MouseFilter::Stop;

    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The container spans the whole screen above the dim, so it must let clicks through to it; the
    // panel stops those on its own surface.
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    auto style = UiKit::box(COLOR_NAVY, UiKit::NONE, UiKit::NONE, 18.0f, 0.0f);
    style->set_border_width_all(4);
    style->border_color = COLOR_CYAN;
    style->content_margin = {40, 26, 40, 26};
    panel->style = style;
    panel->mouse_filter = ui::MouseFilter::Stop;
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 16.0f;
    column->alignment = ui::BoxContainer::Alignment::Center;
    column->mouse_filter = ui::MouseFilter::Ignore;

    auto banner = UiKit::banner("UPDATE BESCHIKBAAR", 48);
    banner->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    column->add_child(std::move(banner));
    auto versions = UiKit::label(format_text(UiKit::t("v%s  >  v%s"), {content_.current, content_.latest}),
                                 34, COLOR_YELLOW, 6);
    versions->set_name("Versions");
    versions->horizontal_alignment = ui::HAlign::Center;
    versions_ = static_cast<ui::Label*>(column->add_child(std::move(versions)));
    // With no notes the label is not made and notes_ stays null, so users of notes_line() must
    // check for that.
    if (!content_.notes.empty()) {
        auto notes = UiKit::label(content_.notes, 24, COLOR_CREAM);
        notes->set_name("Notes");
        notes->autowrap = true;
        notes->horizontal_alignment = ui::HAlign::Center;
        // Wrapping needs a width to break at; the height of 0 leaves the lines free to set it.
        notes->custom_minimum_size = Vec2(NOTES_WIDTH, 0.0f);
        notes_ = static_cast<ui::Label*>(column->add_child(std::move(notes)));
    }
    auto make = [&](const char* text, const char* name) {
        auto b = UiKit::button(text, BUTTON_SIZE, 380.0f);
        b->set_name(name);
        b->alignment = ui::HAlign::Center;
        b->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
        return static_cast<ui::Button*>(column->add_child(std::move(b)));
    };
    download_ = make("DOWNLOADEN", "Download");
    download_->pressed.connect(this, [this] { download(); });
    if (!content_.required) {
        later_ = make("LATER", "Later");
        later_->pressed.connect(this, [this] { close(); });
    }
    // Left and right stay put, up and down go round the notice's own buttons: the focus never leaves it.
    ui::Button* other = later_ ? later_ : download_;
    // In a required notice `other` is download_ itself, so the loop links that one button to
    // itself on four sides. With two buttons, up and down both lead to the other one.
    for (ui::Button* b : {download_, other}) {
        ui::Button* next = b == download_ ? other : download_;
        b->set_focus_neighbor(ui::SIDE_LEFT, b);
        b->set_focus_neighbor(ui::SIDE_RIGHT, b);
        b->set_focus_neighbor(ui::SIDE_TOP, next);
        b->set_focus_neighbor(ui::SIDE_BOTTOM, next);
    }
}

void UpdateNotice::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering the tree a second time must not add the input handler again.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Overlay,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    download_->grab_focus();
}

void UpdateNotice::download() {
    // Only a web address goes to the system; anything else could start a program.
    if (eng::Os::is_openable_url(content_.url) && links_.open_url) links_.open_url(content_.url);
    // A required notice stays up, so the button can be pressed again.
    if (!content_.required) close();
}

void UpdateNotice::close() {
    if (closing_) return;
    // Set first, since a further press or back action may come before the node is gone, and
    // links_.closed must be called once.
    closing_ = true;
    queue_free();
    if (links_.closed) links_.closed();
}

bool UpdateNotice::on_input(const eng::InputEvent& ev) {
    if (closing_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    if (!content_.required) close();
    // The back action counts as used even when a required notice stays open, so it is not left for
    // the screen below.
    return true;
}

}  // namespace pf
