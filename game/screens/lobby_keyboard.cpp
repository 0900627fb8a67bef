// Each slot's name keyboard: a grid of forty keys that controllers and phones walk with a cursor, a
// text field that the keyboard and the touch screen type into, and the save through the game's name rules.
#include "engine/core/utf8.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/player_name.h"
#include "game/core/services.h"
#include "game/core/ui_kit.h"
#include "game/screens/lobby.h"
#include "game/screens/lobby_keys.h"
#include "game/screens/lobby_widgets.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

std::shared_ptr<ui::StyleBoxFlat> field_box(eng::Color border) {
    auto box = std::make_shared<ui::StyleBoxFlat>();
    box->bg_color = COLOR_NAVY_DARK;
    box->set_corner_radius_all(10.0f);
    box->set_border_width_all(3.0f);
    box->border_color = border;
    box->content_margin = {8.0f, 4.0f, 8.0f, 4.0f};
    return box;
}

std::shared_ptr<ui::StyleBoxFlat> key_box(eng::Color bg, eng::Color edge) {
    auto box = std::make_shared<ui::StyleBoxFlat>();
    box->bg_color = bg;
    box->set_corner_radius_all(6.0f);
    box->set_border_width_all(2.0f);
    box->border_color = edge;
    box->content_margin = {0.0f, 2.0f, 0.0f, 2.0f};
    return box;
}

std::string capitals(const std::string& text) {
    std::string out;
    for (char32_t c : eng::utf8_decode(text)) eng::utf8_append(out, eng::upper_case(c));
    return out;
}

// The game font has no signs for the blank and the delete key; the system's sans has both.
std::shared_ptr<ui::Font> sign_font() {
    // Loaded once, on the first call, and shared by the sign keys of all slots. Where the system
    // lacks the font, the game's own font stands in, so the result is no worse than the other
    // keys' font.
    static std::shared_ptr<ui::Font> made = [] {
        auto f = ui::Font::load_system("DejaVu Sans:bold");
        return f ? f : UiKit::font();
    }();
    return made;
}

}  // namespace

// Builds the keyboard hidden, beside the slot's content in the same panel; _open_kb and _close_kb
// swap the two. The handlers hold the slot's number, not a reference, and look the slot up when
// they run.
void Lobby::build_keyboard(int i, ui::Control& panel) {
    LobbySlot& s = slots_[size_t(i)];
    auto* kb = panel.add<ui::VBoxContainer>("Keyboard");
    kb->separation = 6.0f;
    kb->alignment = ui::BoxContainer::Alignment::Center;
    kb->mouse_filter = ui::MouseFilter::Ignore;
    kb->hide();
    s.keyboard = kb;
    auto title = UiKit::label("JOUW NAAM", 24, game_.setup().player_color(i), 5);
    title->horizontal_alignment = ui::HAlign::Center;
    s.kb_title = static_cast<ui::Label*>(kb->add_child(std::move(title)));

    auto field = std::make_unique<ui::LineEdit>("Field");
    field->max_length = KB_NAME_MAX;
    field->placeholder_text = "NAAM";
    field->alignment = ui::HAlign::Center;
    field->font = UiKit::font();
    field->font_size = 22;
    field->font_color = COLOR_CREAM;
    field->caret_color = COLOR_YELLOW;
    field->style_normal = field_box(COLOR_CYAN);
    field->style_focus = field_box(COLOR_YELLOW);
    // The field takes focus by a click or by the explicit grab in _open_kb, so controllers walking
    // the keys do not land in it.
    field->focus_mode = ui::FocusMode::Click;
    s.kb_field = static_cast<ui::LineEdit*>(kb->add_child(std::move(field)));
    s.kb_field->text_changed.connect(this, [this, i](const std::string&) {
        ui::LineEdit* f = slots_[size_t(i)].kb_field;
        const std::string up = capitals(f->text());
        // Text already in capitals stops here, which also ends the round if set_text below raises
        // this signal again.
        if (up == f->text()) return;
        const size_t column = f->caret_column();
        f->set_text(up);
        // The caret is put back where the player was typing, so correcting a letter in the middle
        // does not throw it elsewhere. The clamp keeps it inside the text.
        f->set_caret_column(std::min(column, f->length()));
    });
    s.kb_field->text_submitted.connect(this, [this, i](const std::string&) { _close_kb(i, true); });

    auto* grid = kb->add<ui::GridContainer>("Keys");
    grid->columns = KB_COLS;
    grid->h_separation = 3.0f;
    grid->v_separation = 3.0f;
    grid->mouse_filter = ui::MouseFilter::Ignore;
    for (int k = 0; k < int(KB_KEYS.size()); ++k) {
        ui::Button* key = flat_button(*grid, kb_face(k), 16, COLOR_NAVY_DARK, COLOR_CREAM);
        key->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
        key->custom_minimum_size = Vec2(0.0f, 30.0f);
        key->font = k == KB_SPACE || k == KB_DELETE ? sign_font() : UiKit::font();
        key->pressed.connect(this, [this, i, k] { _kb_press(i, k); });
        // The position in kb_keys is the key's number in KB_KEYS; _kb_highlight compares it with
        // the cursor, so the buttons must be added in that order.
        s.kb_keys.push_back(key);
    }
    auto hint = UiKit::label("A/KRUISJE TYPEN - B/RONDJE WISSEN - START OK", 12, COLOR_CREAM, 3);
    hint->horizontal_alignment = ui::HAlign::Center;
    hint->autowrap = true;
    kb->add_child(std::move(hint));
    auto* buttons = kb->add<ui::HBoxContainer>("Buttons");
    buttons->separation = 6.0f;
    buttons->mouse_filter = ui::MouseFilter::Ignore;
    ui::Button* cancel = flat_button(*buttons, "ANNULEER", 16, COLOR_NAVY_DARK, COLOR_CREAM);
    cancel->set_name("Cancel");
    cancel->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    cancel->pressed.connect(this, [this, i] { _close_kb(i, false); });
    ui::Button* ok = flat_button(*buttons, "OK", 16, COLOR_YELLOW, COLOR_NAVY);
    ok->set_name("Ok");
    ok->size_flags_horizontal = ui::SIZE_EXPAND_FILL;
    ok->pressed.connect(this, [this, i] { _close_kb(i, true); });
}

// Gives an empty text as long as the slot's keyboard has not been built.
std::string Lobby::kb_text(int slot) const {
    const LobbySlot& s = slots_[size_t(slot)];
    return s.kb_field ? s.kb_field->text() : std::string();
}

void Lobby::_open_kb(int slot) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    // Only a joined slot that is not ready may type. The joined test also covers the reads of
    // *s.device further down, and an open keyboard is not reset by a second call.
    if (!s.joined() || s.ready || s.kb_open) return;
    s.kb_open = true;
    s.kb_cursor = 0;
    s.kb_field->set_text(_slot_name(slot));
    s.kb_field->set_caret_column(s.kb_field->length());
    s.content->hide();
    s.keyboard->show();
    // The preview is hidden behind the keyboard, so its view stops drawing; show_panel sets it
    // going again once kb_open is false.
    if (s.view) s.view->set_update_mode(eng::ViewportUpdate::Disabled);
    _kb_highlight(slot);
    game_.play_ui_click();
    // Only the touch screen and the keyboard type into the field itself. Controllers and phones
    // work through _kb_button, and focus for them would make on_input hand the real keyboard's
    // keys to this field.
    if (*s.device == DEVICE_TOUCH || *s.device == DEVICE_KEYBOARD) {
        s.kb_field->grab_focus();
        s.kb_field->set_caret_column(s.kb_field->length());
    }
}

// The one way out of the keyboard, for saving and cancelling alike. With save false the typed text
// is dropped and the slot's name stays as it was.
void Lobby::_close_kb(int slot, bool save) {
    if (slot < 0 || slot >= SLOTS) return;
    LobbySlot& s = slots_[size_t(slot)];
    if (!s.kb_open) return;
    // Cleared before anything else, so a second close arriving during the steps below returns at
    // the test above and cannot save or click twice.
    s.kb_open = false;
    if (save) {
        const std::string text = s.kb_field->text();
        game_.set_player_name(slot, text);
        // A phone is also told its name, in the normalized form, provided the remote service is
        // there.
        if (s.device && is_phone(*s.device))
            if (RemoteService* r = remote()) r->set_name_of_device(*s.device, normalize_player_name(text));
    }
    // While the field has focus, on_input leaves every key to it; releasing it lets the keyboard
    // drive the lobby again.
    if (s.kb_field->has_focus()) s.kb_field->release_focus();
    if (tree()) tree()->ext<ui::UiRoot>().show_virtual_keyboard(false, ui::Rect2());
    s.keyboard->hide();
    s.content->show();
    game_.play_ui_click();
    _refresh();
}

// Buttons of a slot that is typing, sent here by _device_button. The cursor is held by reference,
// so the moves write straight into the slot; the click and the new highlight follow for moves
// only, as _kb_press and _close_kb do their own.
void Lobby::_kb_button(int slot, int b) {
    LobbySlot& s = slots_[size_t(slot)];
    int& c = s.kb_cursor;
    switch (b) {
        case A:
            _kb_press(slot, c);
            return;
        case B:
            // B deletes while there is text and cancels once there is none: with "AB" typed, the
            // first two presses erase and the third closes without saving.
            if (s.kb_field->text().empty()) {
                _close_kb(slot, false);
                return;
            }
            _kb_press(slot, KB_DELETE);
            return;
        case START:
        case Y:
            _close_kb(slot, true);
            return;
        case LEFT:
            c = kb_move(c, KbMove::Left);
            break;
        case RIGHT:
            c = kb_move(c, KbMove::Right);
            break;
        case UP:
            c = kb_move(c, KbMove::Up);
            break;
        case DOWN:
            c = kb_move(c, KbMove::Down);
            break;
        default:
            return;
    }
    game_.play_ui_click();
    _kb_highlight(slot);
}

void Lobby::_kb_press(int slot, int key) {
    if (slot < 0 || slot >= SLOTS || key < 0 || key >= int(KB_KEYS.size())) return;
    LobbySlot& s = slots_[size_t(slot)];
    // A press that arrives after the keyboard has closed must not change the text.
    if (!s.kb_open) return;
    // OK is handled here because kb_type knows no such key and would return the text unchanged.
    if (key == KB_OK) {
        _close_kb(slot, true);
        return;
    }
    s.kb_field->set_text(kb_type(s.kb_field->text(), key));
    s.kb_field->set_caret_column(s.kb_field->length());
    // The cursor follows the pressed key, whether it was tapped or chosen, so B, which presses the
    // delete key, also takes the cursor there.
    s.kb_cursor = key;
    game_.play_ui_click();
    _kb_highlight(slot);
}

void Lobby::_kb_highlight(int slot) {
    LobbySlot& s = slots_[size_t(slot)];
    // Controllers and phones have numbers from 0 up. Touch and keyboard players point or type
    // directly, so their grid shows no cursor.
    const bool cursor = s.device && *s.device >= 0;
    for (int k = 0; k < int(s.kb_keys.size()); ++k) {
        ui::Button& key = *s.kb_keys[size_t(k)];
        const bool on = cursor && k == s.kb_cursor;
        key.style_normal =
            on ? key_box(COLOR_YELLOW, eng::Color(1, 1, 1)) : key_box(COLOR_NAVY_DARK, COLOR_CYAN);
        // Hover takes the same look, so a mouse resting on a key cannot be mistaken for the
        // cursor.
        key.style_hover = key.style_normal;
        key.font_color = on ? COLOR_NAVY : COLOR_CREAM;
        key.font_hover_color = key.font_color;
        key.queue_redraw();
    }
}

}  // namespace pf
