/*
 * Runs a touch controller screen that swaps between two views under one layer: a find view that
 * lists screens and takes an address, and a pad view that draws the pad and reads fingers.
 * Choosing a screen goes through connect_to, which stores the name and address, starts the link
 * and then shows the pad. Touches travel from the surface to pad_, whose messages leave through
 * link_, and replies come back to on_message. Views that are taken down wait in retired_ until the
 * next _process, because the swap is often started by a button inside the view being removed.
 */
#include "game/remote/remote_pad.h"

#include <random>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/net/net_context.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/player_name.h"
#include "game/core/ui_kit.h"
#include "game/remote/controller_id.h"
#include "game/remote/remote_constants.h"
#include "game/remote/typed_address.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

constexpr const char* TITLE = "DIT IS EEN CONTROLLER";
constexpr const char* FIND_STATUS =
    "Zoek het grote scherm op hetzelfde wifi. Op het scherm: SPELEN → TELEFOON ALS CONTROLLER → DIT IS HET "
    "GROTE SCHERM.";
constexpr const char* NO_NAME = "SPELER";
constexpr int BUTTON_SIZE = 30;
constexpr float COLUMN_WIDTH = 380.0f;

// Hands the child to the parent and returns a plain pointer of the child's own type. The pointer
// is read before the move, since the unique_ptr is empty afterwards; it is valid for as long as
// the child node lives.
template <class T>
T* put(eng::Node& parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent.add_child(std::move(child));
    return raw;
}

std::shared_ptr<ui::StyleBoxFlat> field_box(eng::Color border) {
    auto box = UiKit::box(COLOR_NAVY_DARK, border, UiKit::NONE, 10.0f, 0.0f);
    box->set_border_width_all(3.0f);
    return box;
}

// Both style boxes have the same size and border width, so gaining focus changes the border from
// cyan to yellow without shifting the layout.
ui::LineEdit* add_field(ui::Control& parent, const char* name, const std::string& placeholder) {
    auto field = std::make_unique<ui::LineEdit>(name);
    field->placeholder_text = placeholder;
    field->font = UiKit::font();
    field->font_size = 30;
    field->font_color = COLOR_CREAM;
    field->caret_color = COLOR_YELLOW;
    field->style_normal = field_box(COLOR_CYAN);
    field->style_focus = field_box(COLOR_YELLOW);
    field->custom_minimum_size = Vec2(COLUMN_WIDTH, 60.0f);
    field->focus_mode = ui::FocusMode::All;
    return put(parent, std::move(field));
}

// The pad's drawing surface: the whole screen, every touch.
class PadSurface : public ui::Control {
  public:
    // Gets the touch with its position local to the surface. While it is unset, gui_input reports
    // every event as unhandled.
    std::function<bool(const eng::InputEvent&, Vec2)> on_touch;
    explicit PadSurface() : ui::Control("Pad") {}
    bool gui_input(const ui::GuiEvent& ev) override {
        return on_touch ? on_touch(ev.input, ev.local) : false;
    }
};

}  // namespace

// The finder, link and pad get lambdas over this object, and the link's handlers use pad_, which
// is built after link_. None of them may run before construction has finished.
RemotePad::RemotePad(Game& game, eng::NetContext& ctx, RemotePadHooks hooks)
    : ui::CanvasLayer("RemotePad", 1),
      game_(game),
      hooks_(std::move(hooks)),
      finder_(ctx, lan_probe_codec(), [this] { return now(); }),
      link_(
          ctx, [this] { return now(); },
          PadLink::Handlers{[this] { return hello_id(); }, [this] { return hello_name(); },
                            [this] { pad_.mark_steering_unsent(); },
                            [this](const ScreenMessage& m) { on_message(m); },
                            [this] { pad_.release_all(); }}),
      pad_(PadInput::Hooks{[this](const nlohmann::json& m) { return link_.send(m); },
                           [this](int ms) { game_.platform().vibrate_handheld(ms); },
                           [this] {
                               disconnect();
                               show_find();
                           }}) {
    look_.colour = COLOR_YELLOW;
    if (!hooks_.probe_targets.empty()) finder_.targets = hooks_.probe_targets;
    // A port of 0 or an empty target list means no override, so the finder keeps its own values.
    if (hooks_.probe_port) finder_.port = hooks_.probe_port;
    add_child(UiKit::backdrop());
    finder_.open();
    show_find();
}

RemotePad::~RemotePad() = default;

uint64_t RemotePad::now() const {
    return hooks_.now_ms ? hooks_.now_ms() : eng::Clock::ticks_msec();
}

// Inside a tree the memory belongs to the tree, so the last address survives this node and is
// there on the next visit. During construction there is no tree yet and the node's own empty copy
// is used.
RemotePadMemory& RemotePad::memory() {
    return tree() ? tree()->ext<RemotePadMemory>() : own_memory_;
}

// The placeholder "SPELER" is sent as an empty name, so a player who never chose a name does not
// announce the placeholder as one.
std::string RemotePad::hello_name() const {
    return game_.record().player_name == NO_NAME ? "" : game_.record().player_name;
}

std::string RemotePad::hello_id() {
    std::string path =
        hooks_.id_path.empty() ? game_.platform().data_dir() + "/" + CONTROLLER_ID_FILE : hooks_.id_path;
    std::random_device seed;
    // Two 32-bit draws make one 64-bit seed. The cast comes before the shift because shifting a
    // 32-bit value by 32 is undefined.
    eng::Random random((uint64_t(seed()) << 32) | seed());
    return controller_id(
        path, [&random] { return random.randi(); }, eng::Clock::ticks_msec() * 1000);
}

// Moves ownership into retired_ instead of destroying the children, so a button in the list can
// have its own handler rebuild that list.
void RemotePad::retire_children(eng::Node& parent) {
    while (parent.child_count() > 0) retired_.push_back(parent.remove_child(parent.child(0)));
}

void RemotePad::_ready() {
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return handle_input(ev); });
    // The constructor built the find view before a tree existed, so the remembered address and the
    // focus could not be set there. Text that is already in the field is kept.
    if (address_field_ && address_field_->text().empty() && !memory().last_ip.empty())
        address_field_->set_text(memory().last_ip);
    if (!view_buttons_.empty()) view_buttons_.front()->grab_focus();
}

void RemotePad::_exit_tree() {
    disconnect();
    finder_.close();
    if (screen_kept_on_) game_.platform().keep_screen_on(false);
    screen_kept_on_ = false;
}

// Takes the cancel action and nothing else; returning false for other events leaves them to the
// text fields and the pad.
bool RemotePad::handle_input(const eng::InputEvent& ev) {
    if (!tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    back();
    return true;
}

void RemotePad::back() {
    if (!pad_view_) {
        game_.play_ui_click();
        disconnect();
        game_.goto_screen("remote_screen");
        return;
    }
    // A press on the pad view arms a 2 second window and shows the toast; a second press inside it
    // returns to the find view. With a press at 0 s, one at 1.5 s stops the pad, while one at 3 s
    // merely arms the window again.
    if (back_timer_ > 0.0) {
        disconnect();
        show_find();
        return;
    }
    back_timer_ = BACK_S;
    show_toast(UiKit::t("Nogmaals terug om te stoppen"));
}

void RemotePad::disconnect() {
    link_.disconnect();
}

void RemotePad::show_toast(const std::string& text) {
    toast_ = text;
    toast_timer_ = TOAST_S;
}

// Builds a new find view each time, and also runs from the constructor, where tree() is null.
// Whatever view is up is detached first, and the pointers into the find view are then set again as
// its parts are made.
void RemotePad::show_find() {
    if (screen_kept_on_) game_.platform().keep_screen_on(false);
    screen_kept_on_ = false;
    if (pad_view_) retired_.push_back(remove_child(pad_view_));
    pad_view_ = nullptr;
    if (find_view_) retired_.push_back(remove_child(find_view_));
    view_buttons_.clear();

    auto* page = add<ui::VBoxContainer>("Find");
    find_view_ = page;
    page->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    page->separation = 16;
    auto* top = page->add<ui::CenterContainer>("Top");
    top->add_child(UiKit::banner(UiKit::t(TITLE), 48));
    status_ = put<ui::Label>(*page, UiKit::label(UiKit::t(FIND_STATUS), 22, COLOR_CREAM, 4));
    status_->autowrap = true;
    status_->custom_minimum_size = Vec2(1100.0f, 0.0f);
    status_->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    status_->horizontal_alignment = ui::HAlign::Center;
    auto* columns = page->add<ui::HBoxContainer>("Columns");
    columns->separation = 60;
    columns->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    columns->alignment = ui::BoxContainer::Alignment::Center;

    auto* left = columns->add<ui::VBoxContainer>("Connect");
    left->separation = 10;
    left->add_child(UiKit::label(UiKit::t("JOUW NAAM"), 24, COLOR_YELLOW, 4));
    name_field_ = add_field(*left, "Name", UiKit::t("NAAM"));
    name_field_->max_length = int(NAME_CHARS);
    name_field_->set_text(game_.record().player_name == NO_NAME ? "" : game_.record().player_name);
    name_field_->set_caret_column(name_field_->length());
    // Rewrites the text in upper case, one code point for one code point, so the caret column
    // still fits: with "BOb" and the caret at 3, the field becomes "BOB" with the caret at 3. The
    // early return on equal text ends the recursion if set_text raises this signal again.
    name_field_->text_changed.connect(this, [this](const std::string& text) {
        std::u32string cps = eng::utf8_decode(text);
        for (char32_t& cp : cps) cp = eng::upper_case(cp);
        const std::string upper = eng::utf8_encode(cps);
        if (upper == text) return;
        const size_t column = name_field_->caret_column();
        name_field_->set_text(upper);
        name_field_->set_caret_column(std::min(column, name_field_->length()));
    });
    left->add_child(UiKit::label(UiKit::t("IP VAN HET SCHERM"), 24, COLOR_YELLOW, 4));
    address_field_ = add_field(*left, "Address", "192.168.1.20");
    address_field_->set_text(memory().last_ip);
    address_field_->set_caret_column(address_field_->length());
    auto add_button = [&](const char* text) {
        auto* b = put<ui::Button>(*left, UiKit::button(UiKit::t(text), BUTTON_SIZE, COLUMN_WIDTH));
        view_buttons_.push_back(b);
        return b;
    };
    // Added first so that it is view_buttons_.front(), the button that takes the focus here and in
    // _ready.
    add_button("VERBINDEN")->pressed.connect(this, [this] { connect_typed(); });
    add_button("TERUG")->pressed.connect(this, [this] { back(); });

    auto* right = columns->add<ui::VBoxContainer>("Screens");
    right->separation = 10;
    right->custom_minimum_size = Vec2(COLUMN_WIDTH, 0.0f);
    right->add_child(UiKit::label(UiKit::t("SCHERMEN OP DIT WIFI"), 24, COLOR_YELLOW, 4));
    list_ = right->add<ui::VBoxContainer>("List");
    list_->separation = 8;
    fill_list();
    if (tree()) view_buttons_.front()->grab_focus();
}

void RemotePad::fill_list() {
    if (!list_) return;
    retire_children(*list_);
    if (finder_.list().empty()) {
        list_->add_child(UiKit::label(UiKit::t("Zoeken..."), 22, COLOR_CREAM, 0));
        return;
    }
    std::vector<std::string> lines = finder_.list().lines();
    size_t i = 0;
    // lines() and screens() are walked side by side through i, so both must keep the same order
    // and length; otherwise a button would show one screen and connect to another.
    for (const auto& [address, screen] : finder_.list().screens()) {
        auto* b = put<ui::Button>(*list_, UiKit::button(lines[i++], 26, COLUMN_WIDTH));
        // The address and port are copied into the handler because the finder's entry may change
        // or go while the button is still shown.
        const std::string at = address;
        const uint16_t port = screen.ws;
        b->pressed.connect(this, [this, at, port] { connect_to(at, port); });
    }
}

// Needs the find view, since status_ is null while the pad is shown. A typed address carries no
// port here, so the standard one is used, whereas a listed screen brings its own.
void RemotePad::connect_typed() {
    std::optional<std::string> address = typed_screen_address(address_field_ ? address_field_->text() : "");
    if (!address) {
        status_->set_text(UiKit::t("Ongeldig IP-adres"));
        status_->modulate = COLOR_YELLOW;
        return;
    }
    connect_to(*address, REMOTE_WS_PORT);
}

// The order matters. The name goes into the record before the link starts, because hello_name
// reads it from there, and show_pad comes last because it clears name_field_. An empty name leaves
// the record alone. The address may refer to a string held by the pressed button's handler, which
// stays alive because the find view is retired and not destroyed.
void RemotePad::connect_to(const std::string& address, uint16_t port) {
    memory().last_ip = address;
    if (name_field_) {
        const std::string name = normalize_player_name(name_field_->text(), int(NAME_CHARS));
        if (!name.empty() && name != game_.record().player_name) {
            game_.record().player_name = name;
            game_.save_progress();
        }
    }
    link_.connect(address, port);
    show_pad();
}

void RemotePad::show_pad() {
    if (!screen_kept_on_) game_.platform().keep_screen_on(true);
    screen_kept_on_ = true;
    if (find_view_) retired_.push_back(remove_child(find_view_));
    // These pointers lead into the view just retired, which is destroyed at the next _process, so
    // they are cleared together with it.
    find_view_ = nullptr;
    status_ = nullptr;
    name_field_ = nullptr;
    address_field_ = nullptr;
    list_ = nullptr;
    view_buttons_.clear();
    if (tree()) tree()->ext<ui::UiRoot>().show_virtual_keyboard(false, ui::Rect2());
    auto surface = std::make_unique<PadSurface>();
    surface->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    surface->mouse_filter = ui::MouseFilter::Stop;
    surface->on_touch = [this](const eng::InputEvent& ev, Vec2 local) { return handle_touch(ev, local); };
    surface->on_draw = [this](ui::Control& c) {
        pad_.surface = c.size();
        draw_pad(c, pad_, look_);
    };
    pad_view_ = put(*this, std::move(surface));
}

bool RemotePad::handle_touch(const eng::InputEvent& ev, Vec2 local) {
    using T = eng::InputEvent::Type;
    // The size is refreshed before the finger is placed, as a touch can arrive before the first
    // draw or after a resize.
    if (pad_view_) pad_.surface = pad_view_->size();
    bool handled = false;
    if (ev.type == T::Touch && ev.pressed)
        handled = pad_.finger_down(ev.index, local);
    else if (ev.type == T::Touch)
        handled = pad_.finger_up(ev.index);
    else if (ev.type == T::TouchDrag)
        handled = pad_.finger_move(ev.index, local);
    // pad_view_ is tested again because one of the pad's hooks calls show_find, which sets it to
    // null.
    if (handled && pad_view_) pad_view_->queue_redraw();
    return handled;
}

void RemotePad::on_message(const ScreenMessage& msg) {
    switch (msg.kind) {
        case ScreenMessage::Kind::welcome:
            look_.slot = msg.slot;
            look_.label = msg.label;
            look_.colour = msg.colour;
            look_.screen = msg.screen;
            break;
        case ScreenMessage::Kind::mode:
            pad_.take_mode(msg.mode);
            break;
        case ScreenMessage::Kind::buzz:
            game_.platform().vibrate_handheld(msg.ms);
            break;
        case ScreenMessage::Kind::name:
            // An empty name is ignored, so it cannot wipe the stored one. _process copies the
            // record into look_, which brings the new name onto the pad.
            if (!msg.name.empty()) game_.record().player_name = msg.name;
            break;
        case ScreenMessage::Kind::full:
            show_toast(UiKit::t("Vol: max 8 controllers"));
            break;
        case ScreenMessage::Kind::other:
            break;
    }
}

void RemotePad::_process(double dt) {
    // Destroys the retired views first, at a point where none of this screen's button or touch
    // handlers is running.
    retired_.clear();
    // The finder advances just while the find view is up, and the list is rebuilt only when frame
    // reports true.
    if (find_view_ && finder_.frame(dt)) fill_list();
    link_.frame(dt);
    if (pad_view_) pad_.check_steering(dt);
    if (toast_timer_ > 0.0) {
        toast_timer_ -= dt;
        if (toast_timer_ <= 0.0) toast_.clear();
    }
    if (back_timer_ > 0.0) back_timer_ -= dt;
    if (pad_view_) {
        look_.player_name = hello_name();
        look_.connected = link_.connected();
        look_.toast = toast_;
        pad_view_->queue_redraw();
    }
}

std::string RemotePad::status_text() const {
    return status_ ? status_->text() : "";
}

// Includes labels as well as buttons, so an empty search gives the single line "Zoeken..." and the
// pad view gives no lines.
std::vector<std::string> RemotePad::screen_lines() const {
    std::vector<std::string> out;
    if (!list_) return out;
    for (const auto& child : list_->children()) {
        if (auto* b = dynamic_cast<ui::Button*>(child.get())) out.push_back(b->text());
        if (auto* l = dynamic_cast<ui::Label*>(child.get())) out.push_back(l->text());
    }
    return out;
}

// Matches the start of the shown, translated text, so "TER" finds "TERUG". The view's own buttons
// are tried before the listed screens, an empty text matches the first button, and no match gives
// null.
ui::Button* RemotePad::button(const std::string& text) const {
    std::vector<ui::Button*> all(view_buttons_);
    if (list_)
        for (const auto& child : list_->children())
            if (auto* b = dynamic_cast<ui::Button*>(child.get())) all.push_back(b);
    for (ui::Button* b : all)
        if (b->text().rfind(text, 0) == 0) return b;
    return nullptr;
}

void register_remote_pad(eng::SceneTree& tree) {
    tree.register_screen(RemotePad::SCREEN, [&tree]() -> std::unique_ptr<eng::Node> {
        // Game is looked up on each visit and not at registration, so it may be added to the
        // services later. Without it no screen is made.
        Game* game = tree.service_as<Game>(Game::NODE_NAME);
        if (!game) return nullptr;
        return std::make_unique<RemotePad>(*game, tree.ext<eng::NetContext>());
    });
}

}  // namespace pf
