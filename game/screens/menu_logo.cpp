/*
 * Builds the title as a small tree of controls and hangs a draw callback on its root. The layout
 * places the two halves of the name, and the callback reads their rectangles at draw time to put
 * the stroke and the speed lines by the letters. The caller owns the returned root, and through it
 * the controls the callback points to.
 */
#include "game/screens/menu_logo.h"

#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;
using eng::Vec2;

namespace {
constexpr const char* NAME = "PLOFRAND";
constexpr float SPEED_LINES_ROOM = 70.0f;
}  // namespace

std::unique_ptr<ui::Control> menu_logo() {
    auto logo = std::make_unique<ui::Control>("Logo");
    logo->mouse_filter = ui::MouseFilter::Ignore;
    auto* column = logo->add<ui::VBoxContainer>("Column");
    column->mouse_filter = ui::MouseFilter::Ignore;
    // Negative, so the two halves overlap: 124 * 0.26 pulls the lower one up by about 32 units.
    column->separation = -float(LOGO_BOTTOM_SIZE) * 0.26f;
    column->set_position(Vec2(0.0f));

    const std::string name = NAME;
    // The cut counts bytes, which suits a plain ASCII name: eight letters give "PLOF" and "RAND!".
    const std::string first = name.substr(0, name.size() / 2), second = name.substr(name.size() / 2) + "!";
    auto* top = column->add<ui::HBoxContainer>("Top");
    top->mouse_filter = ui::MouseFilter::Ignore;
    top->separation = 14.0f;
    auto* spacer = top->add<ui::Control>("SpeedLines");
    // Keeps the first 70 units of the row free; the callback draws the speed lines there, using
    // the same constant.
    spacer->custom_minimum_size = Vec2(SPEED_LINES_ROOM, 1.0f);
    spacer->mouse_filter = ui::MouseFilter::Ignore;
    auto upper = UiKit::label(first, LOGO_TOP_SIZE, COLOR_CREAM, 8);
    upper->set_name("Upper");
    top->add_child(std::move(upper));
    auto flag = UiKit::checker(0.53f * float(LOGO_TOP_SIZE));
    flag->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    top->add_child(std::move(flag));

    auto lower = UiKit::label(second, LOGO_BOTTOM_SIZE, COLOR_YELLOW, 10);
    lower->set_name("Lower");
    ui::Label* lower_raw = static_cast<ui::Label*>(column->add_child(std::move(lower)));

    ui::Control* raw = logo.get();
    logo->on_draw = [column, top, lower_raw, raw](ui::Control& c) {
        (void)raw;
        // The stroke sits under the lower half's letters, the speed lines before the upper half.
        const ui::Rect2 r = lower_raw->rect();
        const Vec2 at = column->position() + r.position;
        const float y = at.y + r.size.y * 0.86f;
        // The wide dark line goes first, so the thin cyan one lies on top of it with a dark edge.
        c.draw_line(Vec2(at.x + 8.0f, y), Vec2(at.x + r.size.x + 24.0f, y - 6.0f), COLOR_NAVY_DARK, 22.0f);
        c.draw_line(Vec2(at.x + 20.0f, y - 1.0f), Vec2(at.x + r.size.x + 8.0f, y - 6.5f), COLOR_CYAN, 9.0f);
        const ui::Rect2 t = top->rect();
        for (int i = 0; i < 3; ++i) {
            const float ly = column->position().y + t.position.y + t.size.y * (0.32f + 0.17f * float(i));
            // The lines are 52, 40 and 52 long and all end at x = 66.
            const float len = 52.0f - 12.0f * float(i % 2);
            c.draw_line(Vec2(SPEED_LINES_ROOM - len, ly), Vec2(SPEED_LINES_ROOM - 4.0f, ly), COLOR_CYAN,
                        6.0f);
        }
    };
    // The size the column needs, known once the fonts are measured; the drawing follows each layout.
    column->resized.connect(raw, [raw, column] {
        raw->custom_minimum_size = column->combined_minimum_size();
        raw->queue_redraw();
    });
    return logo;
}

}  // namespace pf
