/*
 * Builds the online screen as a banner and a status line over two columns, and swaps what the
 * columns hold between the views "browse", "ip", "create", "connecting" and "room". The string
 * view_ names the view that is up, and the handlers for the game list and the room, like the
 * per-frame search, test it before they act. Every view starts by emptying both columns and making
 * its own buttons; fill_list and fill_room later redraw the content column alone when Net reports
 * a change. Removed controls wait in retired_ until the next _process, since one of them may still
 * be running its own handler.
 */
#include "game/net/online_menu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/net/net.h"
#include "game/net/online_rules.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

constexpr const char* TITLE = "ONLINE (WIFI)";
constexpr int BUTTON_SIZE = 28;
constexpr float BUTTON_WIDTH = 340.0f;
// Clear of the frame counter at the right edge of the desktop canvas.
constexpr float ROW_WIDTH = 620.0f;
constexpr int FIELD_SIZE = 28;
constexpr int ROW_SIZE = 22;
constexpr int SMALLEST_ROW_SIZE = 16;
// Rows of the game list at most, on the tallest screen; a shorter one shows what fits and scrolls.
constexpr size_t ROWS_SHOWN = 9;
// Above the list: the banner, the status line and the list's heading, in interface units.
constexpr float LIST_TOP = 230.0f;

// The plain pointer is taken before the move empties the unique_ptr. The parent owns the child
// from then on, so the result is for use while the child stays in the tree, not for deleting.
template <class T>
T* put(eng::Node& parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent.add_child(std::move(child));
    return raw;
}

// Replaces the first "%s" only, and returns a format without one unchanged. The translated text is
// searched rather than passed to printf, so a translation that lost its placeholder merely drops
// the value.
std::string fill(const std::string& format, const std::string& value) {
    std::string out = format;
    if (size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string fill(const std::string& format, int value) {
    std::string out = format;
    if (size_t at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(value));
    return out;
}

std::string t(const std::string& s) {
    return UiKit::t(s);
}

// A mode that NetProto has no name for shows as "?" instead of leaving a gap in the text.
std::string mode_text(const std::string& mode) {
    const std::string name = NetProto::mode_name(mode);
    return name.empty() ? "?" : t(name);
}

// Steps through the list in a ring: with a, b, c, the value b gives c, and c gives a. A value that
// is not in the list also gives a. The list must not be empty, because front() is read on both of
// those paths.
template <class List>
std::string next_of(const List& list, const std::string& current) {
    auto at = std::find(list.begin(), list.end(), current);
    if (at == list.end() || ++at == list.end()) return std::string(list.front());
    return std::string(*at);
}

// The game's own lettering in the text fields, as on the name entry, instead of the plain system font.
std::unique_ptr<ui::LineEdit> text_field(const std::string& text) {
    auto field = std::make_unique<ui::LineEdit>();
    field->set_text(text);
    field->font = UiKit::font_italic();
    field->font_size = FIELD_SIZE;
    field->font_color = COLOR_CREAM;
    field->caret_color = COLOR_YELLOW;
    field->custom_minimum_size = Vec2(420.0f, 56.0f);
    // Puts the caret behind the prefilled text, so typing continues it. It has to follow set_text,
    // as the length is that of the text just set.
    field->set_caret_column(field->length());
    return field;
}

}  // namespace

// Written by join() for every way of joining, so a game picked from the list or by the quick
// search also prefills the field of show_ip().
std::string OnlineMenu::last_ip;

// Makes the fixed frame first, then connects to Net, then shows a view: the show_ methods write
// through title_, status_, buttons_ and content_, so those must be set by then. A session that is
// already active opens in its room, otherwise the game list comes up.
OnlineMenu::OnlineMenu(Game& game, Net& net) : ui::CanvasLayer("OnlineMenu", 1), game_(game), net_(net) {
    add_child(UiKit::backdrop());
    auto* page = add<ui::VBoxContainer>("Page");
    page->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    page->separation = 14;
    auto* top = page->add<ui::CenterContainer>("Top");
    auto banner = UiKit::banner(t(TITLE), 48);
    title_ = UiKit::banner_label(*banner);
    top->add_child(std::move(banner));
    status_ = put<ui::Label>(*page, UiKit::label("", 22, COLOR_CREAM, 4));
    status_->autowrap = true;
    status_->custom_minimum_size = Vec2(1100.0f, 0.0f);
    status_->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    status_->horizontal_alignment = ui::HAlign::Center;
    auto* columns = page->add<ui::HBoxContainer>("Columns");
    columns->separation = 36;
    columns->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    columns->alignment = ui::BoxContainer::Alignment::Center;
    buttons_ = columns->add<ui::VBoxContainer>("Buttons");
    buttons_->separation = 10;
    content_ = columns->add<ui::VBoxContainer>("Content");
    content_->separation = 8;

    net_.browser()->games_changed.connect(this, [this](const eng::Array&) {
        if (view_ != "browse") return;
        // A refill must not take the focus from the row the player is on.
        int row = 0;
        for (int i = 0; i < content_->child_count(); ++i)
            if (auto* b = dynamic_cast<ui::Button*>(content_->child(i))) {
                // Counts buttons only, so the heading above the rows does not shift the number.
                // fill_list gives the focus back to the row at this same place, which may hold
                // another game by then.
                if (b->has_focus()) focused_row_ = size_t(row);
                ++row;
            }
        fill_list();
    });
    net_.room_changed.connect(this, [this](const eng::Dictionary&) {
        if (view_ == "room") fill_room();
    });
    net_.joined.connect(this, [this](int) { show_room(); });
    // The reason is set after show_browse, which writes its own status line and would otherwise
    // wipe the message.
    auto to_browse = [this](const std::string& reason) {
        show_browse();
        set_status(t(Net::reason_text(reason)), true);
    };
    net_.join_failed.connect(this, to_browse);
    net_.session_ended.connect(this, to_browse);

    if (net_.active())
        show_room();
    else
        show_browse();
    // A message left in Game by an earlier screen is shown once and cleared, and it too comes
    // after the view has set its status.
    if (!game_.net_message.empty()) {
        set_status(t(Net::reason_text(game_.net_message)), true);
        game_.net_message.clear();
    }
}

// Defined here and not in the header because retired_ holds unique_ptrs to eng::Node, which the
// header only declares; destroying them needs the full type.
OnlineMenu::~OnlineMenu() = default;

void OnlineMenu::_ready() {
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return handle_input(ev); });
    // The constructor runs before the menu is in a tree, so add_button could not focus the first
    // button then; it is done here.
    if (!view_buttons_.empty()) view_buttons_.front()->grab_focus();
}

void OnlineMenu::_exit_tree() {
    // Ends the search for games however the screen is left, since "browse" is the view that goes
    // to another screen and its finder is still running.
    net_.browser()->stop();
    ui::CanvasLayer::_exit_tree();
}

void OnlineMenu::_process(double dt) {
    // Frees the controls removed since the last frame. By now the handlers that removed them have
    // returned, along with the values their lambdas captured.
    retired_.clear();
    // A negative quick_t_ means that no quick search is running. From QUICK_WAIT it counts down by
    // dt, and the first joinable game that turns up ends it; at zero the search gives up with a
    // message.
    if (quick_t_ < 0.0 || view_ != "browse") return;
    for (const eng::Variant& g : net_.browser()->list())
        if (OnlineRules::joinable(g.as_dict())) {
            quick_t_ = -1.0;
            const eng::Dictionary& d = g.as_dict();
            join(d.get_string("ip"), int(d.get_int("port", NetProto::GAME_PORT)));
            return;
        }
    quick_t_ -= dt;
    if (quick_t_ <= 0.0) {
        quick_t_ = -1.0;
        set_status(t("GEEN SPEL GEVONDEN: MAAK ER ZELF EEN MET SPEL MAKEN"), true);
    }
}

bool OnlineMenu::handle_input(const eng::InputEvent& ev) {
    if (!tree()) return false;
    if (view_ == "browse" && ev.type == eng::InputEvent::Type::MouseButton && ev.pressed &&
        (ev.button == eng::MOUSE_BUTTON_WHEEL_UP || ev.button == eng::MOUSE_BUTTON_WHEEL_DOWN)) {
        scroll_list(ev.button == eng::MOUSE_BUTTON_WHEEL_UP ? -1 : 1);
        // The wheel event is used up even when the list was already at its end and did not move.
        return true;
    }
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    game_.play_ui_click();
    back();
    return true;
}

// Goes one level up: from the list to the mode choice, from any other view to the list. The
// session is left first in "room" and "connecting"; "ip" and "create" have none to leave.
void OnlineMenu::back() {
    if (view_ == "browse") {
        net_.leave();
        game_.goto_screen("mode_select");
    } else if (view_ == "room" || view_ == "connecting") {
        net_.leave();
        show_browse();
    } else {
        show_browse();
    }
}

// ---------------------------------------------------------------- views

void OnlineMenu::clear_columns() {
    // The button being handled may be among them: they go next frame.
    for (ui::Control* column : {static_cast<ui::Control*>(buttons_), static_cast<ui::Control*>(content_)})
        while (column->child_count() > 0) retired_.push_back(column->remove_child(column->child(0)));
    // These are plain pointers to the buttons just removed, which die on the next frame, so
    // button() must no longer find them. The same goes for field_, and the handlers reading it
    // test for null.
    view_buttons_.clear();
    field_ = nullptr;
}

// The untranslated text becomes the node's name, and button() looks it up by that. The shown text
// may therefore change later, as "MODUS" and "AUTO" do, without the button getting lost. The first
// button added to a view takes the focus, so the order of the calls matters.
ui::Button* OnlineMenu::add_button(const std::string& text) {
    auto b = UiKit::button(t(text), BUTTON_SIZE, BUTTON_WIDTH);
    b->set_name(text);
    auto* raw = put<ui::Button>(*buttons_, std::move(b));
    raw->pressed.connect(this, [this] { game_.play_ui_click(); });
    view_buttons_.push_back(raw);
    if (view_buttons_.size() == 1 && tree()) raw->grab_focus();
    return raw;
}

ui::Button* OnlineMenu::button(const std::string& text) const {
    for (ui::Button* b : view_buttons_)
        if (b->name() == text) return b;
    return nullptr;
}

void OnlineMenu::set_status(const std::string& text, bool warn) {
    status_->set_text(text);
    status_->modulate = warn ? COLOR_YELLOW : COLOR_CREAM;
}

std::string OnlineMenu::status_text() const {
    return status_->text();
}

// Looks at direct children only and skips those that are neither button, label nor text field.
// Player rows count as well, since fill_room makes them as buttons.
std::vector<std::string> OnlineMenu::content_texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < content_->child_count(); ++i) {
        eng::Node* n = content_->child(i);
        if (auto* b = dynamic_cast<ui::Button*>(n))
            out.push_back(b->text());
        else if (auto* l = dynamic_cast<ui::Label*>(n))
            out.push_back(l->text());
        else if (auto* f = dynamic_cast<ui::LineEdit*>(n))
            out.push_back(f->text());
    }
    return out;
}

void OnlineMenu::show_browse() {
    clear_columns();
    view_ = "browse";
    quick_t_ = -1.0;
    list_first_ = 0;
    // fill_room puts the room's name in the banner, so coming back from a room has to restore the
    // title.
    title_->set_text(t(TITLE));
    set_status(t("Speel samen op hetzelfde wifi-netwerk, elk op je eigen telefoon."));
    add_button("SNEL MEEDOEN")->pressed.connect(this, [this] { quick_join(); });
    add_button("SPEL MAKEN")->pressed.connect(this, [this] { show_create(); });
    add_button("IP INVOEREN")->pressed.connect(this, [this] { show_ip(); });
    add_button("TERUG")->pressed.connect(this, [this] { back(); });
    net_.browser()->start();
    fill_list();
}

void OnlineMenu::fill_list() {
    while (content_->child_count() > 0) retired_.push_back(content_->remove_child(content_->child(0)));
    content_->add_child(UiKit::label(t("SPELLEN OP DIT WIFI"), 26, COLOR_YELLOW, 4));
    const eng::Array games = net_.browser()->list();
    if (games.empty()) {
        content_->add_child(UiKit::label(t("Zoeken naar spellen..."), ROW_SIZE, COLOR_CREAM, 4));
        auto tip = UiKit::label(t("Staat er niets? Laat de ander SPEL MAKEN kiezen, of gebruik IP INVOEREN."), 18,
                                COLOR_CREAM, 4);
        tip->autowrap = true;
        tip->custom_minimum_size = Vec2(ROW_WIDTH, 0.0f);
        content_->add_child(std::move(tip));
        return;
    }
    const size_t fit = rows_fit();
    // Keeps the window inside a list that may have shrunk: with 12 games and 9 rows the first row
    // is at most 3, and with 5 games it is 0. The comparison comes before the subtraction because
    // the sizes are unsigned.
    list_first_ = std::min(list_first_, games.size() > fit ? games.size() - fit : 0);
    const size_t end = std::min(games.size(), list_first_ + fit);
    for (size_t i = list_first_; i < end; ++i) {
        const eng::Dictionary g = games[i].as_dict();
        auto* b = put<ui::Button>(*content_, UiKit::button(OnlineRules::game_row(g, t), ROW_SIZE, ROW_WIDTH));
        // A long name, mode and table shrink their row's letters rather than widen the list past the frame
        // counter and the screen's edge.
        for (int size = ROW_SIZE; size > SMALLEST_ROW_SIZE && b->combined_minimum_size().x > ROW_WIDTH;)
            b->font_size = --size;
        // Full games, running ones and those with another protocol stay in the list but cannot be
        // pressed.
        b->set_disabled(!OnlineRules::joinable(g));
        // Address and port are copied into the handler, because the games array is gone when the
        // button is pressed.
        const std::string ip = g.get_string("ip");
        const int port = int(g.get_int("port", NetProto::GAME_PORT));
        b->pressed.connect(this, [this, ip, port] {
            game_.play_ui_click();
            join(ip, port);
        });
        // The focus reaching the first or last row shown brings the next one into sight.
        const int step = i == list_first_ ? -1 : (i + 1 == end ? 1 : 0);
        // Rows in the middle get no handler. A scroll refills the list and so removes the very
        // button whose handler is running; retired_ keeps it, and the captured step and row, alive
        // until the next frame.
        if (step != 0)
            b->focus_entered.connect(this, [this, step, row = i - list_first_] {
                // The focus put back after a scroll lands on an edge row again: that one must not scroll.
                if (refocusing_ || !scroll_list(step)) return;
                refocusing_ = true;
                focus_row(row);
                refocusing_ = false;
            });
        if (i - list_first_ == focused_row_ && tree()) b->grab_focus();
    }
    // SIZE_MAX matches no row, so a later refill takes the focus only if the games_changed handler
    // has noted a row again.
    focused_row_ = SIZE_MAX;
}

size_t OnlineMenu::rows_fit() const {
    // Without a tree, as during the constructor, a height of 720 stands in for the screen's.
    const float height = tree() ? tree()->ext<ui::UiRoot>().viewport_size.y : 720.0f;
    const float row = UiKit::button("X", ROW_SIZE, ROW_WIDTH)->combined_minimum_size().y + content_->separation;
    // With rows of 60 units on a height of 720 this is 490 / 60, so 8 rows. At least two are kept
    // because a single row would count as the first one and scroll only upwards.
    return std::clamp(size_t(std::max(0.0f, height - LIST_TOP) / row), size_t(2), ROWS_SHOWN);
}

// Moves the window and refills the list only when the first row really changes, so a call at
// either end costs no rebuild and returns false.
bool OnlineMenu::scroll_list(int rows) {
    const size_t count = net_.browser()->list().size();
    const size_t fit = rows_fit();
    const long last = long(count > fit ? count - fit : 0);
    // Worked out in signed numbers: one row up from the top is -1, which the clamp makes 0, where
    // size_t would have wrapped to a huge value.
    const size_t first = size_t(std::clamp(long(list_first_) + rows, 0L, last));
    if (first == list_first_) return false;
    list_first_ = first;
    if (view_ == "browse") fill_list();
    return true;
}

void OnlineMenu::focus_row(size_t row) {
    // After the refill: the row at that place of the list shown, once the new rows are in the tree.
    int seen = 0;
    for (int i = 0; i < content_->child_count(); ++i)
        if (auto* b = dynamic_cast<ui::Button*>(content_->child(i)))
            if (size_t(seen++) == row) {
                b->grab_focus();
                return;
            }
}

// Joins the first joinable game already known. With none it only starts the countdown, and
// _process goes on looking as answers come in.
void OnlineMenu::quick_join() {
    for (const eng::Variant& g : net_.browser()->list())
        if (OnlineRules::joinable(g.as_dict())) {
            join(g.as_dict().get_string("ip"), int(g.as_dict().get_int("port", NetProto::GAME_PORT)));
            return;
        }
    set_status(t("Zoeken naar een spel..."));
    quick_t_ = QUICK_WAIT;
}

void OnlineMenu::join(const std::string& address, int port) {
    last_ip = address;
    // The view changes before Net is asked to join. If join_failed comes while join_game is still
    // running, its handler then shows the list last, and this call does not cover it up.
    show_connecting(address);
    net_.join_game(address, port);
}

void OnlineMenu::show_connecting(const std::string& address) {
    clear_columns();
    view_ = "connecting";
    quick_t_ = -1.0;
    set_status(fill(t("VERBINDEN MET %s..."), address));
    // Leaves the session before going back, so that the attempt is dropped along with the view.
    add_button("ANNULEREN")->pressed.connect(this, [this] {
        net_.leave();
        show_browse();
    });
}

void OnlineMenu::show_ip() {
    clear_columns();
    view_ = "ip";
    net_.browser()->stop();
    set_status(t("Typ het IP-adres dat op het scherm van de host staat (bijv. 192.168.1.23)."));
    field_ = put<ui::LineEdit>(*content_, text_field(last_ip.empty() ? "192.168." : last_ip));
    add_button("VERBINDEN")->pressed.connect(this, [this] { connect_typed(field_ ? field_->text() : ""); });
    add_button("TERUG")->pressed.connect(this, [this] { show_browse(); });
}

// An empty address, from blanks or from text that starts with ":", leaves the view as it is. The
// port is passed on unchecked, even when it is -1.
void OnlineMenu::connect_typed(const std::string& typed) {
    const JoinTarget target = OnlineRules::parse_target(typed);
    if (!target.address.empty()) join(target.address, target.port);
}

void OnlineMenu::show_create() {
    clear_columns();
    view_ = "create";
    net_.browser()->stop();
    set_status(t("Jij bent de host: de anderen doen mee via hun eigen telefoon."));
    content_->add_child(UiKit::label(t("NAAM VAN HET SPEL"), 24, COLOR_YELLOW, 4));
    // The name "SPELER" is replaced by "P1" in the suggested table name; any other player name is
    // used as it is.
    const std::string player = game_.record().player_name == "SPELER" ? "P1" : game_.record().player_name;
    field_ = put<ui::LineEdit>(*content_, text_field(fill(t("%s'S TAFEL"), player)));
    add_button("MAKEN")->pressed.connect(this, [this] { make_game(field_ ? field_->text() : ""); });
    // With false the choices are only kept in create_, where make_game reads them.
    add_option_buttons(false);
    add_button("TERUG")->pressed.connect(this, [this] { show_browse(); });
}

// Turns the typed name into capitals, trims it, shortens it and falls back to a fixed name before
// hosting with the choices in create_.
void OnlineMenu::make_game(const std::string& typed_name) {
    std::string name = eng::utf8_upper(typed_name);
    // For "  JAN  " a is 2 and b is 4, so substr(2, 3) gives "JAN". A name of blanks alone has no
    // such position and becomes empty.
    const size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
    name = a == std::string::npos ? "" : name.substr(a, b - a + 1);
    // Shortened after trimming, so that leading blanks do not use up part of the 24.
    name = eng::utf8_prefix(name, 24);
    if (name.empty()) name = "PLOFRAND";
    // A result other than zero means that hosting failed. The view then stays on "create" with the
    // typed name intact, so the player can try again.
    if (net_.host_game(name, create_.get_string("mode"), create_.get_string("table"),
                       int(create_.get_int("size")))) {
        set_status(fill(t("KAN GEEN SPEL MAKEN (POORT %d BEZET?)"), NetProto::GAME_PORT), true);
        return;
    }
    show_room();
}

// Adds the three buttons that step through mode, table and size. Each press changes create_,
// rewrites all three texts and, when send is true, passes the whole set to Net for the room that
// is open.
void OnlineMenu::add_option_buttons(bool send) {
    auto refresh = [this](ui::Button* mode, ui::Button* table, ui::Button* size) {
        mode->set_text(t("MODUS") + ": " + mode_text(create_.get_string("mode")));
        table->set_text(t("TAFEL") + ": " + t(NetProto::table_name(create_.get_string("table"))));
        size->set_text(t("TAFELGROOTTE") + ": " + size_text(int(create_.get_int("size"))));
    };
    ui::Button* mode = add_button("MODUS");
    ui::Button* table = add_button("TAFEL");
    ui::Button* size = add_button("TAFELGROOTTE");
    refresh(mode, table, size);
    // Everything is captured by value, since the handlers run long after this method has returned.
    // The button pointers hold because the handlers belong to those same buttons.
    auto changed = [this, send, refresh, mode, table, size] {
        refresh(mode, table, size);
        if (send) net_.set_room_options(create_);
    };
    mode->pressed.connect(this, [this, changed] {
        create_.set("mode", next_of(NetProto::MODES, create_.get_string("mode")));
        changed();
    });
    table->pressed.connect(this, [this, changed] {
        create_.set("table", next_of(NetProto::TABLES, create_.get_string("table")));
        changed();
    });
    size->pressed.connect(this, [this, changed] {
        // Wraps from the last table size to the first.
        create_.set("size", (create_.get_int("size") + 1) % int64_t(TABLE_SIZES.size()));
        changed();
    });
}

std::string OnlineMenu::size_text(int size_index) {
    // The index may come from the room's data, so it is clamped before it is used: -1 gives the
    // first size and a number too high the last.
    const double f = TABLE_SIZES[size_t(std::clamp(size_index, 0, int(TABLE_SIZES.size()) - 1))];
    char buf[16];
    // "%g" alone would print a whole factor as "1x"; whole numbers take "%.1f" to keep their
    // decimal.
    std::snprintf(buf, sizeof buf, f == double(int(f)) ? "%.1fx" : "%gx", f);
    return buf;
}

// Goes round the ring once, starting behind the current car. With a, b, c unlocked, a current and
// b taken, k = 1 finds b and skips it, and k = 2 returns c.
std::string OnlineMenu::next_car(const std::vector<std::string>& unlocked, const std::string& current,
                                 const std::vector<std::string>& taken) {
    if (unlocked.empty()) return current;
    auto at = std::find(unlocked.begin(), unlocked.end(), current);
    // A current car that is not unlocked counts as the last place, so that the search begins at
    // index 0.
    const size_t start = at == unlocked.end() ? unlocked.size() - 1 : size_t(at - unlocked.begin());
    for (size_t k = 1; k <= unlocked.size(); ++k) {
        const std::string& c = unlocked[(start + k) % unlocked.size()];
        if (c == current) break;
        if (std::find(taken.begin(), taken.end(), c) == taken.end()) return c;
    }
    return current;
}

// Builds the room's buttons once; later changes go through fill_room, which leaves the buttons and
// their focus alone. START and the options appear for the host only.
void OnlineMenu::show_room() {
    clear_columns();
    view_ = "room";
    quick_t_ = -1.0;
    net_.browser()->stop();
    if (net_.is_host()) add_button("START")->pressed.connect(this, [this] { net_.start_match(); });
    // Reads cars and players at the moment of the press, so the choice follows the room as it is
    // then. The player's own car is kept out of taken, as it is the point the search starts from.
    add_button("AUTO")->pressed.connect(this, [this] {
        std::vector<std::string> unlocked, taken;
        for (const CarInfo& c : game_.record().unlocked_cars()) unlocked.emplace_back(c.id);
        std::string mine = "rally";
        for (const eng::Variant& p : net_.room.get_array("players")) {
            const eng::Dictionary& d = p.as_dict();
            if (d.get_int("pid", -1) == net_.my_pid)
                mine = d.get_string("car", "rally");
            else
                taken.push_back(d.get_string("car"));
        }
        net_.set_car(next_car(unlocked, mine, taken));
    });
    add_button("TEAM WISSELEN")->pressed.connect(this, [this] { net_.swap_my_team(); });
    add_button("VERLATEN")->pressed.connect(this, [this] {
        net_.leave();
        show_browse();
    });
    if (net_.is_host()) {
        // Takes over the room's settings, so the option buttons start from what is in force and a
        // press on one does not send stale values for the other two.
        create_ = {{"mode", net_.room.get_string("mode", "ffa")},
                   {"table", net_.room.get_string("table", "kitchen")},
                   {"size", net_.room.get_int("size", 0)}};
        add_option_buttons(true);
    }
    // Comes last because it looks up the buttons "AUTO" and "TEAM WISSELEN" to set their text and
    // visibility.
    fill_room();
}

void OnlineMenu::fill_room() {
    const eng::Dictionary& room = net_.room;
    // With no room data the rows already shown are left standing.
    if (room.empty()) return;
    while (content_->child_count() > 0) retired_.push_back(content_->remove_child(content_->child(0)));
    const std::string mode = room.get_string("mode", "ffa");
    title_->set_text(room.get_string("name"));
    std::string status = mode_text(mode) + "  -  " + t(NetProto::table_name(room.get_string("table", "kitchen"))) +
                         "  -  " + size_text(int(room.get_int("size"))) + "\n";
    if (net_.is_host()) {
        status += t("Druk op START als iedereen er is. Lege plekken rijdt de computer.");
        std::vector<std::string> ips = tree() ? NetProto::local_ips(*tree()) : std::vector<std::string>{};
        if (!ips.empty()) {
            std::string joined;
            for (const std::string& ip : ips) joined += (joined.empty() ? "" : ", ") + ip;
            status += "   " + fill(t("Jouw IP: %s"), joined);
        }
    } else {
        status += t("Wachten tot de host op START drukt...");
    }
    set_status(status);
    // Hidden rather than removed, because the host can change the mode while the room is open.
    if (ui::Button* swap = button("TEAM WISSELEN")) swap->set_visible(mode == "teams");

    const eng::Array players = room.get_array("players");
    std::string my_car = "rally";
    // One row per place in the mode, not per player: with 4 places and 2 players, the last two
    // rows say that the computer drives there.
    const int places = NetProto::max_players(mode);
    for (int i = 0; i < places; ++i) {
        std::string text;
        eng::Color ground = COLOR_NAVY;
        if (size_t(i) < players.size()) {
            const eng::Dictionary p = players[size_t(i)].as_dict();
            const int id = int(p.get_int("pid", -1));
            text = (id == net_.my_pid ? "> " : "") + p.get_string("name") + "   " +
                   game_.display_name(p.get_string("car"));
            // The player with pid 0 is the host. A missing pid reads as -1 and so gets no such
            // mark.
            if (id == 0) text += "   (" + t("HOST") + ")";
            if (id == net_.my_pid) my_car = p.get_string("car", "rally");
            if (mode == "teams") {
                // Clamped because it indexes the team colours and names, and it comes from the
                // room's data.
                const int team = std::clamp(int(p.get_int("team")), 0, 1);
                ground = TEAM_COLORS[size_t(team)].lerp(eng::Color(0, 0, 0, 1), 0.35f);
                text += "   " + fill(t("TEAM %s"), t(std::string(TEAM_NAMES[size_t(team)])));
            }
        } else {
            text = t("LEGE PLEK: COMPUTER");
        }
        auto row = UiKit::button(text, ROW_SIZE, ROW_WIDTH);
        UiKit::set_button_rest(*row, ground, ground);
        // The rows are buttons for their looks only; without focus the keys pass them by and stay
        // with the left column.
        row->focus_mode = ui::FocusMode::None;
        content_->add_child(std::move(row));
    }
    if (ui::Button* car = button("AUTO")) car->set_text(t("AUTO") + ": " + game_.display_name(my_car));
}

// The menu is made anew on each visit, and the two services are looked up at that time. OnlineMenu
// holds references to both, so without either one no screen is made.
void register_online_screen(eng::SceneTree& tree) {
    tree.register_screen(OnlineMenu::SCREEN, [&tree]() -> std::unique_ptr<eng::Node> {
        Game* game = tree.service_as<Game>(Game::NODE_NAME);
        Net* net = tree.service_as<Net>(Net::NODE_NAME);
        if (!game || !net) return nullptr;
        return std::make_unique<OnlineMenu>(*game, *net);
    });
}

}  // namespace pf
