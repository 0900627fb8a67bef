// Renders a small interface test screen headless and writes docs/screenshots/ui.png: panels, buttons (one
// focused), labels with outline and shadow, slanted text, a text field, a meter, drawn icons and confetti.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/image/image_io.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/particles_2d.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Horizontal lean shared by the panel style boxes and by the slanted font made in main, so text
// and panel edges tilt by the same factor. Changing it moves both together.
constexpr float SKEW = 0.18f;
const Color NAVY = Color::hex(0x14213d), NAVY_DARK = Color::hex(0x0b1426), YELLOW = Color::hex(0xffd21f),
            CYAN = Color::hex(0x2ee6f0), CREAM = Color::hex(0xfff4dc);

// Builds a fresh style on every call, so a caller may go on changing the result without touching
// any other panel. An accent with zero alpha means no accent bar: the border fields then keep
// their defaults.
std::shared_ptr<StyleBoxFlat> panel_style(Color bg, Color accent) {
    auto s = std::make_shared<StyleBoxFlat>();
    s->bg_color = bg;
    s->skew = Vec2(SKEW, 0);
    s->set_corner_radius_all(14);
    if (accent.a > 0) {
        s->border_width[SIDE_RIGHT] = 10;
        s->border_color = accent;
    }
    s->shadow_color = Color(0, 0, 0, 0.35f);
    s->shadow_size = 6;
    s->shadow_offset = Vec2(0, 6);
    s->content_margin = {34, 14, 34, 14};
    return s;
}

// Fills an opaque RGBA texture that blends from a at the top left towards b, mostly downwards with
// a slight drift to the right. Both sizes must be above zero, since they are divisors.
std::shared_ptr<UiTexture> gradient(int w, int h, Color a, Color b) {
    auto t = std::make_shared<UiTexture>(w, h, 4);
    auto& px = t->edit_pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The float factors come first so that x / w and y / h are not integer divisions. The
            // weights add up to nearly 1.3 but are divided by 1.09, so the clamp is needed: at 64
            // by 64 the rightmost column already reaches b at row 51, where (0.295 + 0.797) / 1.09
            // is just above 1.
            float k = std::clamp((0.3f * x / w + 1.0f * y / h) / 1.09f, 0.0f, 1.0f);
            Color c = a.lerp(b, k);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // The casts truncate and do not clamp, so the colour channels have to lie between 0
            // and 1.
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
        }
    return t;
}

// Focus is shown by swapping the normal style and font colour in two handlers, while the separate
// focus style is left empty. The unfocused look is therefore written twice, here and in the
// focus_exited handler, and both must change together.
Button* menu_button(Control* parent, const std::string& text, const std::shared_ptr<Font>& italic) {
    auto* b = parent->add<Button>(text);
    b->font = italic;
    b->font_size = 34;
    b->alignment = HAlign::Left;
    // The 34 repeats the font size, giving a minimum height of 1.9 * 34 = 64.6; change the two
    // together.
    b->custom_minimum_size = Vec2(380, 1.9f * 34);
    b->style_normal = panel_style(NAVY, CYAN);
    b->style_hover = panel_style(YELLOW, CYAN);
    b->style_pressed = panel_style(Color(YELLOW.r * 0.85f, YELLOW.g * 0.85f, YELLOW.b * 0.85f), CYAN);
    b->style_focus = std::make_shared<StyleBoxEmpty>();
    b->font_color = CREAM;
    // Hover and pressed backgrounds are both yellow, so all three states need the dark text.
    b->font_hover_color = b->font_pressed_color = b->font_hover_pressed_color = NAVY;
    b->focus_on_hover = true;
    // Focus looks like the pointer over it: the yellow panel with navy text.
    b->focus_entered.connect(b, [b] {
        b->style_normal = panel_style(YELLOW, CYAN);
        b->font_color = NAVY;
    });
    b->focus_exited.connect(b, [b] {
        b->style_normal = panel_style(NAVY, CYAN);
        b->font_color = CREAM;
    });
    return b;
}

Label* label(Control* parent, const std::string& text, const std::shared_ptr<Font>& font, int size,
             Color color, int outline) {
    auto* l = parent->add<Label>(text);
    l->font = font;
    l->font_size = size;
    l->font_color = color;
    l->shadow_color = Color(0, 0, 0, 0.35f);
    l->shadow_offset = Vec2(0, 4);
    l->outline_size = outline;
    l->outline_color = NAVY_DARK;
    return l;
}

// Walks ten points around the centre in steps of 36 degrees, starting straight up, with even
// points on the outer radius and odd ones on the inner. For s = 72 the radii are 36 and 15.84.
void draw_star(Control& c, float s, bool filled) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (-90.0f + 36.0f * i) * eng::PI_F / 180.0f;
        float r = (i % 2 == 0 ? 0.5f : 0.22f) * s;
        // The centre sits a little below the middle because a five-pointed star reaches further up
        // than down: the top tip lands at 0.04 * s and the lower tips at about 0.94 * s.
        pts.push_back(Vec2(0.5f * s, 0.54f * s) + Vec2(std::cos(a), std::sin(a)) * r);
    }
    c.draw_colored_polygon(pts, filled ? YELLOW : NAVY_DARK.with_alpha(0.75f), true);
    c.draw_closed_polyline(pts, filled ? NAVY_DARK : Color(1, 1, 1, 0.28f),
                           std::max(2.0f, (filled ? 0.07f : 0.05f) * s), true);
}

// The dark disc is drawn first and the coloured one over it, which leaves a rim of 0.06 * s. The
// mark comes last, with a stroke that never gets thinner than 3; that floor applies below s = 25.
void draw_check(Control& c, float s, bool ok) {
    const Vec2 m(0.5f * s);
    c.draw_circle(m, 0.48f * s, NAVY_DARK);
    c.draw_circle(m, 0.42f * s, ok ? Color::hex(0x3cc24a) : Color::hex(0xe5483b));
    const float w = std::max(3.0f, 0.12f * s);
    if (ok) {
        const Vec2 tick[3] = {m + Vec2(-0.2f, 0) * s, m + Vec2(-0.05f, 0.15f) * s,
                              m + Vec2(0.22f, -0.14f) * s};
        c.draw_polyline(tick, Color(1, 1, 1), w, true);
    } else {
        c.draw_line(m + Vec2(-0.15f) * s, m + Vec2(0.15f) * s, Color(1, 1, 1), w, true);
        c.draw_line(m + Vec2(0.15f, -0.15f) * s, m + Vec2(-0.15f, 0.15f) * s, Color(1, 1, 1), w, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots/ui.png";
    // The window, the interface viewport, the frame and the image all take this size. The offsets
    // further down are absolute positions chosen for it, so another size also means moving the
    // widgets.
    const int W = 960, H = 540;
    std::string error;
    auto window = GlWindow::create({.title = "ui", .width = W, .height = H, .hidden = true}, &error);
    if (!window) {
        std::fprintf(stderr, "no GL window: %s\n", error.c_str());
        return 1;
    }
    // The renderer is told which kind of context the window got, so the window must exist first.
    // Being declared earlier, the window is also destroyed after the renderer.
    auto renderer = GlRenderer::create({.gles = window->is_gles()}, &error);
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", error.c_str());
        return 1;
    }

    HeadlessRunner runner;
    UiRoot& ui = runner.tree.ext<UiRoot>();
    ui.bind(&runner.tree);
    ui.viewport_size = Vec2(W, H);
    // Set before default_font is called, so that the font lookup can use it.
    ui.fonts_dir = std::string(PF_SOURCE_DIR) + "/assets/fonts";
    auto font = ui.default_font();
    auto italic = font->slanted(SKEW);
    Node* root = runner.tree.root();

    auto* backdrop = root->add<TextureRect>();
    backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    backdrop->ignore_texture_size = true;
    backdrop->texture = gradient(64, 64, Color::hex(0xf6c27a), Color::hex(0xc9783a));

    // Left: the menu panel.
    auto* panel = root->add<PanelContainer>();
    panel->style = panel_style(NAVY_DARK.with_alpha(0.92f), Color(0, 0, 0, 0));
    panel->offset = {60, 40, 500, 0};
    auto* column = panel->add<VBoxContainer>();
    column->separation = 14;
    label(column, "PLOFRAND", italic, 56, CREAM, 6);
    label(column, "Duw de anderen van de tafel!", italic, 22, YELLOW, 0);
    auto* play = menu_button(column, "SPELEN", italic);
    menu_button(column, "GARAGE", italic);
    menu_button(column, "INSTELLINGEN", italic);
    auto* name = column->add<LineEdit>();
    name->placeholder_text = "JOUW NAAM";
    name->font = font;
    name->font_size = 24;
    name->alignment = HAlign::Center;
    auto* meter = column->add<ProgressBar>();
    meter->custom_minimum_size = Vec2(0, 18);
    meter->set_value(65);

    // Right: drawn icons and an upright label with an outline.
    auto* icons = root->add<HBoxContainer>();
    icons->offset = {560, 60, 900, 0};
    icons->separation = 12;
    for (int i = 0; i < 3; ++i) {
        auto* star = icons->add<Control>();
        star->custom_minimum_size = Vec2(72);
        star->mouse_filter = MouseFilter::Ignore;
        const bool filled = i < 2;
        // The flag is captured by value because the callback runs later, when this loop variable
        // is gone. The 72 must match the minimum size above.
        star->on_draw = [filled](Control& c) { draw_star(c, 72, filled); };
    }
    auto* check = icons->add<Control>();
    check->custom_minimum_size = Vec2(64);
    check->on_draw = [](Control& c) { draw_check(c, 64, true); };
    auto* cross = icons->add<Control>();
    cross->custom_minimum_size = Vec2(64);
    cross->on_draw = [](Control& c) { draw_check(c, 64, false); };

    auto* circle = root->add<Control>();
    // A square of 160 by 160, so the callback's centre of 80 and radius of 70 leave 10 units on
    // each side for the stroke.
    circle->offset = {600, 180, 760, 340};
    circle->on_draw = [](Control& c) {
        c.draw_circle(Vec2(80), 70, CYAN);
        c.draw_arc(Vec2(80), 70, 0, eng::TAU_F, 64, NAVY_DARK, 6, true);
        c.draw_arc(Vec2(80), 50, -eng::PI_F / 2, 1.5f, 32, YELLOW, 10, true);
    };
    // The label gets a plain Control as its parent; that parent carries the position, and the
    // label fills it and centres the digit inside.
    auto* big = label(root->add<Control>(), "3", font, 120, YELLOW, 8);
    big->parent_control()->offset = {790, 180, 900, 340};
    big->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    big->horizontal_alignment = HAlign::Center;
    big->vertical_alignment = VAlign::Center;

    // A banner on a higher layer, leaning like the panels.
    auto* layer = root->add<CanvasLayer>("Top", 2);
    auto* banner = layer->add<PanelContainer>();
    // The transparent accent keeps panel_style from adding its right-hand bar, and the banner then
    // sets its own border on one side only.
    auto banner_style = panel_style(NAVY, Color(0, 0, 0, 0));
    banner_style->border_width = {0, 0, 0, 10};
    banner_style->border_color = CYAN;
    banner_style->content_margin = {40, 6, 40, 10};
    banner->style = banner_style;
    banner->offset = {560, 380, 900, 0};
    auto* row = banner->add<HBoxContainer>();
    row->separation = 26;
    row->alignment = BoxContainer::Alignment::Center;
    label(row, "RONDE 2", italic, 34, CREAM, 0);
    label(row, "VAN 5", italic, 34, YELLOW, 0);

    auto* confetti = layer->add<Particles2D>();
    // A point just above the top edge, so pieces enter from outside the view. With the half extent
    // of 240 they start between x = 490 and x = 970.
    confetti->offset = {730, -10, 730, -10};
    confetti->emission_half_extent = Vec2(240, 0);
    confetti->direction = Vec2(0, 1);
    confetti->spread_degrees = 30;
    confetti->initial_velocity_min = 40;
    confetti->initial_velocity_max = 120;
    confetti->gravity = Vec2(0, 120);
    confetti->amount = 90;
    confetti->lifetime = 4;
    // Runs the effect ahead, since the two steps below would leave the pieces near their start. A
    // piece falling straight down for 2.5 seconds covers 100 to 300 units from its speed plus 375
    // from gravity, which spreads them over the height of the view.
    confetti->preprocess = 2.5;
    confetti->colors = {YELLOW, CYAN, Color::hex(0xe53935), Color::hex(0x2fb84a), CREAM};

    // Has to follow menu_button, which connects the handler that turns the button yellow, and come
    // before the batches are built, or the picture would show no focused button.
    play->grab_focus();
    runner.step(2);  // particles and layout settle

    renderer->set_clear_color(Color(0.1f, 0.1f, 0.1f));
    renderer->begin_frame({W, H});
    auto batches = ui.build_batches(renderer.get());
    renderer->draw_canvas(batches);
    renderer->end_frame();
    std::vector<uint8_t> px = renderer->read_pixels();

    Image image(W, H);
    // The length comes from px alone, so the image must have room for everything read_pixels
    // returned.
    std::copy(px.begin(), px.end(), image.data());
    if (!save_png(image, out)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu batches, font %s)\n", out.c_str(), batches.size(), font->path().c_str());
    return 0;
}
