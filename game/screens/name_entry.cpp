/*
 * Builds a form whose text field is the single place the name lives until the end. Typing,
 * on-screen keys and the starting value pass through filter_name, so the field is brought back to
 * allowed characters after each change. Both buttons, the field's submit signal and the cancel
 * action lead to finish(), which runs its steps once, writes the results through the references in
 * Links and then changes screen. The handlers are connected in build(), while the input handler
 * and the first focus wait until the screen is in the tree.
 */
#include "game/screens/name_entry.h"

#include <algorithm>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "engine/core/utf8.h"
#include "game/core/catalog.h"
#include "game/core/player_name.h"
#include "game/core/ui_kit.h"
#include "game/screens/name_filter.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

constexpr int TITLE_SIZE = 64;
constexpr int LINE_SIZE = 28;
constexpr int FIELD_SIZE = 52;
constexpr Vec2 FIELD_MIN{640.0f, 92.0f};
constexpr int KEY_SIZE = 28;
constexpr float KEY_WIDTH = 70.0f;
constexpr float WIDE_KEY_WIDTH = 150.0f;
constexpr float KEY_GAP = 8.0f;
constexpr int BUTTON_SIZE = 40;
constexpr float BUTTON_WIDTH = 300.0f;
constexpr const char* NO_NAME = "SPELER";

// Makes the box round the text field; the normal and focused styles differ in border colour alone.
std::shared_ptr<ui::StyleBoxFlat> field_box(eng::Color border) {
    auto box = std::make_shared<ui::StyleBoxFlat>();
    box->bg_color = COLOR_NAVY_DARK;
    box->set_corner_radius_all(14.0f);
    box->set_border_width_all(4.0f);
    box->border_color = border;
    box->skew = Vec2(UiKit::SKEW * 0.5f, 0.0f);
    box->content_margin = {24.0f, 10.0f, 24.0f, 10.0f};
    return box;
}

ui::Label* centred(ui::Control& parent, std::unique_ptr<ui::Label> label) {
    label->horizontal_alignment = ui::HAlign::Center;
    return static_cast<ui::Label*>(parent.add_child(std::move(label)));
}

}  // namespace

// Links holds references to the name, the asked flag and the return screen, so those must outlive
// this object. It is stored before build(), which reads the name and decides from the two flags
// whether to make keys.
NameEntry::NameEntry(Links links) : ui::CanvasLayer(NODE_NAME, 1), links_(std::move(links)) {
    build();
}

NameEntry::~NameEntry() = default;

void NameEntry::build() {
    add_child(UiKit::backdrop());
    auto* centre = add<ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    centre->mouse_filter = ui::MouseFilter::Ignore;
    auto* panel = centre->add<ui::PanelContainer>("Panel");
    panel->style = UiKit::box(COLOR_NAVY, COLOR_NAVY_DARK, COLOR_CYAN, 26.0f, 0.0f);
    auto* column = panel->add<ui::VBoxContainer>("Column");
    column->separation = 14.0f;
    column->alignment = ui::BoxContainer::Alignment::Center;

    centred(*column, UiKit::label("HOE HEET JE?", TITLE_SIZE, COLOR_YELLOW, 10));
    centred(*column, UiKit::label("Je naam staat boven je auto en op het podium", LINE_SIZE, COLOR_CREAM, 4));

    auto field = std::make_unique<ui::LineEdit>("Field");
    field->max_length = NAME_MAX_LEN;
    field->placeholder_text = "JOUW NAAM";
    field->alignment = ui::HAlign::Center;
    field->font = UiKit::font_italic();
    field->font_size = FIELD_SIZE;
    field->font_color = COLOR_CREAM;
    field->caret_color = COLOR_YELLOW;
    field->style_normal = field_box(COLOR_CYAN);
    field->style_focus = field_box(COLOR_YELLOW);
    field->custom_minimum_size = FIELD_MIN;
    field->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    field->focus_mode = ui::FocusMode::All;
    field->virtual_keyboard_enabled = !links_.web;
    // The default name "SPELER" counts as no name, so the field starts empty and can show its
    // placeholder. Another stored name is filtered like typed text: "Bob!" shows as "BOB".
    field->set_text(links_.player_name == NO_NAME ? std::string() : filter_name(links_.player_name));
    field->set_caret_column(field->length());
    field_ = static_cast<ui::LineEdit*>(column->add_child(std::move(field)));
    field_->text_changed.connect(this, [this](const std::string&) { apply_filter(); });
    field_->text_submitted.connect(this, [this](const std::string&) { save(); });

    if (links_.web || links_.pad_connected) {
        auto* block = column->add<ui::VBoxContainer>("Keys");
        block->separation = KEY_GAP;
        block->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
        for (size_t r = 0; r < KEY_ROWS.size(); ++r) {
            auto* row = block->add<ui::HBoxContainer>("Row" + std::to_string(r + 1));
            row->separation = KEY_GAP;
            row->alignment = ui::BoxContainer::Alignment::Center;
            std::vector<std::string> captions;
            for (char c : KEY_ROWS[r]) captions.emplace_back(1, c);
            // The two word keys follow the last row's seven characters, which makes nine keys
            // there against ten in the other rows.
            if (r + 1 == KEY_ROWS.size()) captions.insert(captions.end(), {SPACE_KEY, DELETE_KEY});
            std::vector<ui::Button*> buttons;
            for (const std::string& caption : captions) {
                // The captions taken from KEY_ROWS are one byte long, so only SPATIE and WIS come
                // out wide.
                const bool wide = caption.size() > 1;
                auto b = UiKit::button(caption, KEY_SIZE, wide ? WIDE_KEY_WIDTH : KEY_WIDTH);
                b->alignment = ui::HAlign::Center;
                b->set_name("Key_" + caption);
                ui::Button* raw = static_cast<ui::Button*>(row->add_child(std::move(b)));
                raw->pressed.connect(this, [this, caption] { press_key(caption); });
                buttons.push_back(raw);
            }
            keys_.push_back(std::move(buttons));
        }
    }

    auto* actions = column->add<ui::HBoxContainer>("Actions");
    actions->separation = 30.0f;
    actions->size_flags_horizontal = ui::SIZE_SHRINK_CENTER;
    auto action = [actions](const char* text, const char* name) {
        auto b = UiKit::button(text, BUTTON_SIZE, BUTTON_WIDTH);
        b->alignment = ui::HAlign::Center;
        b->set_name(name);
        return static_cast<ui::Button*>(actions->add_child(std::move(b)));
    };
    skip_ = action("OVERSLAAN", "Skip");
    save_ = action("OPSLAAN", "Save");
    skip_->pressed.connect(this, [this] { skip(); });
    save_->pressed.connect(this, [this] { save(); });
    link_focus();
}

void NameEntry::link_focus() {
    // With no key block the field and the two buttons are linked directly. Returning here also
    // matters for the code below, which reads the first key without a test.
    if (keys_.empty()) {
        field_->set_focus_neighbor(ui::SIDE_BOTTOM, save_);
        skip_->set_focus_neighbor(ui::SIDE_TOP, field_);
        save_->set_focus_neighbor(ui::SIDE_TOP, field_);
        return;
    }
    field_->set_focus_neighbor(ui::SIDE_BOTTOM, keys_[0][0]);
    // Up and down keep the column, or land on the last key of a shorter row.
    for (size_t r = 0; r < keys_.size(); ++r)
        for (size_t c = 0; c < keys_[r].size(); ++c) {
            // The rows differ in length, so the column is clamped to the neighbouring row. Down
            // from "3", index 9, gives min(9, 8) = 8 and lands on WIS; up from WIS, index 8, lands
            // on "2".
            if (r > 0)
                keys_[r][c]->set_focus_neighbor(ui::SIDE_TOP,
                                                keys_[r - 1][std::min(c, keys_[r - 1].size() - 1)]);
            if (r + 1 < keys_.size())
                keys_[r][c]->set_focus_neighbor(ui::SIDE_BOTTOM,
                                                keys_[r + 1][std::min(c, keys_[r + 1].size() - 1)]);
        }
}

void NameEntry::_enter_tree() {
    ui::CanvasLayer::_enter_tree();
    // A second entry must not add the input handler again or take the focus away from where it
    // was.
    if (entered_) return;
    entered_ = true;
    eng::InputServer::of(*tree()).add_handler(this, eng::InputStage::ScreenEarly,
                                              [this](const eng::InputEvent& ev) { return on_input(ev); });
    // A controller player starts on the first key, "A". In a browser without a controller the keys
    // are there too, but the field gets the focus for typing.
    if (!keys_.empty() && links_.pad_connected)
        keys_[0][0]->grab_focus();
    else
        field_->grab_focus();
}

// Finds a key by the node name build() gave it. The result is null for an unknown caption, and for
// every caption when the screen has no keys.
ui::Button* NameEntry::key(const std::string& caption) const {
    for (const auto& row : keys_)
        for (ui::Button* b : row)
            if (b->name() == "Key_" + caption) return b;
    return nullptr;
}

// Cleans the field after a change. Text that is already clean is left alone, which also ends the
// chain if setting the text signals another change. The caret is clamped to the shorter text:
// "AB!" with the caret at 3 becomes "AB" with the caret at 2.
void NameEntry::apply_filter() {
    const std::string& text = field_->text();
    const std::string clean = filter_name(text);
    if (clean == text) return;
    const size_t column = field_->caret_column();
    field_->set_text(clean);
    field_->set_caret_column(std::min(column, field_->length()));
}

void NameEntry::press_key(const std::string& key) {
    if (finished_) return;
    if (key == DELETE_KEY) {
        // Works on whole characters and not bytes, so an accented capital, two bytes in UTF-8,
        // goes in one press. It takes the last character wherever the caret stands.
        std::u32string chars = eng::utf8_decode(field_->text());
        if (chars.empty()) return;
        chars.pop_back();
        const size_t column = field_->caret_column();
        field_->set_text(eng::utf8_encode(chars));
        field_->set_caret_column(std::min(column, field_->length()));
        return;
    }
    // A full field of twelve characters ignores further keys; WIS has returned above and still
    // works.
    if (int(field_->length()) >= NAME_MAX_LEN) return;
    const size_t column = field_->caret_column();
    // Keys add at the end whatever the caret's place, so a controller player never types into the middle.
    field_->set_text(field_->text() + (key == SPACE_KEY ? std::string(" ") : key));
    field_->set_caret_column(column);
    apply_filter();
}

bool NameEntry::on_input(const eng::InputEvent& ev) {
    // Once the screen is finished, cancel is no longer claimed here. Otherwise it counts as
    // skipping, so the name stays as it was.
    if (finished_ || !tree()) return false;
    if (!eng::InputServer::of(*tree()).map().event_is_action_pressed(ev, "ui_cancel")) return false;
    skip();
    return true;
}

void NameEntry::hide_keyboard() {
    if (!tree()) return;
    tree()->ext<ui::UiRoot>().show_virtual_keyboard(false, ui::Rect2());
}

// Both ways out end here, and the flag set first makes a second call do nothing. The name and the
// asked mark are written before save_progress, so that the save includes them. The change of
// screen comes last, after everything that still needs this object.
void NameEntry::finish(bool store) {
    if (finished_) return;
    finished_ = true;
    if (store) {
        const std::string name = trim_blanks(field_->text());
        // A name of blanks only is dropped and the old name stays, though the question still
        // counts as answered.
        if (!name.empty()) links_.player_name = name;
    }
    links_.name_asked = true;
    if (links_.save_progress) links_.save_progress();
    hide_keyboard();
    if (store && links_.play_click) links_.play_click();
    if (links_.go) links_.go(links_.name_return);
}

void NameEntry::save() {
    finish(true);
}

void NameEntry::skip() {
    finish(false);
}

}  // namespace pf
