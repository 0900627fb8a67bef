// A rectangle of one colour filling the control.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng::ui {

// Paints its whole area in a single colour, and remembers the last colour checked so that direct
// writes to the public field are noticed too.
class ColorRect : public Control {
  public:
    explicit ColorRect(Color c = Color(1, 1, 1), std::string name = "ColorRect")
        : Control(std::move(name)), color(c) {}
    Color color;
    void set_color(Color c) {
        color = c;
        queue_redraw();
    }

  protected:
    void _draw() override { draw_rect(Rect2(Vec2(0.0f), size()), color); }
    bool _look_changed() override {
        if (drawn_color_ == color) return false;
        drawn_color_ = color;
        return true;
    }

  private:
    // Negative channels differ from any ordinary colour, so the first check reports a change.
    Color drawn_color_{-1, -1, -1, -1};
};

}  // namespace eng::ui
