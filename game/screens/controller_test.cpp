/*
 * Shows what the connected controllers and the keyboard send, and lets the player teach the game a
 * controller's buttons. While the screen is up each listed controller is in raw capture, and
 * on_input takes its events first: they feed the card, the log and, when the wizard is open, the
 * current step. The wizard is driven by step_, which is negative while closed; answers gather in
 * buttons_ and keys_ and reach the game's settings only in finish_wizard. Captures begun in
 * add_card are ended in _exit_tree, whichever way the screen is left.
 */
#include "game/screens/controller_test.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdio>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/pad_catcher.h"
#include "game/core/ui_kit.h"
#include "game/match/hud_format.h"
#include "game/screens/screen_names.h"

namespace pf {

namespace ui = eng::ui;
using eng::Color;
using eng::Vec2;

namespace {
constexpr float MARGIN = 28.0f;
constexpr float CARD_WIDTH = 740.0f;
constexpr float LOG_WIDTH = 420.0f;
constexpr int TEXT_SIZE = 18;
constexpr int BUTTON_SIZE = 24;
constexpr Color CARD_GROUND{0.04f, 0.08f, 0.15f, 0.85f};
constexpr Color DIM{0.02f, 0.04f, 0.09f, 0.78f};
// The system's back key as a key code, stored when the back gesture answers a step.
constexpr int SYSTEM_BACK_KEY = SDLK_AC_BACK;

// The position in this table is the raw button number, so entries may not be reordered: 9 reads as
// L1 and 19 simply as "19".
constexpr const char* RAW_NAMES[] = {"A",       "B",       "X",       "Y",  "SELECT",  "PS/HOME", "START",
                                     "L3",      "R3",      "L1",      "R1", "D-PAD ↑", "D-PAD ↓", "D-PAD ←",
                                     "D-PAD →", "L2-KNOP", "R2-KNOP", "C",  "Z",       "19",      "20"};

// Makes a new style on each call, so a caller may change its copy, as build_wizard does with the
// margins, without altering other panels.
std::shared_ptr<ui::StyleBoxFlat> panel_style(Color bg, Color edge) {
    auto s = std::make_shared<ui::StyleBoxFlat>();
    s->bg_color = bg;
    s->set_corner_radius_all(14.0f);
    s->set_border_width_all(2.0f);
    s->border_color = edge;
    s->content_margin = {16, 10, 16, 10};
    return s;
}

// The parent takes ownership; the returned pointer is borrowed and is valid only as long as the
// label stays in the tree of controls.
ui::Label* add_label(ui::Control& parent, const std::string& text, int size, Color color, const char* name) {
    auto l = UiKit::label(text, size, color);
    l->set_name(name);
    return static_cast<ui::Label*>(parent.add_child(std::move(l)));
}

ui::Button* add_button(ui::Control& parent, const char* text, const char* name) {
    auto b = UiKit::button(text, BUTTON_SIZE, 0.0f);
    b->set_name(name);
    b->alignment = ui::HAlign::Center;
    // Worked by pointer or touch only: the pads and keys being tested must never press them.
    b->focus_mode = ui::FocusMode::None;
    b->focus_on_hover = false;
    return static_cast<ui::Button*>(parent.add_child(std::move(b)));
}

std::string one_decimal(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
    return buf;
}

std::string upper(const std::string& s) {
    std::string out = s;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ControllerTest::ControllerTest(Game& game) : ui::CanvasLayer(NODE_NAME, 1), game_(game) {
    build();
}

ControllerTest::~ControllerTest() = default;

// Gives "9 (L1)" for 9, while a number outside the table, such as -1 or 40, keeps its number and
// gets a question mark.
std::string ControllerTest::raw_text(int raw) {
    const bool known = raw >= 0 && raw < int(std::size(RAW_NAMES));
    return format_text("%d (%s)", {int64_t(raw), std::string(known ? RAW_NAMES[raw] : "?")});
}

// Falls back on the scancode when the event has no keycode. on_input picks the key's name by the
// same test, so the logged name and number belong together.
int ControllerTest::key_code(const eng::InputEvent& ev) {
    return ev.keycode != 0 ? ev.keycode : ev.scancode;
}

// ---------------- building ----------------

void ControllerTest::build() {
    // Later children lie over earlier ones, so the backdrop goes in first and the wizard last.
    add_child(UiKit::backdrop());
    auto* root = add<ui::Control>("Root");
    root->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    root->mouse_filter = ui::MouseFilter::Ignore;

    auto* top = root->add<ui::VBoxContainer>("Top");
    top->anchor = {0.0f, 0.0f, 1.0f, 0.0f};
    top->offset = {MARGIN, 16.0f, -MARGIN, 130.0f};
    top->mouse_filter = ui::MouseFilter::Ignore;
    auto banner = UiKit::banner("CONTROLLER TEST", 44);
    banner->size_flags_horizontal = ui::SIZE_SHRINK_BEGIN;
    top->add_child(std::move(banner));
    add_label(*top, "Druk op knoppen van je controller: hieronder zie je wat het spel ontvangt.",
              TEXT_SIZE + 2, COLOR_CREAM, "Hint");

    auto* column = root->add<ui::VBoxContainer>("Cards");
    column->anchor = {0.0f, 0.0f, 0.0f, 1.0f};
    // The cards reach from x = 28 to 768 and the log begins 448 from the right edge, so the two
    // stay apart on screens at least 1216 wide. Both stop 100 above the bottom, which leaves room
    // for the button row, whose top is 73.6 above it.
    column->offset = {MARGIN, 140.0f, MARGIN + CARD_WIDTH, -100.0f};
    column->separation = 10.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    column_ = column;
    notice_ = add_label(*column, NO_PAD, TEXT_SIZE + 2, COLOR_YELLOW, "Notice");
    notice_->autowrap = true;
    notice_->custom_minimum_size = Vec2(CARD_WIDTH, 0.0f);

    auto* log = root->add<ui::PanelContainer>("Log");
    log->style = panel_style(CARD_GROUND, Color(1, 1, 1, 0.12f));
    log->anchor = {1.0f, 0.0f, 1.0f, 1.0f};
    log->offset = {-MARGIN - LOG_WIDTH, 140.0f, -MARGIN, -100.0f};
    log->mouse_filter = ui::MouseFilter::Ignore;
    auto* log_column = log->add<ui::VBoxContainer>("Column");
    log_column->mouse_filter = ui::MouseFilter::Ignore;
    add_label(*log_column, "ONTVANGEN", TEXT_SIZE + 4, COLOR_YELLOW, "Heading");
    log_text_ = add_label(*log_column, "-", TEXT_SIZE, COLOR_CREAM, "Text");

    auto* bottom = root->add<ui::HBoxContainer>("Bottom");
    bottom->anchor = {0.0f, 1.0f, 1.0f, 1.0f};
    bottom->offset = {MARGIN, -MARGIN - 1.9f * BUTTON_SIZE, -MARGIN, -MARGIN};
    bottom->separation = 14.0f;
    bottom->mouse_filter = ui::MouseFilter::Ignore;
    back_ = add_button(*bottom, "TERUG", "Back");
    auto* space = bottom->add<ui::Control>("Space");
    // This empty control takes up the spare width and so pushes the last two buttons to the right
    // edge.
    space->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    space->mouse_filter = ui::MouseFilter::Ignore;
    reset_ = add_button(*bottom, "STANDAARD HERSTELLEN", "Reset");
    setup_ = add_button(*bottom, "KNOPPEN INSTELLEN", "Setup");
    back_->pressed.connect(this, [this] { leave(); });
    reset_->pressed.connect(this, [this] { reset_defaults(); });
    setup_->pressed.connect(this, [this] { open_wizard(); });

    build_wizard();
}

void ControllerTest::build_wizard() {
    auto* layer = add<ui::Panel>("Wizard");
    auto dim = std::make_shared<ui::StyleBoxFlat>();
    dim->bg_color = DIM;
    layer->style = dim;
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // The dimmed layer covers the whole screen and stops the pointer, so the page's own buttons
    // cannot be pressed while the wizard is open.
    layer->mouse_filter = ui::MouseFilter::Stop;
    layer->visible = false;
    wizard_ = layer;
    auto* centre = layer->add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    panel->style = panel_style(COLOR_NAVY, COLOR_CYAN);
    panel->style->content_margin = {36, 24, 36, 24};
    panel->mouse_filter = ui::MouseFilter::Stop;
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 16.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    wizard_title_ = add_label(*column, "", 40, COLOR_YELLOW, "Title");
    wizard_title_->outline_size = 6;
    wizard_title_->outline_color = COLOR_NAVY_DARK;
    wizard_text_ = add_label(*column, "", TEXT_SIZE + 4, COLOR_CREAM, "Text");
    auto* row = column->add<ui::HBoxContainer>("Buttons");
    row->separation = 14.0f;
    row->alignment = ui::BoxContainer::Alignment::Center;
    row->mouse_filter = ui::MouseFilter::Ignore;
    skip_ = add_button(*row, "OVERSLAAN", "Skip");
    cancel_ = add_button(*row, "ANNULEER", "Cancel");
    skip_->pressed.connect(this, [this] { skip_step(); });
    cancel_->pressed.connect(this, [this] { cancel_wizard(); });
}

// ---------------- entering, leaving, per frame ----------------

void ControllerTest::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // Entering the tree again must not register the input handler or the connection signal a
    // second time.
    if (entered_) return;
    entered_ = true;
    eng::InputServer& input = eng::InputServer::of(*tree());
    input.add_handler(this, eng::InputStage::ScreenEarly,
                      [this](const eng::InputEvent& ev) { return on_input(ev); });
    input.joy_connection_changed.connect(this, [this](int device, bool connected) {
        if (connected)
            add_card(device);
        else
            remove_card(device);
    });
    // The signal reports only changes from here on, so controllers already plugged in are added by
    // hand. One reported both ways does no harm, because add_card ignores a device that has a
    // card.
    for (const ControllerInfo& c : game_.platform().controllers()) add_card(c.device);
}

void ControllerTest::_exit_tree() {
    // captured_ still holds devices whose card has gone, so the connection is checked for each
    // before its capture is ended. left_ makes this happen once.
    if (!left_) {
        left_ = true;
        // Each controller gets its own table or its base mapping back on the way out.
        for (int device : captured_)
            if (game_.platform().controller_connected(device)) game_.end_raw_capture(device);
    }
    ui::CanvasLayer::_exit_tree();
}

void ControllerTest::_process(double) {
    // The axis values arrive as events at any moment; the text is written from the latest ones
    // once per frame, so a burst of stick movement costs one update per card.
    for (auto& [device, card] : cards_) {
        const auto& values = axes_[device];
        auto a = [&](int axis) { return one_decimal(values[size_t(axis)]); };
        card.axes->set_text(format_text(
            UiKit::t("STICK L %s/%s  R %s/%s  L2 %s  R2 %s"),
            {a(eng::JOY_AXIS_LEFT_X), a(eng::JOY_AXIS_LEFT_Y), a(eng::JOY_AXIS_RIGHT_X),
             a(eng::JOY_AXIS_RIGHT_Y), a(eng::JOY_AXIS_TRIGGER_LEFT), a(eng::JOY_AXIS_TRIGGER_RIGHT)}));
    }
}

// ---------------- cards ----------------

void ControllerTest::add_card(int device) {
    if (cards_.count(device)) return;
    // Noted in captured_ before the capture begins, because that set is what _exit_tree goes by to
    // end it.
    captured_.insert(device);
    game_.begin_raw_capture(device);
    const ControllerInfo info = game_.platform().controller_info(device);
    auto* panel = column_->add<ui::PanelContainer>("Card_" + std::to_string(device));
    panel->style = panel_style(CARD_GROUND, COLOR_CYAN);
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 2.0f;
    column->mouse_filter = ui::MouseFilter::Ignore;
    Card card;
    card.panel = panel;
    // Players count from 1: device 0 is titled CONTROLLER 1 and logged as C1, while the info line
    // below shows the device number itself.
    card.title = add_label(*column, format_text("CONTROLLER %d: %s", {int64_t(device + 1), info.name}),
                           TEXT_SIZE + 4, COLOR_YELLOW, "Title");
    card.title->clip_text = true;
    // The panel's side margins of 16 leave 708 of the 740, so a text width of 700 fits without
    // widening the card.
    card.title->custom_minimum_size = Vec2(CARD_WIDTH - 40.0f, 0.0f);
    card.info = add_label(*column, "", TEXT_SIZE - 2, COLOR_CREAM, "Info");
    card.info->autowrap = true;
    card.info->custom_minimum_size = Vec2(CARD_WIDTH - 40.0f, 0.0f);
    card.last = add_label(*column, UiKit::t("LAATSTE KNOP") + ": -", TEXT_SIZE, COLOR_CYAN, "Last");
    card.axes = add_label(*column, "", TEXT_SIZE - 2, COLOR_CREAM, "Axes");
    cards_[device] = card;
    // The card must be in cards_ by now: write_info looks it up there and does nothing if it is
    // missing.
    write_info(device);
    show_idle_notice();
}

void ControllerTest::remove_card(int device) {
    auto it = cards_.find(device);
    if (it == cards_.end()) return;
    // The labels the entry points to go with the panel, so the entry is erased at once and
    // _process cannot write to them. The device stays in captured_, and an open wizard runs on
    // until finish_wizard finds the controller gone.
    it->second.panel->queue_free();
    cards_.erase(it);
    axes_.erase(device);
    show_idle_notice();
}

void ControllerTest::write_info(int device) {
    auto it = cards_.find(device);
    if (it == cards_.end()) return;
    const ControllerInfo info = game_.platform().controller_info(device);
    // Layouts are kept by guid, not by device number, so a controller finds its own again in
    // another slot. One without a guid counts as standard.
    const bool own = !info.guid.empty() && game_.pads().pad_maps.has(info.guid);
    it->second.info->set_text(
        format_text(UiKit::t("device %d   guid %s   indeling: %s"),
                    {int64_t(device), info.guid, UiKit::t(own ? "AANGEPAST" : "STANDAARD")}));
}

// ---------------- log and notice ----------------

void ControllerTest::add_log(const std::string& line) {
    // Newest line first; once there are more than LOG_LINES the oldest falls off the end, and the
    // whole text is joined afresh.
    log_.insert(log_.begin(), line);
    if (log_.size() > LOG_LINES) log_.resize(LOG_LINES);
    std::string text;
    for (const std::string& l : log_) text += (text.empty() ? "" : "\n") + l;
    log_text_->set_text(text);
}

void ControllerTest::show_notice(const std::string& text) {
    // The number tells a waiting timer whether its notice is still the latest one.
    ++notice_generation_;
    notice_->set_text(text);
    notice_->visible = true;
}

void ControllerTest::show_idle_notice() {
    // The saved notice keeps the line for its own time.
    if (saved_showing_) return;
    notice_->set_text(NO_PAD);
    notice_->visible = cards_.empty();
}

// ---------------- wizard ----------------

void ControllerTest::open_wizard() {
    // Needs at least one card, even for a player who means to set only keys. Old answers are
    // cleared here because cancelling leaves them in place.
    if (cards_.empty()) {
        show_notice(CONNECT_FIRST);
        return;
    }
    buttons_.clear();
    keys_.clear();
    chosen_ = -1;
    step_ = 0;
    wizard_->visible = true;
    show_step();
}

void ControllerTest::show_step() {
    // step_ must lie between 0 and STEP_COUNT - 1 here; it is shown one higher, so step 0 reads
    // "Stap 1".
    const Step& s = STEPS[step_];
    wizard_title_->set_text(UiKit::t("DRUK OP") + " " + UiKit::t(s.shown));
    const std::string where =
        UiKit::t(chosen_ < 0 ? "op de controller die je wilt instellen" : "op dezelfde controller");
    wizard_text_->set_text(
        format_text(UiKit::t("Stap %d van %d - druk %s.\n(vierkant en driehoek mag je overslaan)"),
                    {int64_t(step_ + 1), int64_t(STEP_COUNT), where}));
}

void ControllerTest::capture_button(int device, int raw) {
    if (step_ < 0) return;
    // The first button pressed decides which controller is being set up; from then on presses from
    // others are ignored.
    if (chosen_ >= 0 && device != chosen_) return;
    chosen_ = device;
    // A button already given to an earlier step is refused without a message and the same step
    // keeps waiting. This also keeps a second press of the last button from answering the next
    // step.
    for (const auto& [name, taken] : buttons_)
        if (taken == raw) return;
    buttons_.emplace_back(STEPS[step_].name, raw);
    game_.play_ui_click();
    next_step();
}

void ControllerTest::capture_key(int code) {
    // Only the steps named "a" and "b" accept a key. A key moves the wizard on just as a button
    // does, so such a step is answered by one or the other, and a step answered by key adds
    // nothing to buttons_.
    if (step_ < 0 || code <= 0) return;
    const std::string name = STEPS[step_].name;
    if (name != "a" && name != "b") return;
    // One key is one job: a key already given to the confirm step cannot be the back key too.
    for (const auto& [other, taken] : keys_)
        if (taken == code) return;
    keys_.emplace_back(name, code);
    game_.play_ui_click();
    next_step();
}

void ControllerTest::skip_step() {
    if (step_ < 0) return;
    game_.play_ui_click();
    next_step();
}

void ControllerTest::next_step() {
    // Buttons, keys and skipping all advance through here, so the end of the steps is tested in
    // one place.
    ++step_;
    if (step_ >= STEP_COUNT)
        finish_wizard();
    else
        show_step();
}

void ControllerTest::cancel_wizard() {
    game_.play_ui_click();
    // A negative step makes both capture methods return at once; the answers so far are never
    // stored.
    step_ = -1;
    wizard_->visible = false;
}

void ControllerTest::finish_wizard() {
    // Closed before anything is stored, so every path out of this method, the early return
    // included, leaves the wizard shut. chosen_ is still negative when no controller button was
    // accepted, and then only keys can be saved.
    step_ = -1;
    wizard_->visible = false;
    const bool pad_chosen = chosen_ >= 0;
    const ControllerInfo info = pad_chosen ? game_.platform().controller_info(chosen_) : ControllerInfo{};
    // A controller that left before the last step takes its answers with it: nothing is stored, least
    // of all under an empty identity.
    if (pad_chosen && (!game_.platform().controller_connected(chosen_) || info.guid.empty())) {
        add_log(UiKit::t("Controller weg: niets opgeslagen"));
        show_idle_notice();
        return;
    }
    if (!keys_.empty()) {
        // Say "a" holds 13 and "b" 27, and the answers swap them. For a = 27, "b" loses 27, 13 is
        // detached from "a" and 27 is set; for b = 13 nothing clashes any more and 13 is set. The
        // old key has to be detached before set overwrites its code.
        for (const auto& [name, code] : keys_) {
            // The other name keeps its key unless it is this very key: confirm and back never share one.
            const std::string other = name == "a" ? "b" : "a";
            if (game_.pads().pad_keys.has(other) && game_.pads().pad_keys.get_int(other) == code) {
                game_.pads().pad_keys.erase(other);
                game_.detach_pad_key(other, code);
            }
            if (game_.pads().pad_keys.has(name)) game_.detach_pad_key(name, int(game_.pads().pad_keys.get_int(name)));
            game_.pads().pad_keys.set(name, code);
        }
        game_.apply_pad_maps();
        game_.save_settings();
    }
    if (pad_chosen && !buttons_.empty()) {
        eng::Dictionary raw;
        std::string saved;
        for (const auto& [name, code] : buttons_) {
            raw.set(name, code);
            saved += (saved.empty() ? "" : ", ") + format_text("%s=%d", {upper(name), int64_t(code)});
        }
        game_.set_pad_map(info.guid, info.name, raw);
        // Comes after set_pad_map, since the card's line is worked out from the stored layouts.
        // The log then reads like "A=0, B=1".
        write_info(chosen_);
        add_log(UiKit::t("OPGESLAGEN") + ": " + saved);
    }
    show_notice(SAVED);
    saved_showing_ = true;
    const int generation = notice_generation_;
    if (tree())
        tree()->create_timer(this, SAVED_NOTICE_TIME, eng::SceneTree::TimerKind::Pausable,
                             [this, generation] {
                                 // If a second save follows within the time of the first, the
                                 // number has moved on and the first timer leaves the newer notice
                                 // alone.
                                 if (generation != notice_generation_) return;
                                 saved_showing_ = false;
                                 show_idle_notice();
                             });
}

// ---------------- reset and leaving ----------------

void ControllerTest::reset_defaults() {
    // Only controllers with a card lose their layout; one that is not connected keeps what was
    // stored for it. The keys below belong to no controller and all go.
    for (const auto& [device, card] : cards_) {
        const ControllerInfo info = game_.platform().controller_info(device);
        if (!info.guid.empty()) game_.pads().pad_maps.erase(info.guid);
        write_info(device);
    }
    // The removed keys stop now, not only at the next start.
    for (const auto& [name, code] : game_.pads().pad_keys) game_.detach_pad_key(name, int(code.as_int()));
    // Cleared only after the loop above, which reads from it the names and codes to detach.
    game_.pads().pad_keys.clear();
    game_.save_settings();
    add_log(UiKit::t("Standaard indeling hersteld"));
    game_.play_ui_click();
}

void ControllerTest::leave() {
    // Captures are not ended here but in _exit_tree, which also covers other ways off the screen.
    game_.play_ui_click();
    game_.goto_screen(screen::MAIN_MENU);
}

// ---------------- input ----------------

bool ControllerTest::on_input(const eng::InputEvent& ev) {
    using T = eng::InputEvent::Type;
    if (ev.type == T::JoyButton) {
        // Releases are taken as well as presses, so nothing further on receives a release without
        // its press.
        if (!ev.pressed) return true;
        const std::string raw = raw_text(ev.button);
        auto it = cards_.find(ev.device);
        if (it != cards_.end()) it->second.last->set_text(UiKit::t("LAATSTE KNOP") + ": " + raw);
        add_log(format_text(UiKit::t("C%d  knop %s"), {int64_t(ev.device + 1), raw}));
        if (step_ >= 0) capture_button(ev.device, ev.button);
        return true;
    }
    if (ev.type == T::JoyAxis) {
        // Taken here, so the held state never hears of it: the card keeps the values itself.
        if (ev.axis >= 0 && ev.axis < eng::JOY_AXIS_COUNT) axes_[ev.device][size_t(ev.axis)] = ev.axis_value;
        return true;
    }
    // Key releases and repeats pass on untouched, so a held key is logged once and cannot answer
    // two steps.
    if (ev.type != T::Key || !ev.pressed || ev.echo) return false;
    // A back request carrying the mark is not caught here and goes on as an ordinary key press.
    if (ev.scancode == BACK_REQUEST_SCANCODE && !ev.has_mark(MARK_BACK_INJECTED)) {
        // The system's back gesture: logged, offered to the wizard, and never a way off this screen.
        add_log(UiKit::t("TERUG-gebaar (Android)"));
        if (step_ >= 0) capture_key(SYSTEM_BACK_KEY);
        return true;
    }
    const int code = key_code(ev);
    const std::string name = ev.keycode != 0 ? eng::InputServer::keycode_name(ev.keycode)
                                             : eng::InputServer::scancode_name(ev.scancode);
    add_log(format_text(UiKit::t("toets %s (%d)"), {name, int64_t(code)}));
    // With the wizard closed a key is logged and still passed on; with it open every fresh press
    // stops here, even at a step that takes no key.
    if (step_ < 0) return false;
    capture_key(code);
    return true;
}

}  // namespace pf
