/*
 * Lays out one page with a title, a status line and two columns, and swaps the columns between the
 * role choice and the big screen view. Remote decides which comes first: the constructor asks
 * whether it is running, and starting or stopping it from a button switches the view. Each switch
 * goes through clear_columns, which moves the old controls to retired_ and drops the pointers to
 * them; the next _process destroys them. While the big screen view is up, the controllers_changed
 * signal refills the phone list, and next_address rebuilds the view.
 */
#include "game/remote/remote_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/ui_kit.h"
#include "game/remote/qr_image.h"
#include "game/remote/remote.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

constexpr const char* TITLE = "TELEFOON ALS CONTROLLER";
constexpr const char* ROLE_STATUS =
    "Speel op één groot scherm (pc of tablet). Telefoons op hetzelfde wifi zijn de controllers.";
constexpr const char* ROLE_TEXT =
    "GROOT SCHERM: dit apparaat toont het spel.\nCONTROLLER: dit apparaat wordt een controller voor een "
    "groot "
    "scherm.\n\nGeen app? Elke telefoon kan meedoen via de browser: scan de QR-code op het grote scherm.";
constexpr const char* BIG_STATUS =
    "Scan de QR-code met de camera van je telefoon, of open Plofrand! → SPELEN → TELEFOON ALS CONTROLLER → "
    "DIT IS EEN CONTROLLER.";
constexpr const char* PORTS_BUSY = "Kan de controller-server niet starten (poort 8080/8081 bezet?)";
constexpr int BUTTON_SIZE = 30;
constexpr float BUTTON_WIDTH = 360.0f;

// The raw pointer is taken before the move, since child is empty afterwards; from then on the
// parent owns the node.
template <class T>
T* put(eng::Node& parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent.add_child(std::move(child));
    return raw;
}

// Mixes towards white and keeps the alpha: with amount 0.25 a channel of 0.4 becomes 0.4 + 0.6 *
// 0.25 = 0.55.
eng::Color lighten(eng::Color c, float amount) {
    return c.lerp(eng::Color(1, 1, 1, c.a), amount);
}

}  // namespace

RemoteScreen::RemoteScreen(Game& game, Remote& remote)
    : ui::CanvasLayer("RemoteScreen", 1), game_(game), remote_(remote) {
    add_child(UiKit::backdrop());
    auto* page = add<ui::VBoxContainer>("Page");
    page->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    page->separation = 16;
    auto* top = page->add<ui::CenterContainer>("Top");
    top->add_child(UiKit::banner(UiKit::t(TITLE), 48));
    status_ = put<ui::Label>(*page, UiKit::label("", 22, COLOR_CREAM, 4));
    status_->autowrap = true;
    status_->custom_minimum_size = Vec2(1100.0f, 0.0f);
    status_->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    status_->horizontal_alignment = ui::HAlign::Center;
    auto* columns = page->add<ui::HBoxContainer>("Columns");
    columns->separation = 40;
    columns->size_flags_vertical = ui::SIZE_EXPAND_FILL;
    columns->alignment = ui::BoxContainer::Alignment::Center;
    buttons_ = columns->add<ui::VBoxContainer>("Buttons");
    buttons_->separation = 12;
    content_ = columns->add<ui::VBoxContainer>("Content");
    content_->separation = 10;
    // Remote exists apart from this screen, so it may already be running here; the role choice is
    // then skipped.
    if (remote_.running())
        build_big_screen();
    else
        build_role_choice();
}

// Controls taken out of a view may be the button whose press is being handled: they go next frame.
void RemoteScreen::retire_children(eng::Node& parent) {
    while (parent.child_count() > 0) retired_.push_back(parent.remove_child(parent.child(0)));
}

void RemoteScreen::_process(double) {
    retired_.clear();
}

// The focus is set here because add_button skips it while there is no tree, as during
// construction. The signal is ignored during the role choice, which has no phone list.
void RemoteScreen::_ready() {
    changed_ = remote_.controllers_changed.connect(this, [this] {
        if (big_screen_) fill_phones();
    });
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return handle_input(ev); });
    if (!view_buttons_.empty()) view_buttons_.front()->grab_focus();
}

bool RemoteScreen::handle_input(const eng::InputEvent& ev) {
    if (!tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    back();
    return true;
}

// Has to run before a view is built. The pointers are reset along with the controls, because those
// are destroyed on the next frame: a null phones_ makes fill_phones return at once, and an empty
// qr_ makes the draw callback do nothing. status_ sits outside the columns and stays.
void RemoteScreen::clear_columns() {
    for (ui::Control* column : {static_cast<ui::Control*>(buttons_), static_cast<ui::Control*>(content_)})
        retire_children(*column);
    view_buttons_.clear();
    address_ = nullptr;
    phones_ = nullptr;
    qr_.clear();
}

ui::Button* RemoteScreen::add_button(const std::string& text) {
    auto* b = put<ui::Button>(*buttons_, UiKit::button(UiKit::t(text), BUTTON_SIZE, BUTTON_WIDTH));
    view_buttons_.push_back(b);
    // The size is 1 just after the first push, so the top button of a new view takes over the
    // focus from the one that was retired.
    if (view_buttons_.size() == 1 && tree()) b->grab_focus();
    return b;
}

void RemoteScreen::build_role_choice() {
    clear_columns();
    big_screen_ = false;
    status_->set_text(UiKit::t(ROLE_STATUS));
    status_->modulate = COLOR_CREAM;
    add_button("DIT IS HET GROTE SCHERM")->pressed.connect(this, [this] {
        if (!remote_.start()) {
            status_->set_text(UiKit::t(PORTS_BUSY));
            status_->modulate = COLOR_YELLOW;
            return;
        }
        build_big_screen();
    });
    add_button("DIT IS EEN CONTROLLER")->pressed.connect(this, [this] { game_.goto_screen("remote_pad"); });
    add_button("TERUG")->pressed.connect(this, [this] { back(); });
    auto* text = put<ui::Label>(*content_, UiKit::label(UiKit::t(ROLE_TEXT), 22, COLOR_CREAM, 0));
    text->autowrap = true;
    text->custom_minimum_size = Vec2(560.0f, 0.0f);
}

void RemoteScreen::build_big_screen() {
    clear_columns();
    big_screen_ = true;
    status_->set_text(UiKit::t(BIG_STATUS));
    status_->modulate = COLOR_CREAM;
    add_button("NAAR MULTIPLAYER")->pressed.connect(this, [this] {
        game_.setup().mode = "multi";
        game_.goto_screen("lobby");
    });
    add_button("TOERNOOI")->pressed.connect(this, [this] {
        game_.setup().mode = "tournament";
        game_.goto_screen("lobby");
    });
    add_button("SNEL SPEL")->pressed.connect(this, [this] {
        game_.set_quick_game();
        game_.goto_screen("car_select");
    });
    add_button("STOP CONTROLLERS")->pressed.connect(this, [this] {
        remote_.stop();
        build_role_choice();
    });
    add_button("TERUG")->pressed.connect(this, [this] { back(); });

    auto* columns = content_->add<ui::HBoxContainer>("BigScreen");
    columns->separation = 30;
    auto* left = columns->add<ui::VBoxContainer>("Address");
    std::string url = remote_.page_url();
    // Kept in a member because the draw callback reads it on later frames, after this function has
    // returned.
    qr_ = QrCode::encode(url);
    auto* code = left->add<ui::Control>("Qr");
    code->custom_minimum_size = Vec2(QR_AREA, QR_AREA);
    code->on_draw = [this](ui::Control& c) {
        if (qr_.empty()) return;
        QrLayout l = qr_layout(int(qr_.size()), int(c.size().x), int(c.size().y));
        if (l.cell <= 0) return;
        c.draw_rect(ui::Rect2(Vec2(float(l.left), float(l.top)), Vec2(float(l.side), float(l.side))),
                    eng::Color::hex(QR_LIGHT_COLOR));
        const eng::Color dark = eng::Color::hex(QR_DARK_COLOR);
        // The light square is already down, so only dark modules are drawn. Module 0 starts
        // QR_QUIET_ZONE cells in from the edge, which leaves the light margin that QR readers
        // need.
        for (size_t y = 0; y < qr_.size(); ++y)
            for (size_t x = 0; x < qr_[y].size(); ++x)
                if (qr_[y][x])
                    c.draw_rect(ui::Rect2(Vec2(float(l.left + (int(x) + QR_QUIET_ZONE) * l.cell),
                                               float(l.top + (int(y) + QR_QUIET_ZONE) * l.cell)),
                                          Vec2(float(l.cell), float(l.cell))),
                                dark);
    };
    address_ = put<ui::Label>(*left, UiKit::label(url, 26, COLOR_YELLOW, 0));
    address_->horizontal_alignment = ui::HAlign::Center;
    std::vector<std::string> addresses = remote_.addresses();
    if (addresses.size() > 1) {
        left->add_child(UiKit::label(UiKit::t("Werkt het niet? Kies een ander adres:"), 18, COLOR_CREAM, 0));
        std::vector<std::string> ranked = remote_.ranked_addresses();
        auto at = std::find(ranked.begin(), ranked.end(), addresses.front());
        // Counts from 1 for the player: if the first of addresses() is second of three in the
        // ranked list, the text ends in (2/3). An address missing from that list gives 0.
        int position = at == ranked.end() ? 0 : int(at - ranked.begin()) + 1;
        std::string text = UiKit::t("ANDER ADRES") + " (" + std::to_string(position) + "/" +
                           std::to_string(ranked.size()) + ")";
        auto* other = put<ui::Button>(*left, UiKit::button(text, 24, 300.0f));
        other->pressed.connect(this, [this] { next_address(); });
    } else if (addresses.empty()) {
        left->add_child(UiKit::label(UiKit::t("Geen wifi-netwerk gevonden"), 24, COLOR_YELLOW, 0));
    }
    auto* right = columns->add<ui::VBoxContainer>("Phones");
    right->custom_minimum_size = Vec2(260.0f, 0.0f);
    right->add_child(UiKit::label(UiKit::t("CONTROLLERS"), 28, COLOR_YELLOW, 4));
    phones_ = right->add<ui::VBoxContainer>("List");
    phones_->separation = 8;
    fill_phones();
}

// Rebuilds the whole list rather than patching rows. Without the big screen view phones_ is null
// and nothing happens; without phones a single label takes the place of the rows.
void RemoteScreen::fill_phones() {
    if (!phones_) return;
    retire_children(*phones_);
    std::vector<Remote::ControllerInfo> list = remote_.controllers();
    if (list.empty()) {
        phones_->add_child(UiKit::label(UiKit::t("Nog geen telefoons verbonden..."), 18, COLOR_CREAM, 0));
        return;
    }
    for (const Remote::ControllerInfo& c : list) {
        // The modulo keeps the index within the palette when there are more slots than colours:
        // with 4 colours, slot 5 would take colour 1. Slots count from 0, so slot 0 is shown as
        // P1.
        eng::Color colour = PLAYER_COLORS[size_t(c.slot % int(PLAYER_COLORS.size()))];
        auto* panel = phones_->add<ui::PanelContainer>("Phone");
        auto style = UiKit::box(COLOR_NAVY, colour, colour, 8.0f, 0.0f);
        style->border_width = {0.0f, 0.0f, 10.0f, 0.0f};
        panel->style = style;
        std::string name = c.name.empty() ? UiKit::t("TELEFOON") : c.name;
        panel->add_child(
            UiKit::label("P" + std::to_string(c.slot + 1) + "  " + name, 22, lighten(colour, 0.25f), 0));
    }
}

// Picks the ranked address after the current one, taken to be the first of addresses(). With three
// ranked, index 2 leads to 3 % 3 = 0, so it starts over; an unknown address leaves position at -1
// and leads to index 0. The empty check also prevents a modulo by zero.
void RemoteScreen::next_address() {
    std::vector<std::string> ranked = remote_.ranked_addresses();
    if (ranked.empty()) return;
    std::vector<std::string> addresses = remote_.addresses();
    int position = -1;
    if (!addresses.empty()) {
        auto at = std::find(ranked.begin(), ranked.end(), addresses.front());
        if (at != ranked.end()) position = int(at - ranked.begin());
    }
    remote_.set_preferred_address(ranked[size_t((position + 1) % int(ranked.size()))]);
    build_big_screen();
}

// Does not stop Remote. If it is still running when the screen opens again, the big screen view
// comes up directly.
void RemoteScreen::back() {
    game_.play_ui_click();
    game_.goto_screen("mode_select");
}

std::string RemoteScreen::status_text() const {
    return status_ ? status_->text() : "";
}

std::string RemoteScreen::address_text() const {
    return address_ ? address_->text() : "";
}

// Looks at two levels, because the notice for an empty list is a label directly in phones_, while
// a phone's label sits inside its panel.
std::vector<std::string> RemoteScreen::phone_lines() const {
    std::vector<std::string> out;
    if (!phones_) return out;
    for (const auto& owned : phones_->children()) {
        eng::Node* child = owned.get();
        if (auto* l = dynamic_cast<ui::Label*>(child)) out.push_back(l->text());
        for (const auto& inner_child : child->children())
            if (auto* l = dynamic_cast<ui::Label*>(inner_child.get())) out.push_back(l->text());
    }
    return out;
}

// Searches the left column first, then walks content_ with a stack for others, such as the one for
// another address. The match is on the start of the text, so "ANDER ADRES" finds "ANDER ADRES
// (2/3)"; an empty text matches the first button. Null when none fits.
ui::Button* RemoteScreen::button(const std::string& text) const {
    std::vector<ui::Button*> all(view_buttons_);
    std::vector<eng::Node*> stack{content_};
    while (!stack.empty()) {
        eng::Node* n = stack.back();
        stack.pop_back();
        if (auto* b = dynamic_cast<ui::Button*>(n)) all.push_back(b);
        for (const auto& c : n->children()) stack.push_back(c.get());
    }
    for (ui::Button* b : all)
        if (b->text().rfind(text, 0) == 0) return b;
    return nullptr;
}

void register_remote_screen(eng::SceneTree& tree) {
    tree.register_screen(RemoteScreen::SCREEN, [&tree]() -> std::unique_ptr<eng::Node> {
        // Both are looked up each time the screen is created, not at registration, and a missing
        // one gives no screen. The tree is captured by reference and must outlive the registered
        // function.
        Game* game = tree.ext<MatchContext>().game();
        Remote* remote = tree.service_as<Remote>(Remote::NODE_NAME);
        if (!game || !remote) return nullptr;
        return std::make_unique<RemoteScreen>(*game, *remote);
    });
}

}  // namespace pf
