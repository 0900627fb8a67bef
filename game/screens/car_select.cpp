/*
 * Shows one car at a time on a turning table, with its figures in a panel and a strip of
 * thumbnails below. Arrow buttons, thumbnails, keys and pads change the car through show_car, the
 * one place that sets the shown index after construction; choose stores the car, or shakes the
 * panel when it is locked. The constructor builds what needs no tree; _enter_tree then adds the
 * strip and the input handler and shows the first car. _process keeps the table turning, also
 * after a drag.
 */
#include "game/screens/car_select.h"

#include <cmath>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/screens/car_thumbs.h"
#include "game/screens/screen_names.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {
constexpr float CAMERA_FOV = 40.0f;
constexpr int BANNER_SIZE = 56;
constexpr float PANEL_WIDTH = 480.0f;
constexpr float MARGIN = 36.0f;
constexpr int NAME_SIZE = 50;
constexpr int TYPE_SIZE = 26;
constexpr int STAT_SIZE = 24;
constexpr Vec2 STAT_BLOCK{44.0f, 32.0f};
constexpr int TEXT_SIZE = 22;
constexpr float LOCK_SIZE = 56.0f;
constexpr int ARROW_SIZE = 52;
constexpr int PAD_SIZE = 32;
constexpr Color BACK_RED = Color::hex(0xe53935);
constexpr Color ACCEPT_GREEN = Color::hex(0x2fb84a);
constexpr float SHAKE = 18.0f;
constexpr double SHAKE_STEP = 0.04;
constexpr double POP_TIME = 0.25;
constexpr float POP_FROM = 0.8f;
constexpr const char* STATS[3][2] = {{"SNELHEID", "speed"}, {"GEWICHT", "weight"}, {"GRIP", "grip"}};

// The index follows the rows of STATS, and so do the meters: 0 is speed, 1 weight, anything else
// grip. A new order has to be made in both places.
int stat_of(const CarInfo& car, int i) {
    return i == 0 ? car.speed : i == 1 ? car.weight : car.grip;
}

std::unique_ptr<ui::Button> arrow(const char* text, const char* name) {
    auto b = UiKit::button(text, ARROW_SIZE, 0.0f);
    b->set_name(name);
    b->focus_mode = ui::FocusMode::None;
    b->focus_on_hover = false;
    b->alignment = ui::HAlign::Center;
    b->custom_minimum_size = Vec2(96.0f, 96.0f);
    return b;
}
}  // namespace

CarSelect::CarSelect(MenuGame game) : ui::CanvasLayer(NODE_NAME, 1), game_(std::move(game)) {
    const int chosen = game_.selected_car();
    const bool valid = chosen >= 0 && chosen < int(CARS.size());
    // The stored index is range-checked before it is used on CARS, and the unlock check runs only
    // when it is valid. An index out of range or a locked car falls back to car 0.
    index_ = valid && game_.is_unlocked(std::string(CARS[size_t(chosen)].id)) ? chosen : 0;
    build();
}

// needed is first raised to at least 0, because std::clamp requires its low bound not to exceed
// the high one. Progress beyond the goal is cut: 7 of 5 reads (5/5).
std::string CarSelect::lock_text(const std::string& rule, std::pair<int, int> progress) {
    const int needed = std::max(0, progress.second);
    const int current = std::clamp(progress.first, 0, needed);
    return UiKit::t(rule) + " (" + std::to_string(current) + "/" + std::to_string(needed) + ")";
}

void CarSelect::build() {
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;

    auto scene = Stage3D::build(true, game_.renderer());
    pivot_ = scene->add<eng::Node3D>("Pivot");
    pivot_->add_child(UiKit::turntable());
    // The holder sits under the pivot so that it turns along, but can be emptied and scaled for
    // the pop without touching the turntable.
    holder_ = pivot_->add<eng::Node3D>("Holder");
    holder_->set_position(Vec3(0.0f, 0.2f, 0.0f));
    // pivot_ and holder_ were taken before this move and stay good, as moving the unique_ptr
    // transfers ownership without moving the nodes.
    view_ = add_menu_view(*root, std::move(scene), CAMERA_FOV);
    view_.camera->set_transform(UiKit::look(Vec3(2.4f, 2.9f, 6.2f), Vec3(1.55f, 0.55f, 0.0f)));

    auto banner = UiKit::banner("KIES JE AUTO", BANNER_SIZE);
    banner->set_position(Vec2(MARGIN, 24.0f));
    root->add_child(std::move(banner));

    build_panel(*root);

    auto prev = arrow("<", "Prev");
    prev->anchor = {0.0f, 0.42f, 0.0f, 0.42f};
    prev->offset = {MARGIN, -48.0f, MARGIN + 96.0f, 48.0f};
    prev_ = static_cast<ui::Button*>(root->add_child(std::move(prev)));
    auto next = arrow(">", "Next");
    next->anchor = {0.5f, 0.42f, 0.5f, 0.42f};
    // The order is left, top, right, bottom, relative to the anchors: -48 to 48 both ways gives a
    // button of 96 by 96 centred on the anchor point.
    next->offset = {-48.0f, -48.0f, 48.0f, 48.0f};
    next_ = static_cast<ui::Button*>(root->add_child(std::move(next)));
    prev_->pressed.connect(this, [this] { step(-1); });
    next_->pressed.connect(this, [this] { step(1); });

    auto leave = UiKit::pad_button("B", BACK_RED, "TERUG", PAD_SIZE);
    leave->set_name("Back");
    leave->anchor = {0.0f, 1.0f, 0.0f, 1.0f};
    leave->offset = {MARGIN, -MARGIN - 1.9f * PAD_SIZE, MARGIN + 240.0f, -MARGIN};
    back_ = static_cast<ui::Button*>(root->add_child(std::move(leave)));
    auto pick = UiKit::pad_button("A", ACCEPT_GREEN, "KIEZEN", PAD_SIZE);
    pick->set_name("Choose");
    pick->anchor = {1.0f, 1.0f, 1.0f, 1.0f};
    pick->offset = {-MARGIN - 260.0f, -MARGIN - 1.9f * PAD_SIZE, -MARGIN, -MARGIN};
    choose_ = static_cast<ui::Button*>(root->add_child(std::move(pick)));
    back_->pressed.connect(this, [this] { back(); });
    choose_->pressed.connect(this, [this] { choose(); });
}

void CarSelect::build_panel(ui::Control& root) {
    auto* panel = root.add<ui::PanelContainer>("Info");
    panel->style = UiKit::box(COLOR_NAVY, UiKit::NONE, COLOR_CYAN, 18.0f, 0.0f);
    panel->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    panel->offset = {-MARGIN - PANEL_WIDTH, 118.0f, -MARGIN, 118.0f};
    panel->mouse_filter = ui::MouseFilter::Ignore;
    panel_ = panel;
    // The resting place, -36 - 480 = -516 from the right edge; shake swings around it and ends on
    // it.
    panel_x_ = panel->offset[ui::SIDE_LEFT];
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 8.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;

    name_ = static_cast<ui::Label*>(column->add_child(UiKit::label("", NAME_SIZE, COLOR_YELLOW, 6)));
    name_->set_name("Name");
    type_ = static_cast<ui::Label*>(column->add_child(UiKit::label("", TYPE_SIZE, COLOR_CYAN)));
    type_->set_name("Type");
    for (int i = 0; i < 3; ++i) {
        auto* row = column->add<ui::HBoxContainer>(std::string("Stat_") + STATS[i][0]);
        row->separation = 12.0f;
        row->mouse_filter = ui::MouseFilter::Ignore;
        auto label = UiKit::label(STATS[i][0], STAT_SIZE, COLOR_CREAM);
        label->custom_minimum_size = Vec2(170.0f, 0.0f);
        label->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        row->add_child(std::move(label));
        auto meter = UiKit::blocks(0.0, 5, STAT_BLOCK);
        meter->set_name(std::string("Meter_") + STATS[i][1]);
        meters_.push_back(static_cast<ui::Control*>(row->add_child(std::move(meter))));
    }
    auto special = UiKit::label("", TEXT_SIZE, COLOR_CREAM);
    special->set_name("Special");
    special->autowrap = true;
    special->custom_minimum_size = Vec2(PANEL_WIDTH - 80.0f, 0.0f);
    special_ = static_cast<ui::Label*>(column->add_child(std::move(special)));

    auto* lock = column->add<ui::HBoxContainer>("LockRow");
    lock->separation = 12.0f;
    lock->mouse_filter = ui::MouseFilter::Ignore;
    auto icon = UiKit::lock_icon(LOCK_SIZE, COLOR_YELLOW);
    icon->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    lock->add_child(std::move(icon));
    auto text = UiKit::label("", TEXT_SIZE, COLOR_YELLOW);
    text->set_name("LockText");
    text->autowrap = true;
    text->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    text->custom_minimum_size = Vec2(PANEL_WIDTH - 80.0f - LOCK_SIZE - 12.0f, 0.0f);
    lock_text_ = static_cast<ui::Label*>(lock->add_child(std::move(text)));
    lock_row_ = lock;
}

void CarSelect::build_strip(ui::Control& root) {
    // The thumbnail size depends on the viewport width, which is reached through the tree; that is
    // why build does not make the strip. Without a tree, 1280 is assumed.
    const float width = tree() ? tree()->ext<ui::UiRoot>().viewport_size.x : 1280.0f;
    const Vec2 size = thumb_size(width, int(CARS.size()));
    auto* strip = root.add<ui::HBoxContainer>("Strip");
    strip->separation = THUMB_GAP;
    strip->alignment = ui::BoxContainer::Alignment::Center;
    strip->mouse_filter = ui::MouseFilter::Ignore;
    // Its own row above the two pad buttons, so it never covers them.
    const float bottom = -MARGIN - 1.9f * PAD_SIZE - 14.0f;
    strip->anchor = {0.0f, 1.0f, 1.0f, 1.0f};
    // With MARGIN 36 and PAD_SIZE 32, bottom is -36 - 60.8 - 14 = -110.8, which is 14 above the
    // top of the pad buttons at -96.8.
    strip->offset = {STRIP_MARGIN, bottom - size.y, -STRIP_MARGIN, bottom};
    for (size_t i = 0; i < CARS.size(); ++i) {
        const std::string id(CARS[i].id);
        auto thumb =
            std::make_unique<CarThumb>(int(i), size, game_.car_model_custom(id), !game_.is_unlocked(id));
        thumb->clicked = [this](int at) { thumb_clicked(at); };
        thumbs_.push_back(static_cast<CarThumb*>(strip->add_child(std::move(thumb))));
    }
}

void CarSelect::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Without this guard, entering a tree a second time would add another strip and another
    // handler.
    if (entered_) return;
    entered_ = true;
    build_strip(*static_cast<ui::Control*>(find_child("Root", false)));
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // Comes after the strip, so that there are thumbnails to frame, and inside the tree, so that
    // the pop can play.
    show_car(index_);
}

bool CarSelect::shown_locked() const {
    return !game_.is_unlocked(std::string(CARS[size_t(index_)].id));
}

void CarSelect::step(int by) {
    show_car(index_ + by);
}

void CarSelect::show_car(int i) {
    const int n = int(CARS.size());
    // The double modulo wraps both ways, as % keeps the sign of i in C++: with 8 cars, -1 would
    // give (-1 + 8) % 8 = 7 and 8 would give 0.
    index_ = ((i % n) + n) % n;
    const CarInfo& car = CARS[size_t(index_)];
    const std::string id(car.id);

    // Queued rather than removed on the spot, because the loop is walking the list that holds
    // them.
    for (const auto& child : holder_->children()) child->queue_free();
    holder_->add_child(game_.car_model_custom(id));

    const bool locked = shown_locked();
    special_->visible = !locked;
    lock_row_->visible = locked;
    if (locked && car.unlock)
        lock_text_->set_text(UiKit::t("VERGRENDELD") + "\n" +
                             lock_text(std::string(car.unlock->text), game_.unlock_progress(car)));
    // The button is only dimmed, not disabled: pressing it on a locked car must still reach choose
    // for the shake.
    choose_->modulate.a = locked ? LOCKED_ALPHA : 1.0f;
    choose_->queue_redraw();

    if (tree()) {
        eng::Node3D* holder = holder_;
        // Set at once, so the new model is not drawn at full size before the tween's first step.
        // Back with Out runs slightly past 1 before settling.
        holder->set_scale(Vec3(POP_FROM));
        tree()
            ->create_tween(this)
            .tween_property([holder](float s) { holder->set_scale(Vec3(s)); }, POP_FROM, 1.0f, POP_TIME)
            .set_trans(eng::Trans::Back)
            .set_ease(eng::Ease::Out);
    }

    name_->set_text(std::string(car.name));
    type_->set_text(eng::utf8_upper(UiKit::t(std::string(car.type))));
    special_->set_text(UiKit::t("SPECIAAL") + ": " + UiKit::t(std::string(car.special)));
    for (int s = 0; s < 3; ++s) UiKit::set_blocks(*meters_[size_t(s)], double(stat_of(car, s)));
    for (CarThumb* t : thumbs_) t->set_framed(t->index() == index_);
}

void CarSelect::shake() {
    if (!tree()) return;
    ui::Control* panel = panel_;
    const float x = panel_x_;
    const float width = PANEL_WIDTH;
    // Moves both sides together, so the panel slides without changing width.
    auto place = [panel, width](float left) {
        panel->offset[ui::SIDE_LEFT] = left;
        panel->offset[ui::SIDE_RIGHT] = left + width;
    };
    // A second refusal starts the shake again from the panel's place rather than from mid-swing.
    if (auto running = shake_.lock()) running->kill();
    place(x);
    shaking_ = true;
    eng::Tween& tw = tree()->create_tween(this);
    shake_ = tw.handle();
    float from = x;
    // Five legs of 0.04 s make 0.2 s. From -516 the left side goes to -498, -534, -498, -534 and
    // back to -516; each leg starts where the last one ended.
    for (float to : {x + SHAKE, x - SHAKE, x + SHAKE, x - SHAKE, x}) {
        tw.tween_property(place, from, to, SHAKE_STEP);
        from = to;
    }
    tw.finished.connect(this, [this] { shaking_ = false; });
}

void CarSelect::choose() {
    // The button, the thumbnails and the accept action all pass through here, so this one test
    // keeps a locked car from being stored or taken to the next screen.
    if (shown_locked()) {
        shake();
        game_.vibrate_handheld(LOCKED_BUZZ_MS);
        return;
    }
    game_.set_selected_car(index_);
    game_.go(screen::TABLE_SELECT);
}

void CarSelect::back() {
    game_.go(screen::MODE_SELECT);
}

void CarSelect::thumb_clicked(int index) {
    game_.click();
    if (index == index_)
        choose();
    else
        show_car(index);
}

bool CarSelect::on_input(const eng::InputEvent& ev) {
    if (!tree()) return false;
    if (ev.type == eng::InputEvent::Type::TouchDrag) {
        // Replaces the spin left from an earlier drag rather than adding to it; _process then
        // applies it and lets it fade.
        drag_spin_ = double(ev.relative.x) * DRAG_SPIN;
        return true;
    }
    const eng::InputMap& map = eng::InputServer::of(*tree()).map();
    auto is = [&](const char* action) { return map.event_is_action_pressed(ev, action); };
    if (is("ui_left") || is("steer_left")) {
        game_.click();
        step(-1);
    } else if (is("ui_right") || is("steer_right")) {
        game_.click();
        step(1);
    } else if (is("ui_accept")) {
        game_.click();
        choose();
    } else if (is("ui_cancel")) {
        game_.click();
        back();
    } else {
        return false;
    }
    return true;
}

void CarSelect::_process(double dt) {
    // fmod keeps the angle within one turn, so the float below does not lose precision over a long
    // stay. SPIN is scaled by dt; the drag part is added per frame and is down to about 35% after
    // ten frames (0.9 to the tenth).
    turn_ = std::fmod(turn_ + SPIN * dt + drag_spin_, 2.0 * M_PI);
    pivot_->set_rotation(Vec3(0.0f, float(turn_), 0.0f));
    drag_spin_ *= 0.9;
}

}  // namespace pf
