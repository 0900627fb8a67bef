/*
 * Builds the table choice and turns taps, drags, arrow buttons and mapped actions into changes of
 * a single index. The constructor creates the controls, while input handlers and tweens wait for
 * _enter_tree because they need the scene tree. Each route to another table ends in select, which
 * wraps the index, updates name and cards and slides the row; the pointer is recomputed from the
 * row's current position every frame. The table size is changed directly in the caller's variable,
 * but the chosen table is written back by start alone.
 */
#include "game/screens/table_select.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_server.h"
#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"
#include "game/screens/table_card.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {

constexpr int BANNER_SIZE = 80;
constexpr int NAME_SIZE = 44;
constexpr int SIZE_TEXT_SIZE = 30;
constexpr float NAME_PLATE_WIDTH = 480.0f;
constexpr float POINTER_W = 110.0f;
constexpr float POINTER_H = 64.0f;
constexpr float NAME_ROW_GAP = 10.0f;
constexpr const char* LEFT_ACTIONS[] = {"ui_left", "steer_left"};
constexpr const char* RIGHT_ACTIONS[] = {"ui_right", "steer_right"};

// Brings an index into 0..count-1 from either side. In C++ -1 % 9 is -1; adding 9 gives 8 and the
// second % keeps it there, while 9 becomes 0. The count must not be zero.
int wrap(int value, int count) {
    return ((value % count) + count) % count;
}

// A triangle pointing down: navy dark with a yellow one inside.
class Pointer : public ui::Control {
  public:
    Pointer() : ui::Control("Pointer") {
        mouse_filter = ui::MouseFilter::Ignore;
        custom_minimum_size = Vec2(POINTER_W, POINTER_H);
        set_size(custom_minimum_size);
    }

  protected:
    void _draw() override {
        const Vec2 outer[] = {{0.0f, 0.0f}, {POINTER_W, 0.0f}, {POINTER_W / 2.0f, POINTER_H}};
        draw_colored_polygon(outer, COLOR_NAVY_DARK, true);
        const Vec2 inner[] = {
            {16.0f, 9.0f}, {POINTER_W - 16.0f, 9.0f}, {POINTER_W / 2.0f, POINTER_H - 17.0f}};
        draw_colored_polygon(inner, COLOR_YELLOW, true);
    }
};

}  // namespace

// Links holds references to the caller's two integers, so those must outlive this screen. Wrapping
// makes a stored choice outside the catalogue usable as an index.
TableSelect::TableSelect(Links links) : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    index_ = wrap(links_.selected_table, int(TABLES.size()));
    build();
}

TableSelect::~TableSelect() = default;

void TableSelect::build() {
    add_child(UiKit::backdrop());
    build_scene();

    auto* top = add<ui::CenterContainer>("Top");
    top->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    top->offset = {0.0f, 10.0f, 0.0f, 120.0f};
    top->mouse_filter = ui::MouseFilter::Ignore;
    top->add_child(UiKit::banner("KIES JE TAFEL", BANNER_SIZE));

    row_ = add<ui::Control>("Row");
    row_->mouse_filter = ui::MouseFilter::Ignore;
    row_->set_position(Vec2(0.0f, CARD_TOP));
    for (size_t i = 0; i < TABLES.size(); ++i) {
        const std::string id(TABLES[i].id);
        std::unique_ptr<eng::Node3D> table = links_.table ? links_.table(id) : nullptr;
        if (!table) table = UiKit::table(id);
        auto* card =
            static_cast<TableCard*>(row_->add_child(std::make_unique<TableCard>(id, std::move(table), CARD)));
        // Left edges lie 576 units apart (520 wide plus 56 between), so card 3 starts at 1728.
        // row_target and place_pointer repeat this step and must change along with it.
        card->set_position(Vec2(float(i) * (CARD.x + CARD_SEP), 0.0f));
        card->scale = Vec2(OTHER_SCALE);
        const int at = int(i);
        // A mouse press acts at once. A touch merely notes the card, because a tap and the start
        // of a drag look the same until the finger moves or lifts.
        card->on_press = [this, at](bool from_touch) {
            if (from_touch) {
                touch_card_ = at;  // a tap, unless the finger goes on to drag the row
                return;
            }
            card_pressed(at);
        };
        card->on_release = [this, at] {
            // on_touch clears the note when a drag takes a step. After a mouse press there is no
            // noted card to match, so the release does not act a second time.
            if (touch_card_ == at) card_pressed(at);
            touch_card_ = -1;
        };
        cards_.push_back(card);
    }
    pointer_ = add<Pointer>();
    build_rows();
}

void TableSelect::build_scene() {
    auto* holder = add<ui::Control>("Scene");
    holder->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    holder->mouse_filter = ui::MouseFilter::Ignore;
    eng::SubViewport* view = UiKit::viewport_3d(*holder);
    auto* set = static_cast<eng::Node3D*>(view->add_child(Stage3D::build(true, links_.renderer)));
    auto* cam = set->add<eng::Camera3D>("Camera");
    cam->set_perspective(50.0f, 0.1f, 200.0f);
    cam->set_transform(UiKit::look(eng::Vec3(0.0f, 7.0f, 9.0f), eng::Vec3(0.0f, 0.0f, -2.0f)));
    cam->make_current();
}

void TableSelect::build_rows() {
    auto* column = add<ui::VBoxContainer>("Rows");
    column->set_anchors_and_offsets_preset(ui::LayoutPreset::TopWide);
    column->offset = {0.0f, CARD_TOP + CARD.y + NAME_ROW_GAP, 0.0f, 716.0f};
    column->separation = 4.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    auto arrow = [this](ui::Control& row, const char* text, int size, const char* name) {
        auto b = UiKit::button(text, size, 1.9f * float(size));
        b->alignment = ui::HAlign::Center;
        b->focus_mode = ui::FocusMode::None;
        b->focus_on_hover = false;
        b->set_name(name);
        auto* raw = static_cast<ui::Button*>(row.add_child(std::move(b)));
        arrows_.push_back(raw);
        return raw;
    };

    auto* names = column->add<ui::HBoxContainer>("NameRow");
    names->alignment = ui::BoxContainer::Alignment::Center;
    names->separation = 10.0f;
    names->mouse_filter = ui::MouseFilter::Ignore;
    // index_ - 1 may be -1, which select wraps to the last table. This calls select rather than
    // step, whose click would sound on top of the button's own.
    arrow(*names, "<", 32, "NamePrev")->pressed.connect(this, [this] { select(index_ - 1); });
    auto* plate = names->add<ui::PanelContainer>("NamePlate");
    auto plate_box = UiKit::box(COLOR_YELLOW, UiKit::NONE, UiKit::NONE, 14.0f);
    plate_box->content_margin = {24.0f, 0.0f, 24.0f, 2.0f};
    plate->style = plate_box;
    plate->custom_minimum_size = Vec2(NAME_PLATE_WIDTH, 0.0f);
    plate->mouse_filter = ui::MouseFilter::Ignore;
    auto name = UiKit::label("", NAME_SIZE, COLOR_NAVY);
    name->set_name("Name");
    name->horizontal_alignment = ui::HAlign::Center;
    name->vertical_alignment = ui::VAlign::Center;
    name_ = static_cast<ui::Label*>(plate->add_child(std::move(name)));
    arrow(*names, ">", 32, "NameNext")->pressed.connect(this, [this] { select(index_ + 1); });

    auto* sizes = column->add<ui::HBoxContainer>("SizeRow");
    sizes->alignment = ui::BoxContainer::Alignment::Center;
    sizes->separation = 14.0f;
    sizes->mouse_filter = ui::MouseFilter::Ignore;
    // The size arrows click through the change of size itself, as the keys do: the game's own button
    // click would sound a second time.
    auto size_arrow = [&](const char* text, const char* name, int delta) {
        ui::Button* b = arrow(*sizes, text, 22, name);
        b->set_meta("ui_sound_hooked", true);
        b->pressed.connect(this, [this, delta] { change_size(delta); });
    };
    size_arrow("<", "SizePrev", -1);
    auto size = UiKit::label("", SIZE_TEXT_SIZE, COLOR_CREAM, 8);
    size->set_name("Size");
    size->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    size_ = static_cast<ui::Label*>(sizes->add_child(std::move(size)));
    size_arrow(">", "SizeNext", 1);

    // Offsets count from the anchored bottom corner, with up as negative: a left button of 200 x
    // 60 gets {28, -84, 228, -24}. The size comes from the button itself, so its text must be set
    // beforehand.
    auto corner = [this](std::unique_ptr<ui::Button> b, const char* name, bool left) {
        b->set_name(name);
        b->set_anchors_preset(left ? ui::LayoutPreset::BottomLeft : ui::LayoutPreset::BottomRight);
        const float w = b->combined_minimum_size().x, h = b->combined_minimum_size().y;
        b->offset = left ? std::array<float, 4>{28.0f, -h - 24.0f, 28.0f + w, -24.0f}
                         : std::array<float, 4>{-w - 28.0f, -h - 24.0f, -28.0f, -24.0f};
        return static_cast<ui::Button*>(add_child(std::move(b)));
    };
    back_ = corner(UiKit::pad_button("B", Color::hex(0xe53935), "TERUG", 30), "Back", true);
    start_ = corner(UiKit::pad_button("A", Color::hex(0x2fb84a), "START", 30), "Start", false);
    back_->pressed.connect(this, [this] { back(); });
    start_->pressed.connect(this, [this] { start(); });
    refresh_size();
}

// Searches arrows_ alone, so it finds NamePrev, NameNext, SizePrev and SizeNext; other names, Back
// and Start included, give null.
ui::Button* TableSelect::button(const std::string& name) const {
    for (ui::Button* b : arrows_)
        if (b->name() == name) return b;
    return nullptr;
}

void TableSelect::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // A second entry into the tree stops here, so the handlers are registered once and the opening
    // slide is not replayed.
    if (entered_) return;
    entered_ = true;
    // Drags come before the controls: the cards under the finger would otherwise take them as their own.
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return on_touch(ev); });
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::Late,
                                              [this](const eng::InputEvent& ev) { return on_action(ev); });
    // Noted now, or the first _process would see a changed width and restart the slide.
    laid_out_width_ = tree()->ext<ui::UiRoot>().viewport_size.x;
    // The row comes in from the left edge to the chosen table.
    row_->set_position(Vec2(0.0f, CARD_TOP));
    select(index_);
}

// After construction, index_ changes nowhere else. Outside a tree there are no tweens, so the card
// scales jump to their end values and the row stays put until _enter_tree calls this again.
void TableSelect::select(int index) {
    index_ = wrap(index, int(TABLES.size()));
    name_->set_text(std::string(TABLES[size_t(index_)].name));
    for (size_t i = 0; i < cards_.size(); ++i) {
        TableCard* card = cards_[i];
        const bool on = int(i) == index_;
        card->set_selected(on);
        if (!tree()) {
            card->scale = Vec2(on ? 1.0f : OTHER_SCALE);
            continue;
        }
        eng::Tween& grow = tree()->create_tween(this);
        grow.tween_property([card](Vec2 s) { card->scale = s; }, card->scale, Vec2(on ? 1.0f : OTHER_SCALE),
                            CARD_SCALE_TIME);
    }
    if (!tree()) return;
    slide_row();
    tree()->on_next_frame(this, [this] { place_pointer(); });
}

void TableSelect::step(int delta) {
    if (links_.click) links_.click();
    select(index_ + delta);
}

float TableSelect::row_x() const {
    return row_->position().x;
}

// Gives the row position that puts the chosen card's middle on the middle of the view. At 1280
// wide, index 0 gives 640 - 260 = 380 and index 3 gives 640 - (3 * 576 + 260) = -1348. Without a
// tree, 640 serves as the middle.
float TableSelect::row_target() const {
    const float centre = tree() ? tree()->ext<ui::UiRoot>().viewport_size.x / 2.0f : 640.0f;
    return centre - (float(index_) * (CARD.x + CARD_SEP) + CARD.x / 2.0f);
}

bool TableSelect::sliding() const {
    auto running = slide_.lock();
    return running && running->is_running();
}

// Needs a tree, which both callers check first. The running slide is killed so that two tweens do
// not write the row's position at the same time, and the new one starts from the place reached so
// far, so a change halfway does not jump.
void TableSelect::slide_row() {
    if (auto running = slide_.lock()) running->kill();
    eng::Tween& slide = tree()->create_tween(this);
    slide
        .tween_property([this](float x) { row_->set_position(Vec2(x, CARD_TOP)); }, row_x(), row_target(),
                        SLIDE_TIME)
        .set_trans(eng::Trans::Cubic)
        .set_ease(eng::Ease::Out);
    slide_ = slide.handle();
}

// Uses the row's present position, not its target, so the pointer rides along with the chosen card
// during a slide. The sine moves it 8 units either way about every 1.4 seconds (2 pi * 220 ms),
// which keeps the tip 23 to 39 units above CARD_TOP.
void TableSelect::place_pointer() {
    if (cards_.empty()) return;
    const float tip_x = row_x() + float(index_) * (CARD.x + CARD_SEP) + CARD.x / 2.0f;
    const float bob = POINTER_BOB * float(std::sin(clock_ms_ / 220.0));
    pointer_->set_position(Vec2(tip_x - POINTER_W / 2.0f, CARD_TOP - POINTER_ABOVE + bob));
}

void TableSelect::refresh_size() {
    const std::string text = links_.size_text ? links_.size_text() : std::string();
    size_->set_text(UiKit::t("TAFELGROOTTE") + ": " + text);
}

// Wraps over three sizes: up from 2 gives 0, down from 0 gives 2. The new index is stored before
// the callbacks run, so saving and the label text work with the new value.
void TableSelect::change_size(int delta) {
    links_.table_size_idx = wrap(links_.table_size_idx + delta, 3);
    if (links_.save_settings) links_.save_settings();
    if (links_.click) links_.click();
    refresh_size();
}

// finished_ is set before the callbacks, so a second press cannot leave the screen twice. The
// choice is stored before reset_match and go, which run with the new table already in place.
void TableSelect::start() {
    if (finished_) return;
    finished_ = true;
    links_.selected_table = index_;
    if (links_.reset_match) links_.reset_match();
    if (links_.go) links_.go("arena");
}

// Leaves selected_table untouched, so a table that was merely browsed to is not kept.
void TableSelect::back() {
    if (finished_) return;
    finished_ = true;
    if (links_.go) links_.go(links_.back_screen ? links_.back_screen() : std::string("car_select"));
}

// The chosen card starts the game; another card is first brought to the middle. With index_ 2 and
// card 5 pressed, step(3) selects 5.
void TableSelect::card_pressed(int index) {
    if (finished_) return;
    if (index == index_) {
        if (links_.click) links_.click();
        start();
        return;
    }
    step(index - index_);
}

void TableSelect::_process(double dt) {
    clock_ms_ += dt * 1000.0;
    if (!tree()) return;
    const float width = tree()->ext<ui::UiRoot>().viewport_size.x;
    if (width != laid_out_width_) {
        laid_out_width_ = width;
        slide_row();
    }
    place_pointer();
}

// Adds up sideways movement until it passes 140 units, then takes one step and counts from zero
// again: 60, 60 and 30 make 150, which gives one step and drops the extra 10. A drag to the right
// goes to the previous table, as if the finger pulled the row.
bool TableSelect::on_touch(const eng::InputEvent& ev) {
    if (finished_ || !tree()) return false;
    using Type = eng::InputEvent::Type;
    if (ev.type == Type::TouchDrag) {
        drag_acc_ += ev.relative.x;
        if (std::abs(drag_acc_) > DRAG_STEP) {
            const int delta = drag_acc_ > 0 ? -1 : 1;
            drag_acc_ = 0.0f;
            // The finger has dragged, so its lift must not count as a tap on the card it first
            // touched.
            touch_card_ = -1;
            step(delta);
        }
        return true;
    }
    if (ev.type == Type::Touch && !ev.pressed) {
        // Clears what is left of the distance so it does not count towards the next drag. The lift
        // is reported as unhandled because the card still needs it for on_release.
        drag_acc_ = 0.0f;
        return false;
    }
    return false;
}

bool TableSelect::on_action(const eng::InputEvent& ev) {
    if (finished_ || !tree()) return false;
    const eng::InputMap& map = eng::InputServer::of(*tree()).map();
    // A stick held over the dead zone sends motion after motion; only crossing into it is one step.
    auto pressed = [&](const char* action) {
        const auto match = map.event_match(ev, action);
        if (!match) return false;
        const bool axis = ev.type == eng::InputEvent::Type::JoyAxis;
        auto held = std::find(axis_held_.begin(), axis_held_.end(), action);
        // An axis action steps when it is first pressed and is then remembered in axis_held_.
        // Further motion in the zone gives nothing, and falling back out removes the entry so that
        // the next push steps again.
        if (axis) {
            if (!match->pressed) {
                if (held != axis_held_.end()) axis_held_.erase(held);
                return false;
            }
            if (held != axis_held_.end()) return false;
            axis_held_.emplace_back(action);
            return true;
        }
        return map.event_is_action_pressed(ev, action, true);
    };
    auto any = [&](const auto& actions) {
        bool hit = false;
        // pressed stands first so that it runs for each action, even after a hit. With the
        // operands swapped, the short circuit would skip later actions and leave their axis_held_
        // entries out of date.
        for (const char* a : actions) hit = pressed(a) || hit;
        return hit;
    };
    if (any(LEFT_ACTIONS)) {
        step(-1);
        return true;
    }
    if (any(RIGHT_ACTIONS)) {
        step(1);
        return true;
    }
    if (pressed("ui_up")) {
        change_size(1);
        return true;
    }
    if (pressed("ui_down")) {
        change_size(-1);
        return true;
    }
    if (map.event_is_action_pressed(ev, "ui_accept")) {
        if (links_.click) links_.click();
        start();
        return true;
    }
    if (map.event_is_action_pressed(ev, "ui_cancel")) {
        if (links_.click) links_.click();
        back();
        return true;
    }
    return false;
}

}  // namespace pf
