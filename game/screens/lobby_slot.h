// One of the lobby's four places, P1 to P4: who holds it, what they chose, and the controls of its panel
// and of its name keyboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node3D;
class SubViewport;
}  // namespace eng

namespace eng::ui {
class Button;
class Control;
class Label;
class LineEdit;
}  // namespace eng::ui

namespace pf {

struct LobbySlot {
    std::optional<int> device;  // none: the slot is free
    std::string car;
    bool ready = false;
    int paint = -1;
    int team = 0;
    bool kb_open = false;
    int kb_cursor = 0;
    std::string shown_car;
    int shown_paint = -99;

    bool joined() const { return device.has_value(); }

    // ---- its panel ----
    eng::ui::Control* panel = nullptr;
    eng::ui::Control* content = nullptr;  // everything but the name keyboard
    eng::ui::Label* tag = nullptr;
    eng::ui::Label* device_label = nullptr;
    eng::ui::Control* free_view = nullptr;
    eng::ui::Button* join_button = nullptr;
    eng::ui::Control* joined_view = nullptr;
    eng::ui::Button* team_button = nullptr;
    eng::ui::Button* name_button = nullptr;
    eng::ui::Control* preview = nullptr;
    eng::SubViewport* view = nullptr;  // drawn only while the preview shows
    eng::Node3D* turntable = nullptr;
    eng::Node3D* model = nullptr;
    eng::ui::Button* car_prev = nullptr;
    eng::ui::Button* car_next = nullptr;
    eng::ui::Label* car_name = nullptr;
    eng::ui::Label* car_type = nullptr;
    eng::ui::Button* paint_prev = nullptr;
    eng::ui::Button* paint_next = nullptr;
    eng::ui::Control* swatch = nullptr;
    eng::ui::Label* paint_name = nullptr;
    eng::ui::Button* ready_button = nullptr;
    eng::ui::Button* leave_button = nullptr;
    eng::ui::Label* pad_hint = nullptr;

    // ---- its name keyboard ----
    eng::ui::Control* keyboard = nullptr;
    eng::ui::Label* kb_title = nullptr;
    eng::ui::LineEdit* kb_field = nullptr;
    std::vector<eng::ui::Button*> kb_keys;
};

}  // namespace pf
