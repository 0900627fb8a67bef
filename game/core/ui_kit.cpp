/*
 * Makes the kit's fonts, labels, style boxes, buttons and banners, and translates their texts. A
 * screen asks for a control, gets sole ownership, and adds it to its own tree; the fonts behind it
 * are loaded once and shared. Texts mostly stay as catalogue keys until drawn, through the hook
 * that attach() puts on the tree's UI root, while t() answers at once from the tree attached last.
 * Buttons carry their resting colours as metadata, which the focus handlers read back whenever
 * focus comes or goes.
 */
#include "game/core/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/translation.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_root.h"

namespace pf {

using eng::Color;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// Borrowed, not owned: attach() sets it and the TreeLink of that tree clears it. While it is null,
// t() returns its text unchanged.
eng::SceneTree* attached_tree = nullptr;

// Lives in the attached tree as an extension: when the tree goes, `t` stops reaching into it.
struct TreeLink {
    eng::SceneTree* tree = nullptr;
    ~TreeLink() {
        // If a second tree was attached after this one, the pointer already belongs to that tree
        // and must survive the end of the first.
        if (attached_tree == tree) attached_tree = nullptr;
    }
};

std::shared_ptr<ui::Font> load_game_font() {
    // The set-up installs the font as web font (FreeType reads those too) when no .ttf is shipped.
    const std::string ttf = UiKit::FONT_PATH;
    // Cuts the extension: "fonts/LilitaOne-Regular.ttf" becomes "fonts/LilitaOne-Regular", to
    // which the web font endings are added.
    const std::string stem = ttf.substr(0, ttf.rfind('.'));
    for (const std::string& name : {ttf, stem + ".woff2", stem + ".woff"})
        if (auto path = eng::Assets::find(name))
            if (auto f = ui::Font::load(path->string())) return f;
    // The heaviest face the system has. fontconfig answers every name with its nearest match, so a face
    // counts only when its family is the one asked for; the bold sans of every Linux install ends the list.
    for (const char* family : {"Arial Black", "Impact", "Roboto"}) {
        auto f = ui::Font::load_system(std::string(family) + ":weight=210");
        if (f && f->family_name() == family) return f;
    }
    if (auto f = ui::Font::load_system()) return f;
    // Every text would be an empty pill; say what was missing so the player can install one.
    std::string folders;
    for (const auto& root : eng::Assets::roots()) folders += (folders.empty() ? "" : ", ") + root.string();
    eng::Log::warning("[ui] no font at all: none of " + ttf + ", " + stem + ".woff2, " + stem +
                      ".woff in the asset folders (" + (folders.empty() ? "none" : folders) +
                      "), and fontconfig found none of Arial Black, Impact, Roboto, DejaVu Sans:bold, "
                      "sans-serif: texts are left blank");
    // Callers have to live with null: font_italic() passes it on and fit_size() then leaves the
    // size alone.
    return nullptr;
}

Color darkened(Color c, float factor) {
    return Color(c.r * factor, c.g * factor, c.b * factor, c.a);
}

// Swaps only the normal box and font colour. The hover and pressed looks are set once in button()
// and hold for any resting colours.
void style_button(ui::Button& b, Color rest_bg, Color rest_accent, bool focused) {
    b.style_normal = focused ? UiKit::box(COLOR_YELLOW, UiKit::NONE, COLOR_CYAN)
                             : UiKit::box(rest_bg, UiKit::NONE, rest_accent);
    b.font_color = focused ? COLOR_NAVY : COLOR_CREAM;
    b.queue_redraw();
}

}  // namespace

// ---------------- fonts and texts ----------------

std::shared_ptr<ui::Font> UiKit::font() {
    // The search runs on the first call only. A null result is kept too, so the missing-font
    // warning is not repeated for every label.
    static std::shared_ptr<ui::Font> made = load_game_font();
    return made;
}

std::shared_ptr<ui::Font> UiKit::font_italic() {
    // Slanted by the same SKEW as the boxes, so that text and panel edges lean alike.
    static std::shared_ptr<ui::Font> made = font() ? font()->slanted(SKEW) : nullptr;
    return made;
}

void UiKit::attach(eng::SceneTree& tree) {
    attached_tree = &tree;
    tree.ext<TreeLink>().tree = &tree;
    ui::UiRoot& root = tree.ext<ui::UiRoot>();
    root.bind(&tree);
    if (!root.translate) {
        eng::SceneTree* tp = &tree;
        // The catalogue is looked up at each call rather than captured, so it can join the tree
        // after attach() has run. Without one the text is shown as it is.
        root.translate = [tp](const std::string& s) {
            const eng::Translation* tr = tp->find_ext<eng::Translation>();
            return tr ? tr->translate(s) : s;
        };
    }
}

std::string UiKit::t(const std::string& text) {
    if (!attached_tree || text.empty()) return text;
    const eng::Translation* tr = attached_tree->find_ext<eng::Translation>();
    return tr ? tr->translate(text) : text;
}

std::string UiKit::t_pad(const std::string& text) {
    size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') ++blanks;
    // With two leading blanks and the key "GO", this gives two blanks plus t("GO"). A text of
    // blanks alone comes back unchanged, as t() returns an empty text early.
    return text.substr(0, blanks) + t(text.substr(blanks));
}

// ---------------- labels, panels, buttons, banners ----------------

std::unique_ptr<ui::Label> UiKit::label(const std::string& text, int size, Color color, int outline) {
    // The text goes in untranslated; the UI root's hook translates it at drawing, so translating
    // here as well would look up an already translated text.
    auto l = std::make_unique<ui::Label>(text);
    l->font = font_italic();
    l->font_size = size;
    l->font_color = color;
    l->shadow_color = SHADOW;
    l->shadow_offset = Vec2(0, 4);
    if (outline > 0) {
        l->outline_size = outline;
        l->outline_color = COLOR_NAVY_DARK;
    }
    // Lets the pointer through to whatever the text lies on.
    l->mouse_filter = ui::MouseFilter::Ignore;
    return l;
}

std::shared_ptr<ui::StyleBoxFlat> UiKit::box(Color bg, Color border, Color accent, float radius, float skew) {
    auto s = std::make_shared<ui::StyleBoxFlat>();
    s->bg_color = bg;
    s->skew = Vec2(skew, 0.0f);
    s->set_corner_radius_all(radius);
    // A fully transparent colour, such as NONE, means that this part is left out.
    const bool has_border = border.a > 0.0f;
    const bool has_accent = accent.a > 0.0f;
    if (has_border) {
        s->set_border_width_all(5);
        s->border_color = border;
    }
    if (has_accent) {
        s->border_width[ui::SIDE_RIGHT] = 10;
        // The box has a single border colour. With a border present the accent only widens the
        // right edge from 5 to 10, and the border's colour stays.
        if (!has_border) s->border_color = accent;
    }
    s->shadow_color = SHADOW;
    s->shadow_size = 6;
    s->shadow_offset = Vec2(0, 6);
    s->content_margin = {34, 14, 34, 14};
    return s;
}

void UiKit::set_button_rest(ui::Button& b, Color bg, Color accent) {
    // Both colours are stored before restyling, because later focus changes read them from here. A
    // button that holds focus now stays yellow and shows the new look once focus leaves.
    b.set_meta("kit_rest_bg", bg);
    b.set_meta("kit_rest_accent", accent);
    style_button(b, bg, accent, b.has_focus());
}

std::unique_ptr<ui::Button> UiKit::button(const std::string& text, int size, float min_width) {
    // A text with leading blanks matches no catalogue key, so it is translated here without them.
    // Any other text stays a key for the hook at drawing.
    auto b = std::make_unique<ui::Button>(!text.empty() && text[0] == ' ' ? t_pad(text) : text);
    ui::Button* raw = b.get();
    b->focus_mode = ui::FocusMode::All;
    b->focus_on_hover = true;
    // The height follows the font: size 52 gives at least 98.8.
    b->custom_minimum_size = Vec2(min_width, 1.9f * float(size));
    b->alignment = ui::HAlign::Left;
    b->font = font_italic();
    b->font_size = size;
    b->style_normal = box(COLOR_NAVY, NONE, COLOR_CYAN);
    b->style_hover = box(COLOR_YELLOW, NONE, COLOR_CYAN);
    b->style_pressed = box(darkened(COLOR_YELLOW, 0.85f), NONE, COLOR_CYAN);
    // No extra focus frame: the focused look comes from style_button() exchanging the normal box.
    b->style_focus = std::make_shared<ui::StyleBoxEmpty>();
    b->font_color = COLOR_CREAM;
    b->font_hover_color = COLOR_NAVY;
    b->font_pressed_color = COLOR_NAVY;
    b->font_hover_pressed_color = COLOR_NAVY;
    b->font_focus_color = COLOR_NAVY;
    // These must match the normal box above, or the button would change its resting look after its
    // first loss of focus.
    b->set_meta("kit_rest_bg", COLOR_NAVY);
    b->set_meta("kit_rest_accent", COLOR_CYAN);
    // Reads the metadata when focus changes, not when the button is made; that is how
    // set_button_rest() takes effect later. The raw pointer stays valid when ownership moves to
    // the caller.
    auto restyle = [raw](bool focused) {
        style_button(*raw, raw->get_meta("kit_rest_bg").as_color(COLOR_NAVY),
                     raw->get_meta("kit_rest_accent").as_color(COLOR_CYAN), focused);
    };
    b->focus_entered.connect(raw, [restyle] { restyle(true); });
    b->focus_exited.connect(raw, [restyle] { restyle(false); });
    return b;
}

std::unique_ptr<ui::Button> UiKit::pad_button(const std::string& badge, Color badge_color,
                                              const std::string& text, int size) {
    // The six blanks keep the text clear of the badge; button() preserves them and translates the
    // rest.
    auto b = button("      " + text, size, 0.0f);
    // Undoes the focus settings of button(), so neither navigation nor hovering moves the focus
    // here.
    b->focus_mode = ui::FocusMode::None;
    b->focus_on_hover = false;
    const float d = 1.2f * float(size);
    // Centres the badge in the button's minimum height: at size 40 the button is 76 high and the
    // badge 48, which leaves 14 above and below.
    const float top = (1.9f * float(size) - d) / 2.0f;
    auto* disc = b->add<ui::Panel>("Badge");
    auto style = std::make_shared<ui::StyleBoxFlat>();
    style->bg_color = badge_color;
    style->set_corner_radius_all(100);
    style->set_border_width_all(4);
    style->border_color = Color(1, 1, 1, 0.85f);
    style->corner_detail = 16;
    disc->style = style;
    disc->offset = {18, top, 18 + d, top + d};
    // The badge and its text ignore the mouse, so a press on them still reaches the button.
    disc->mouse_filter = ui::MouseFilter::Ignore;
    auto* mark = disc->add<ui::Label>(badge, "BadgeText");
    mark->font = font();
    mark->font_size = int(std::floor(0.8f * float(size)));
    mark->font_color = Color(1, 1, 1);
    mark->horizontal_alignment = ui::HAlign::Center;
    mark->vertical_alignment = ui::VAlign::Center;
    mark->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    mark->mouse_filter = ui::MouseFilter::Ignore;
    return b;
}

std::unique_ptr<ui::PanelContainer> UiKit::banner(const std::string& text, int size,
                                                  const std::string& accent) {
    auto panel = std::make_unique<ui::PanelContainer>("Banner");
    auto style = box(COLOR_NAVY, NONE, NONE, 16);
    // Set by hand because box() can put an accent on the right edge only.
    style->border_width = {0, 0, 0, 10};
    style->border_color = COLOR_CYAN;
    style->content_margin = {40, 6, 40, 10};
    panel->style = style;
    panel->mouse_filter = ui::MouseFilter::Ignore;
    auto* row = panel->add<ui::HBoxContainer>("Row");
    row->separation = 26;
    row->alignment = ui::BoxContainer::Alignment::Center;
    row->mouse_filter = ui::MouseFilter::Ignore;
    const float flag = 0.55f * float(size);
    // Takes the raw pointer before the child is moved into the parent, and returns it with its own
    // type so that the caller can name it. The child keeps its own height, centred in the row.
    auto place = [](ui::Control* parent, auto child) {
        auto* raw = child.get();
        raw->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
        parent->add_child(std::move(child));
        return raw;
    };
    place(row, checker(flag));
    // The main text goes in before the accent because banner_label() answers with the first label;
    // the flags are plain controls and do not count.
    place(row, label(text, size, COLOR_CREAM))->set_name("Text");
    if (!accent.empty()) place(row, label(accent, size, COLOR_YELLOW))->set_name("Accent");
    place(row, checker(flag));
    return panel;
}

int UiKit::fit_size(const ui::Label& label, int size, float width) {
    constexpr int SMALLEST = 8;
    const std::shared_ptr<ui::Font> f = label.font ? label.font : font_italic();
    // Without a font nothing can be measured, and a size of 8 or less is returned as it came, not
    // raised to 8.
    if (!f || size <= SMALLEST) return size;
    const std::string shown = label.displayed_text();
    // Width of the widest line at size s, plus the outline on both sides and the lean of the
    // slant: an ascent of 50 adds 9.
    auto needed = [&](int s) {
        float widest = 0.0f;
        size_t from = 0;
        // With "<=" an empty last line is still measured; from then moves past the end and the
        // loop stops.
        while (from <= shown.size()) {
            size_t to = shown.find('\n', from);
            if (to == std::string::npos) to = shown.size();
            widest = std::max(widest, f->string_width(std::string_view(shown).substr(from, to - from), s));
            from = to + 1;
        }
        return widest + 2.0f * float(label.outline_size) + SKEW * f->ascent(s);
    };
    const float at_size = needed(size);
    // A width of zero or less gives 8. Past this line the width is positive and smaller than
    // at_size, so the estimate below divides safely and starts under the full size.
    if (at_size <= width || !(width > 0.0f)) return width > 0.0f ? size : SMALLEST;
    // Widths do not grow strictly with the size (glyphs snap to whole pixels): step from the estimate.
    int s = std::max(SMALLEST, int(std::floor(float(size) * width / at_size)));
    while (s > SMALLEST && needed(s) > width) --s;
    while (s + 1 < size && needed(s + 1) <= width) ++s;
    // Example: size 72 needs 900 and 600 is there, so the estimate is 48. It shrinks while too
    // wide, then grows while the next size fits, staying below 72, which was already found too
    // wide.
    return s;
}

ui::Label* UiKit::banner_label(ui::Control& banner) {
    return banner.find_child_of_type<ui::Label>();
}

}  // namespace pf
