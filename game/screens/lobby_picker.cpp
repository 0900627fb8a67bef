// The lobby's mode picker, shown in local multiplayer only: the mode, its arrows and a line on what it is.
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "game/core/ui_kit.h"
#include "game/screens/lobby.h"
#include "game/screens/lobby_widgets.h"

namespace pf {

namespace ui = eng::ui;

// Builds the picker and keeps three raw pointers for later: the whole box, the mode button and the
// description. The button and the description start with empty text here. Stepping goes through
// mode_step, with -1 for the left arrow and 1 for the right.
void Lobby::build_mode_picker() {
    auto* picker = add<ui::VBoxContainer>("ModePicker");
    picker->set_anchors_preset(ui::LayoutPreset::TopRight);
    // Measured from the top right corner in the order left, top, right, bottom: 560 - 24 makes the
    // box 536 wide and 140 - 14 makes it 126 high.
    picker->offset = {-560.0f, 14.0f, -24.0f, 140.0f};
    picker->separation = 4.0f;
    picker->mouse_filter = ui::MouseFilter::Ignore;
    picker_ = picker;
    auto* row = picker->add<ui::HBoxContainer>("Row");
    row->separation = 8.0f;
    row->alignment = ui::BoxContainer::Alignment::End;
    row->mouse_filter = ui::MouseFilter::Ignore;
    auto label = UiKit::label("SPELMODUS", 22, COLOR_CYAN, 5);
    label->size_flags_vertical = ui::SIZE_SHRINK_CENTER;
    row->add_child(std::move(label));
    flat_button(*row, "<", 24, COLOR_NAVY, COLOR_CREAM, 44.0f)->pressed.connect(this, [this] {
        mode_step(-1);
    });
    mode_button_ = flat_button(*row, "", 24, COLOR_YELLOW, COLOR_NAVY, 260.0f);
    mode_button_->set_name("Mode");
    // A press on the mode itself steps forward, just as the right arrow does.
    mode_button_->pressed.connect(this, [this] { mode_step(1); });
    flat_button(*row, ">", 24, COLOR_NAVY, COLOR_CREAM, 44.0f)->pressed.connect(this, [this] {
        mode_step(1);
    });
    auto desc = UiKit::label("", 15, COLOR_CREAM, 4);
    desc->set_name("ModeDesc");
    desc->horizontal_alignment = ui::HAlign::Right;
    desc->autowrap = true;
    mode_desc_ = static_cast<ui::Label*>(picker->add_child(std::move(desc)));
}

}  // namespace pf
