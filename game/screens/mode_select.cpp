/*
 * Builds the whole screen in the constructor, then runs it from the tree: entering hooks up input
 * and focus, and each frame moves the camera. A pressed row ends in choose(), which writes what
 * the way needs into the game before changing screen; the cancel action ends in back(). The
 * buttons are kept in one list in screen order, which the focus ring, the first focus and
 * back_button() rely on.
 */
#include "game/screens/mode_select.h"

#include <cmath>

#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/ui_kit.h"
#include "game/screens/screen_names.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;
using eng::Vec3;

namespace {
constexpr float CAMERA_FOV = 42.0f;
constexpr int BANNER_SIZE = 56;
constexpr int ROW_SIZE = 28;
constexpr float ROW_WIDTH = 540.0f;
constexpr int DESC_SIZE = 22;
constexpr eng::Color DESC_GROUND{0.04f, 0.08f, 0.15f, 0.62f};
constexpr float MARGIN = 36.0f;

// The four cars on the table, each at its own angle (degrees about the vertical).
struct StandingCar {
    const char* id;
    Vec3 at;
    float turn;
};
constexpr StandingCar CARS_SHOWN[] = {{"rally", {-0.6f, 0.0f, 0.9f}, 35.0f},
                                      {"pickup", {1.6f, 0.0f, -0.9f}, -20.0f},
                                      {"buggy", {3.3f, 0.0f, 1.3f}, 70.0f},
                                      {"van", {0.9f, 0.0f, 2.6f}, 160.0f}};
}  // namespace

// Builds the full list and, for a browser, copies it without the two network ways, keeping the
// order: six rows become four. The texts are string literals, so the pointers in a Row stay valid
// after the list is gone.
std::vector<ModeSelect::Row> ModeSelect::rows(bool web) {
    std::vector<Row> all{
        {Way::Quick, "SNEL SPEL", "1 speler tegen 3 computerauto's"},
        {Way::Multi, "MULTIPLAYER", "2-4 spelers op één scherm, met controllers of touch"},
        {Way::Online, "ONLINE (WIFI)", "Samen spelen op hetzelfde wifi-netwerk, elk op je eigen telefoon"},
        {Way::Phones, "TELEFOON ALS CONTROLLER",
         "Eén groot scherm (pc/tablet), telefoons zijn de controllers"},
        {Way::Tournament, "TOERNOOI", "1-4 spelers, 4 tafels, wie scoort de meeste punten?"},
        {Way::Challenges, "UITDAGINGEN", "15 opdrachten: verdien sterren en garage-extra's"},
    };
    if (!web) return all;
    std::vector<Row> offered;
    for (const Row& r : all)
        if (r.way != Way::Online && r.way != Way::Phones) offered.push_back(r);
    return offered;
}

// game_ has to be set before build() runs, which asks it for the renderer, the car models and the
// web flag.
ModeSelect::ModeSelect(MenuGame game) : ui::CanvasLayer(NODE_NAME, 1), game_(std::move(game)) {
    build();
}

// Returns the camera's position and the point it looks at. Only the position's x sways, between
// 3.5 and 7.5: t = 0 gives 5.5, t = 19.6 brings the sine close to 1 and gives 7.5, and a full
// swing takes about 78.5.
std::pair<Vec3, Vec3> ModeSelect::camera_at(double t) {
    return {Vec3(5.5f + 2.0f * float(std::sin(0.08 * t)), 4.4f, 8.5f), Vec3(1.0f, 0.3f, 0.0f)};
}

void ModeSelect::build() {
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;

    auto scene = Stage3D::build(true, game_.renderer());
    for (const StandingCar& c : CARS_SHOWN) {
        auto car = game_.car_model_custom(c.id);
        car->set_position(c.at);
        // The table's degrees become radians here: 35 degrees is about 0.61.
        car->set_rotation(Vec3(0.0f, c.turn * float(M_PI) / 180.0f, 0.0f));
        scene->add_child(std::move(car));
    }
    view_ = add_menu_view(*root, std::move(scene), CAMERA_FOV);
    const auto [from, to] = camera_at(0.0);
    view_.camera->set_transform(UiKit::look(from, to));

    auto* column = root->add<ui::VBoxContainer>("Column");
    column->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    column->offset = {MARGIN, 24.0f, -MARGIN, -MARGIN};
    column->separation = 12.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    auto banner = UiKit::banner("HOE WIL JE SPELEN?", BANNER_SIZE);
    banner->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    column->add_child(std::move(banner));
    auto* gap = column->add<ui::Control>("Gap");
    gap->custom_minimum_size = Vec2(1.0f, 8.0f);
    gap->mouse_filter = ui::MouseFilter::Ignore;

    for (const Row& r : rows(game_.is_web())) {
        auto* line = column->add<ui::HBoxContainer>(std::string("Row_") + r.button);
        line->separation = 22.0f;
        line->mouse_filter = ui::MouseFilter::Ignore;
        auto b = UiKit::button(r.button, ROW_SIZE, ROW_WIDTH);
        b->set_name(r.button);
        auto* raw = static_cast<ui::Button*>(line->add_child(std::move(b)));
        // The handler runs long after the loop's list of rows is gone, so it keeps its own copy of
        // the way and no reference to the row.
        const Way way = r.way;
        raw->pressed.connect(this, [this, way] { choose(way); });
        buttons_.push_back(raw);
        // On a dark ground of its own, so the cars behind never make it hard to read.
        auto* ground = line->add<ui::PanelContainer>("Description");
        auto style = UiKit::box(DESC_GROUND, UiKit::NONE, UiKit::NONE, 12.0f);
        style->shadow_size = 0;
        style->content_margin = {20, 6, 20, 6};
        ground->style = style;
        ground->mouse_filter = ui::MouseFilter::Ignore;
        ground->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        ground->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
        auto desc = UiKit::label(r.description, DESC_SIZE, COLOR_CREAM, 4);
        desc->autowrap = true;
        ground->add_child(std::move(desc));
    }
    auto* space = column->add<ui::Control>("Space");
    // Takes up the height left over, which pushes TERUG to the bottom of the column.
    space->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    space->mouse_filter = ui::MouseFilter::Ignore;
    auto back = UiKit::button("TERUG", ROW_SIZE, 260.0f);
    back->set_name("Back");
    back->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    auto* back_raw = static_cast<ui::Button*>(column->add_child(std::move(back)));
    back_raw->pressed.connect(this, [this] { game_.go(screen::MAIN_MENU); });
    // Has to be added last, since back_button() returns the end of the list.
    buttons_.push_back(back_raw);

    // One ring in screen order.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // The modulo joins the two ends. With four rows and TERUG, index 4 gives 5 % 5 = 0, so
        // down from TERUG reaches the first row and up from the first row reaches TERUG.
        ui::Button* next = buttons_[(i + 1) % buttons_.size()];
        buttons_[i]->set_focus_neighbor(ui::SIDE_BOTTOM, next);
        next->set_focus_neighbor(ui::SIDE_TOP, buttons_[i]);
    }
}

void ModeSelect::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Adding the handler needs the tree, so it can't be done in the constructor. The flag keeps a
    // second entry from adding it again and from moving the focus back to the first row.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    buttons_.front()->grab_focus();
}

void ModeSelect::_process(double dt) {
    t_ += dt;
    const auto [from, to] = camera_at(t_);
    view_.camera->set_transform(UiKit::look(from, to));
}

// The game is changed before go(), so the next screen finds the new mode or players in place.
// Multi and Tournament share the lobby and differ only in the mode they set; Online and Phones
// change nothing here but the screen.
void ModeSelect::choose(Way way) {
    switch (way) {
        case Way::Quick:
            game_.set_quick_game();
            game_.go(screen::CAR_SELECT);
            return;
        case Way::Multi:
            game_.set_mode("multi");
            game_.go(screen::LOBBY);
            return;
        case Way::Online:
            game_.go(screen::ONLINE);
            return;
        case Way::Phones:
            game_.go(screen::REMOTE_SCREEN);
            return;
        case Way::Tournament:
            game_.set_mode("tournament");
            game_.go(screen::LOBBY);
            return;
        case Way::Challenges:
            game_.clear_players();
            game_.go(screen::CHALLENGES);
            return;
    }
}

void ModeSelect::back() {
    game_.click();
    game_.go(screen::MAIN_MENU);
}

bool ModeSelect::on_input(const eng::InputEvent& ev) {
    // The tree is tested first because the input server is looked up through it. Only a press of
    // the cancel action is reported as handled.
    if (!tree() || !eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel"))
        return false;
    back();
    return true;
}

}  // namespace pf
