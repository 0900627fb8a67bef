// The lobby's frame and its four slot panels: what each panel holds and how it shows its slot.
#include <algorithm>

#include "engine/render/camera_3d.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/screens/lobby.h"
#include "game/screens/lobby_widgets.h"
#include "game/world/car_models.h"
#include "game/world/stage_3d.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float SIDE = 24.0f;
constexpr float PANELS_TOP = 150.0f;
// The bottom bar reaches 84 up from the screen's edge, so 96 leaves a gap of 12 between it and the
// panels.
constexpr float PANELS_BOTTOM = 96.0f;
constexpr float PANEL_GAP = 14.0f;
constexpr float PREVIEW_H = 130.0f;
constexpr Color READY_GREEN = Color::hex(0x2fbf4a);
constexpr const char* PAD_HINT = "LINKS/RECHTS: AUTO\nOMHOOG/OMLAAG: KLEUR\nY / DRIEHOEK: NAAM";

// The label ignores the mouse, so it can lie over a button without catching the taps meant for it.
// The parent owns the label; the returned pointer is only for later changes.
ui::Label* centred_label(ui::Control& parent, const std::string& text, int size, Color color,
                         int outline = 0) {
    auto l = UiKit::label(text, size, color, outline);
    l->horizontal_alignment = ui::HAlign::Center;
    l->vertical_alignment = ui::VAlign::Center;
    l->mouse_filter = ui::MouseFilter::Ignore;
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

// The colour of a paint row's swatch: a filled square.
class Swatch : public ui::Control {
  public:
    Swatch() : ui::Control("Swatch") {
        mouse_filter = ui::MouseFilter::Ignore;
        custom_minimum_size = Vec2(26.0f, 26.0f);
        size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    }
    // The colour is only stored here; the redraw request is what makes the new one appear.
    void set_color(Color c) {
        color_ = c;
        queue_redraw();
    }

  protected:
    void _draw() override {
        draw_rect(ui::Rect2(Vec2(0.0f), size()), COLOR_CREAM);
        // Inset by 3 on each side, so the cream underneath stays as a rim: at the minimum size of
        // 26 the colour fills 20 by 20.
        draw_rect(ui::Rect2(Vec2(3.0f), size() - Vec2(6.0f)), color_);
    }

  private:
    Color color_ = COLOR_CREAM;
};

}  // namespace

// Creates every control once and stores pointers to them in the slots and members. Nothing here
// shows a slot's state; that is the work of show_panel, which can then run as often as needed
// without building anything.
void Lobby::build() {
    add_child(UiKit::backdrop());
    build_frame();
    auto* row = add<ui::HBoxContainer>("Slots");
    row->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The anchors lie on the screen's edges, so the right and bottom offsets are negative to pull
    // the row inwards.
    row->offset = {SIDE, PANELS_TOP, -SIDE, -PANELS_BOTTOM};
    row->separation = PANEL_GAP;
    row->mouse_filter = ui::MouseFilter::Ignore;
    for (int i = 0; i < SLOTS; ++i) build_panel(i, *row);
    // Only the "multi" mode offers a choice of game mode; a tournament gets no picker.
    if (game_.setup().mode == "multi") build_mode_picker();
}

void Lobby::build_frame() {
    // Every mode other than "tournament" gets the multiplayer title and subtitle.
    const bool tour = game_.setup().mode == "tournament";
    auto* top = add<ui::VBoxContainer>("Title");
    top->set_position(Vec2(SIDE, 12.0f));
    top->separation = 2.0f;
    top->mouse_filter = ui::MouseFilter::Ignore;
    top->add_child(UiKit::banner(tour ? "TOERNOOI" : "MULTIPLAYER", 56));
    auto sub = UiKit::label(tour ? "1-4 spelers - 4 tafels - meeste punten wint"
                                 : "1-4 spelers - lege plekken worden computerauto's",
                            22, COLOR_CREAM, 6);
    sub->set_name("Subtitle");
    top->add_child(std::move(sub));

    auto* bottom = add<ui::HBoxContainer>("Bottom");
    bottom->set_anchors_and_offsets_preset(ui::LayoutPreset::BottomWide);
    bottom->offset = {SIDE, -84.0f, -SIDE, -14.0f};
    bottom->separation = 18.0f;
    bottom->mouse_filter = ui::MouseFilter::Ignore;
    auto back = UiKit::pad_button("B", Color::hex(0xe53935), "TERUG", 28);
    back->set_name("Back");
    back->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    back->set_meta("ui_sound_hooked", true);
    back_ = static_cast<ui::Button*>(bottom->add_child(std::move(back)));
    // The same _back that the system's back request reaches in on_input, so both ways out behave
    // alike.
    back_->pressed.connect(this, [this] { _back(); });
    auto hint = UiKit::label("", 18, COLOR_CREAM, 5);
    hint->set_name("Hint");
    hint->horizontal_alignment = ui::HAlign::Center;
    hint->vertical_alignment = ui::VAlign::Center;
    hint->autowrap = true;
    // The hint takes all the width between the two buttons, which keeps TERUG at the left end and
    // START at the right.
    hint->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    hint->mouse_filter = ui::MouseFilter::Ignore;
    hint_ = static_cast<ui::Label*>(bottom->add_child(std::move(hint)));
    auto start = UiKit::pad_button("A", Color::hex(0x2fb84a), "START", 28);
    start->set_name("Start");
    start->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    start->set_meta("ui_sound_hooked", true);
    start_ = static_cast<ui::Button*>(bottom->add_child(std::move(start)));
    // Disabled it keeps its own look, only faded: the theme's box would slide the text under the badge.
    start_->style_disabled = start_->style_normal;
    // The text colour needs the same treatment as the box, or the disabled button would still
    // change its lettering.
    start_->font_disabled_color = start_->font_color;
    start_->pressed.connect(this, [this] { _try_start(); });
}

// Builds one slot's panel with all its faces at once: content, which holds the free and the joined
// view, and the name keyboard. show_panel later picks which of them is visible.
void Lobby::build_panel(int i, ui::Control& row) {
    LobbySlot& s = slots_[size_t(i)];
    // The colour belongs to the slot's number, not to the car or paint chosen in it, so it is set
    // once and show_panel leaves it alone.
    const Color colour = game_.setup().player_color(i);
    auto* panel = row.add<ui::PanelContainer>("Slot" + std::to_string(i + 1));
    auto box = UiKit::box(COLOR_NAVY, COLOR_NAVY_DARK, UiKit::NONE, 16.0f, 0.0f);
    box->border_width = {3.0f, 8.0f, 3.0f, 3.0f};
    box->border_color = colour;
    box->content_margin = {10.0f, 12.0f, 10.0f, 10.0f};
    panel->style = box;
    panel->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    panel->mouse_filter = ui::MouseFilter::Ignore;
    s.panel = panel;

    auto* content = panel->add<ui::VBoxContainer>("Content");
    content->separation = 4.0f;
    content->mouse_filter = ui::MouseFilter::Ignore;
    s.content = content;
    auto* head = content->add<ui::HBoxContainer>("Head");
    head->separation = 8.0f;
    head->mouse_filter = ui::MouseFilter::Ignore;
    auto tag = UiKit::label(game_.setup().player_tag(i), 34, colour, 6);
    tag->set_name("Tag");
    s.tag = static_cast<ui::Label*>(head->add_child(std::move(tag)));
    auto dev = UiKit::label("VRIJ", 16, COLOR_CREAM, 4);
    dev->set_name("Device");
    // Expanding and aligning right pushes the device's name to the far side of the panel, away
    // from the player tag.
    dev->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    dev->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    dev->horizontal_alignment = ui::HAlign::Right;
    s.device_label = static_cast<ui::Label*>(head->add_child(std::move(dev)));

    // Free: an invitation, and the join button for the touch screen.
    auto* free = content->add<ui::VBoxContainer>("Free");
    free->separation = 14.0f;
    free->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    free->alignment = ui::BoxContainer::Alignment::Center;
    free->mouse_filter = ui::MouseFilter::Ignore;
    s.free_view = free;
    centred_label(*free, "DRUK OP\nEEN KNOP", 34, COLOR_YELLOW, 6);
    centred_label(*free, "Werken de knoppen niet?\nInstellingen > Controller test", 15, COLOR_CREAM, 3);
    // A button draws one line; the two-line invitation is a label over it.
    s.join_button = flat_button(*free, "", 22, COLOR_CYAN, COLOR_NAVY);
    s.join_button->set_name("Join");
    s.join_button->custom_minimum_size = Vec2(0.0f, 70.0f);
    ui::Label* join_text = centred_label(*s.join_button, "TIK OM MEE\nTE DOEN", 22, COLOR_NAVY);
    join_text->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The handler passes no slot number: join gets only the device, so the tapped panel does not
    // by itself say which slot the player receives.
    s.join_button->pressed.connect(this, [this] { join(DEVICE_TOUCH); });

    auto* body = content->add<ui::VBoxContainer>("Joined");
    body->separation = 4.0f;
    body->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    body->mouse_filter = ui::MouseFilter::Ignore;
    s.joined_view = body;
    build_joined(s, i, *body);
    // Added to the panel and not to content, because content is hidden while the keyboard is open
    // and would hide it too.
    build_keyboard(i, *panel);
}

// Fills the joined view. Its buttons call the same methods as _device_button does for controllers
// and keys, so touch and mouse follow the same rules. Texts and colours given here are starting
// values that show_panel overwrites.
void Lobby::build_joined(LobbySlot& s, int i, ui::Control& body) {
    s.team_button = flat_button(body, "ROOD", 18, TEAM_COLORS[0], COLOR_CREAM);
    s.team_button->set_name("Team");
    s.team_button->pressed.connect(this, [this, i] { team_toggle(i); });
    s.name_button = flat_button(body, "NAAM INVULLEN", 18, COLOR_NAVY_DARK, COLOR_CREAM);
    s.name_button->set_name("Name");
    s.name_button->pressed.connect(this, [this, i] { _open_kb(i); });

    auto* preview = body.add<ui::Control>("Preview");
    preview->custom_minimum_size = Vec2(0.0f, PREVIEW_H);
    preview->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    preview->mouse_filter = ui::MouseFilter::Ignore;
    s.preview = preview;
    // Each slot has its own view with its own stage, turntable and camera, so one preview can be
    // stopped without touching the others.
    eng::SubViewport* view = UiKit::viewport_3d(*preview);
    s.view = view;
    auto* world = static_cast<eng::Node3D*>(view->add_child(Stage3D::build(true, renderer_)));
    auto table = UiKit::turntable();
    s.turntable = static_cast<eng::Node3D*>(world->add_child(std::move(table)));
    auto* cam = world->add<eng::Camera3D>("Camera");
    cam->set_perspective(38.0f, 0.1f, 100.0f);
    // The eye is 1.75 higher than the point it looks at and 5 away from it, so the camera looks
    // down on the car by about 19 degrees.
    cam->set_transform(UiKit::look(Vec3(0.0f, 2.2f, 5.0f), Vec3(0.0f, 0.45f, 0.0f)));
    cam->make_current();

    auto* cars = body.add<ui::HBoxContainer>("CarRow");
    cars->separation = 4.0f;
    cars->mouse_filter = ui::MouseFilter::Ignore;
    s.car_prev = flat_button(*cars, "<", 22, COLOR_NAVY_DARK, COLOR_CREAM, 40.0f);
    s.car_prev->pressed.connect(this, [this, i] { step(i, -1); });
    auto* names = cars->add<ui::VBoxContainer>("CarNames");
    names->separation = 0.0f;
    names->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    names->mouse_filter = ui::MouseFilter::Ignore;
    s.car_name = centred_label(*names, "", 22, COLOR_YELLOW, 5);
    // A long name is cut at the room between the two arrows.
    s.car_name->clip_text = true;
    s.car_type = centred_label(*names, "", 13, COLOR_CREAM, 3);
    s.car_type->clip_text = true;
    s.car_next = flat_button(*cars, ">", 22, COLOR_NAVY_DARK, COLOR_CREAM, 40.0f);
    s.car_next->pressed.connect(this, [this, i] { step(i, 1); });

    auto* paints = body.add<ui::HBoxContainer>("PaintRow");
    paints->separation = 6.0f;
    paints->mouse_filter = ui::MouseFilter::Ignore;
    s.paint_prev = flat_button(*paints, "<", 18, COLOR_NAVY_DARK, COLOR_CREAM, 40.0f);
    s.paint_prev->pressed.connect(this, [this, i] { paint_step(i, -1); });
    // Kept as a plain Control because Swatch is known only inside this file; show_panel casts it
    // back to set the colour.
    s.swatch = static_cast<ui::Control*>(paints->add_child(std::make_unique<Swatch>()));
    s.paint_name = UiKit::label("", 17, COLOR_CREAM, 4).release();
    {
        // The label is owned again at once, and the slot keeps only a plain pointer. After the
        // move into the row the row owns it and this holder is empty, so the end of the block
        // deletes nothing.
        std::unique_ptr<ui::Label> owned(s.paint_name);
        owned->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
        owned->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        owned->clip_text = true;
        paints->add_child(std::move(owned));
    }
    s.paint_next = flat_button(*paints, ">", 18, COLOR_NAVY_DARK, COLOR_CREAM, 40.0f);
    s.paint_next->pressed.connect(this, [this, i] { paint_step(i, 1); });

    s.ready_button = flat_button(body, "KLAAR", 24, COLOR_YELLOW, COLOR_NAVY);
    s.ready_button->set_name("Ready");
    // The ready state is read when the button is pressed, not when it is built, so one button both
    // sets and clears it.
    s.ready_button->pressed.connect(this, [this, i] { set_ready(i, !slots_[size_t(i)].ready); });
    s.leave_button = flat_button(body, "AFMELDEN", 15, COLOR_NAVY_DARK, COLOR_CREAM);
    s.leave_button->set_name("Leave");
    s.leave_button->pressed.connect(this, [this, i] { leave(i); });
    s.pad_hint = centred_label(body, PAD_HINT, 12, COLOR_CREAM, 3);
    s.pad_hint->set_name("PadHint");
    s.pad_hint->modulate.a = 0.8f;
}

// Brings one panel in line with its slot. Pass the same join_shown, false at first, through the
// panels in slot order: the first free one takes the join button and sets the flag. With slot 0
// taken and the others free, only slot 1 shows the button.
void Lobby::show_panel(int i, bool& join_shown) {
    LobbySlot& s = slots_[size_t(i)];
    // Before build there is no panel, and the pointers used below would be null.
    if (!s.panel) return;
    // Content and keyboard are never visible together; kb_open alone decides between them.
    s.content->set_visible(!s.kb_open);
    if (s.keyboard) s.keyboard->set_visible(s.kb_open);
    // Four views drawn every frame would cost the most of the screen; a hidden one is not drawn at all.
    if (s.view)
        s.view->set_update_mode(s.joined() && !s.kb_open ? eng::ViewportUpdate::Always
                                                         : eng::ViewportUpdate::Disabled);
    if (!s.joined()) {
        s.free_view->show();
        s.joined_view->hide();
        s.device_label->set_text("VRIJ");
        // There is one touch screen player, so once touch has a slot no panel offers the join
        // button.
        const bool touch_in = _slot_of_device(DEVICE_TOUCH) >= 0;
        s.join_button->set_visible(!join_shown && !touch_in);
        join_shown = true;
        return;
    }
    s.free_view->hide();
    s.joined_view->show();
    // Only reached for a joined slot, which is what makes reading the device here valid.
    const int device = *s.device;
    s.device_label->set_text(_device_name(device));
    // Once ready, the team, name, car and paint buttons are disabled, matching the lock in
    // _device_button. The ready button stays usable, as it is the way to unlock.
    const bool open = !s.ready;
    s.team_button->set_visible(_team_choice());
    // The team number picks both the name here and the colour below, so it has to be a valid index
    // into both tables.
    s.team_button->set_text(std::string(TEAM_NAMES[size_t(s.team)]));
    set_flat_colors(*s.team_button, TEAM_COLORS[size_t(s.team)], COLOR_CREAM);
    s.team_button->set_disabled(!open);
    const std::string name = _slot_name(i);
    // An empty name turns the button into an invitation; otherwise it shows the name after its
    // caption.
    s.name_button->set_text(name.empty() ? UiKit::t("NAAM INVULLEN") : UiKit::t("NAAM") + ": " + name);
    s.name_button->set_disabled(!open);
    const CarInfo& car = CARS[size_t(game_.car_index(s.car))];
    s.car_name->set_text(std::string(car.name));
    s.car_type->set_text(UiKit::t(std::string(car.type)));
    for (ui::Button* b : {s.car_prev, s.car_next, s.paint_prev, s.paint_next}) b->set_disabled(!open);
    // A negative paint means the car's own colour, so the swatch takes it from the catalogue
    // entry.
    if (s.paint < 0) {
        s.paint_name->set_text("STANDAARD");
        static_cast<Swatch*>(s.swatch)->set_color(car.color);
    } else {
        // Only the upper end needs a limit, as negative paints went the other way: a number past
        // the table shows the last paint instead of reading beyond it.
        const auto& p = CarModels::PAINTS[size_t(std::min(s.paint, int(CarModels::PAINTS.size()) - 1))];
        s.paint_name->set_text(std::string(p.name));
        static_cast<Swatch*>(s.swatch)->set_color(p.color);
    }
    s.ready_button->set_text(s.ready ? "KLAAR!" : "KLAAR");
    set_flat_colors(*s.ready_button, s.ready ? READY_GREEN : COLOR_YELLOW,
                    s.ready ? COLOR_CREAM : COLOR_NAVY);
    // On a mobile device only the touch player's panel shows this button; elsewhere every joined
    // panel does. Controllers and the keyboard can leave with B in any case.
    s.leave_button->set_visible(device == DEVICE_TOUCH || !mobile_);
    s.pad_hint->set_visible(device != DEVICE_TOUCH);
    show_preview(s);
}

// Rebuilds the model only when the car or paint differs from what is shown. show_panel calls this
// on every pass, so without the test each change of a name or team would build the car anew.
void Lobby::show_preview(LobbySlot& s) {
    if (!s.turntable || (s.car == s.shown_car && s.paint == s.shown_paint)) return;
    s.shown_car = s.car;
    s.shown_paint = s.paint;
    if (s.model) {
        s.model->queue_free();
        // Cleared along with the old model, so the slot never keeps a pointer to a node that is on
        // its way out.
        s.model = nullptr;
    }
    eng::Dictionary custom = game_.record().car_custom(s.car);
    if (s.paint >= 0 && s.paint < int(CarModels::PAINTS.size())) {
        custom.set("paint", CarModels::PAINTS[size_t(s.paint)].color);
        // A paint chosen in the lobby replaces the recorded one, and the recorded finish goes with
        // it, so it does not alter the chosen colour.
        custom.erase("finish");
    }
    std::unique_ptr<eng::Node3D> model;
    if (UiKit::builders().car) model = UiKit::builders().car(s.car, &custom);
    // Used when no builder is set or when it returned nothing. It has to deliver a model, because
    // the next line uses the result unchecked.
    if (!model) model = UiKit::car_model_custom(s.car, game_.record());
    model->set_position(Vec3(0.0f, 0.2f, 0.0f));
    // Hung on the turntable so that it turns along with it. The turntable owns the model; the
    // slot's pointer serves to remove it at the next change.
    s.model = static_cast<eng::Node3D*>(s.turntable->add_child(std::move(model)));
}

}  // namespace pf
