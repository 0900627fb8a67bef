/*
 * Builds the whole menu in the constructor and brings it to life in _enter_tree, where the tree
 * needed for input is at hand. Most button presses end in game_, which changes the screen or
 * refuses. Settings are the exception: open_settings and close_settings swap the button column and
 * the panel within this same menu. _process only moves the camera along the path that camera_at
 * gives for the running time t_.
 */
#include "game/screens/main_menu.h"

#include <cmath>

#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "game/core/ui_kit.h"
#include "game/screens/menu_logo.h"
#include "game/screens/screen_names.h"
#include "game/screens/settings_panel.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float CAMERA_FOV = 45.0f;
constexpr float CAR_SCALE = 1.25f;
// Sized for the 720-high canvas: logo and buttons share the height without touching.
constexpr int PLAY_SIZE = 46;
constexpr int BUTTON_SIZE = 34;
constexpr int SMALL_SIZE = 26;
constexpr float COLUMN_WIDTH = 440.0f;
constexpr float MARGIN = 36.0f;
constexpr float GAP = 12.0f;
constexpr int VERSION_SIZE = 26;
constexpr eng::Color MARK_RED = eng::Color::hex(0xff4b3a);
constexpr float MARK_SIZE = 34.0f;

float radians(float degrees) {
    return degrees * float(M_PI) / 180.0f;
}

// The mark hangs over its parent's top right corner: with MARK_SIZE 34 it runs from 23.8 left of
// the corner to 10.2 right of it, and from 11.9 above to 22.1 below. It ignores the mouse so that
// a press on it can still reach the button.
std::unique_ptr<ui::Control> make_daily_mark() {
    auto mark = std::make_unique<ui::Control>("DailyMark");
    mark->mouse_filter = ui::MouseFilter::Ignore;
    mark->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    mark->offset = {-MARK_SIZE * 0.7f, -MARK_SIZE * 0.35f, MARK_SIZE * 0.3f, MARK_SIZE * 0.65f};
    mark->on_draw = [](ui::Control& c) {
        const Vec2 mid = c.size() * 0.5f;
        const float r = MARK_SIZE * 0.5f;
        c.draw_circle(mid, r, COLOR_NAVY_DARK);
        // Smaller by 3 than the dark circle beneath, which leaves a dark rim 3 wide.
        c.draw_circle(mid, r - 3.0f, MARK_RED);
        if (auto f = UiKit::font()) {
            const int size = 26;
            const float w = f->string_width("!", size);
            c.draw_string(*f, Vec2(mid.x - w * 0.5f, mid.y + f->ascent(size) * 0.5f - 2.0f), "!", size,
                          eng::Color(1, 1, 1));
        }
    };
    return mark;
}

}  // namespace

MainMenu::MainMenu(MenuGame game) : ui::CanvasLayer(NODE_NAME, 1), game_(std::move(game)) {
    build();
}

MainMenu::~MainMenu() = default;

// Depends on t alone, so build_world can use it for the first view and _process for the rest. One
// full sway takes 2 pi / 0.25, about 25 seconds; the camera moves at most 0.6 to either side and
// its target half as far, 0.3.
std::pair<Vec3, Vec3> MainMenu::camera_at(double t) {
    const float s = 0.6f * float(std::sin(0.25 * t));
    return {Vec3(1.2f + s, 3.2f, 10.5f), Vec3(4.2f + 0.5f * s, 0.3f, 0.8f)};
}

void MainMenu::build() {
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;
    build_world(*root);

    auto logo = menu_logo();
    logo->set_position(Vec2(MARGIN - 6.0f, 14.0f));
    root->add_child(std::move(logo));
    build_buttons(*root);

    auto version = UiKit::label(MenuGame::version_label(), VERSION_SIZE, eng::Color(1, 1, 1, 0.7f));
    version->set_name("Version");
    version->horizontal_alignment = ui::HAlign::Right;
    version->anchor = {1.0f, 1.0f, 1.0f, 1.0f};
    version->offset = {-420.0f, -54.0f, -24.0f, -16.0f};
    version_ = static_cast<ui::Label*>(root->add_child(std::move(version)));

    panel_ = root->add<SettingsPanel>(game_, [this] { close_settings(); });
}

void MainMenu::build_world(ui::Control& root) {
    auto scene = std::make_unique<eng::Node3D>("World");
    eng::Node3D* table = static_cast<eng::Node3D*>(scene->add_child(UiKit::table("kitchen")));
    UiKit::ensure_lighting(*scene);
    (void)table;
    // Model id, place on the table and turn about the vertical axis in degrees, which radians
    // converts below.
    const std::pair<const char*, std::pair<Vec3, float>> cars[] = {
        {"rally", {Vec3(5.6f, 0, 3.6f), 150.0f}}, {"pickup", {Vec3(7.8f, 0, -1.2f), 165.0f}}};
    for (const auto& [id, place] : cars) {
        auto car = UiKit::car_model(id);
        car->set_position(place.first);
        car->set_rotation(Vec3(0.0f, radians(place.second), 0.0f));
        car->set_scale(Vec3(CAR_SCALE));
        scene->add_child(std::move(car));
    }
    // The scene is handed over here, so nothing may use it afterwards; the camera is then reached
    // through view_ and placed at once, before the first _process.
    view_ = add_menu_view(root, std::move(scene), CAMERA_FOV);
    const auto [from, to] = camera_at(0.0);
    view_.camera->set_transform(UiKit::look(from, to));
}

void MainMenu::build_buttons(ui::Control& root) {
    auto* column = root.add<ui::VBoxContainer>("Buttons");
    column->separation = GAP;
    column->anchor = {0.0f, 1.0f, 0.0f, 1.0f};
    column->offset = {MARGIN, 0.0f, MARGIN + COLUMN_WIDTH, -MARGIN};
    column->alignment = ui::BoxContainer::Alignment::End;
    buttons_ = column;
    auto add = [this](ui::Control& parent, const char* text, const char* name, int size, float width) {
        auto b = UiKit::button(text, size, width);
        b->set_name(name);
        auto* raw = static_cast<ui::Button*>(parent.add_child(std::move(b)));
        return raw;
    };
    play_ = add(*column, "SPELEN", "Play", PLAY_SIZE, COLUMN_WIDTH);
    garage_ = add(*column, "GARAGE", "Garage", BUTTON_SIZE, COLUMN_WIDTH);
    settings_ = add(*column, "INSTELLINGEN", "SettingsButton", BUTTON_SIZE, COLUMN_WIDTH);
    auto* row = column->add<ui::HBoxContainer>("Small");
    row->separation = GAP;
    // Two buttons and the gap between them fill the column's width: (440 - 12) / 2 = 214 each.
    const float half = (COLUMN_WIDTH - GAP) / 2.0f;
    daily_ = add(*row, "DAGELIJKS", "Daily", SMALL_SIZE, half);
    achievements_ = add(*row, "PRESTATIES", "Achievements", SMALL_SIZE, half);
    // The column grows upwards from the bottom margin by what its buttons need.
    column->resized.connect(column, [column] {
        const float h = column->combined_minimum_size().y;
        // Writing the offset changes the column's size, which can bring this handler back. The
        // tolerance ends that: with h = 300 the top goes to -336, and the next call finds -336 +
        // 36 + 300 = 0 and writes nothing.
        if (std::abs(column->offset[ui::SIDE_TOP] + MARGIN + h) > 0.5f)
            column->offset[ui::SIDE_TOP] = -MARGIN - h;
    });
    column->offset[ui::SIDE_TOP] = -MARGIN - column->combined_minimum_size().y;

    play_->pressed.connect(this, [this] { play(); });
    // Falls back to the car choice in a game without a garage screen.
    garage_->pressed.connect(
        this, [this] { game_.go(game_.has_screen(screen::GARAGE) ? screen::GARAGE : screen::CAR_SELECT); });
    settings_->pressed.connect(this, [this] { open_settings(); });
    daily_->pressed.connect(this, [this] { game_.go(screen::DAILY); });
    achievements_->pressed.connect(this, [this] { game_.go(screen::ACHIEVEMENTS); });

    // Focus runs down the column, then along the pair.
    play_->set_focus_neighbor(ui::SIDE_BOTTOM, garage_);
    garage_->set_focus_neighbor(ui::SIDE_TOP, play_);
    garage_->set_focus_neighbor(ui::SIDE_BOTTOM, settings_);
    settings_->set_focus_neighbor(ui::SIDE_TOP, garage_);
    settings_->set_focus_neighbor(ui::SIDE_BOTTOM, daily_);
    daily_->set_focus_neighbor(ui::SIDE_TOP, settings_);
    // Both buttons of the pair lead up to the settings button, while down from there lands on the
    // daily one.
    achievements_->set_focus_neighbor(ui::SIDE_TOP, settings_);
    daily_->set_focus_neighbor(ui::SIDE_RIGHT, achievements_);
    achievements_->set_focus_neighbor(ui::SIDE_LEFT, daily_);

    // Decided once, as the menu is built: the mark goes the next time after the daily is done.
    if (!game_.daily_done()) daily_mark_ = static_cast<ui::Control*>(daily_->add_child(make_daily_mark()));
}

void MainMenu::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering the tree again must not add a second input handler or move the focus back to play.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    play_->grab_focus();
    // Comes last because opening the panel hides the buttons. Reading the request also clears it,
    // so the panel opens for it once.
    if (game_.take_reopen_settings()) open_settings();
}

void MainMenu::_process(double dt) {
    t_ += dt;
    if (!view_.camera) return;
    const auto [from, to] = camera_at(t_);
    view_.camera->set_transform(UiKit::look(from, to));
}

void MainMenu::play() {
    if (!game_.tutorial_seen()) {
        // Stored before the change of screen, so the tutorial can find where to go on to.
        game_.set_tutorial_return(screen::MODE_SELECT);
        game_.go(screen::TUTORIAL);
        return;
    }
    game_.go(screen::MODE_SELECT);
}

void MainMenu::open_settings() {
    buttons_->hide();
    panel_->open();
}

void MainMenu::close_settings() {
    panel_->hide();
    buttons_->show();
    play_->grab_focus();
}

// Takes the cancel action only while the panel is open. Returning true reports the event as used;
// false leaves it to others.
bool MainMenu::on_input(const eng::InputEvent& ev) {
    if (!tree() || !panel_->is_open()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    panel_->close();
    return true;
}

}  // namespace pf
