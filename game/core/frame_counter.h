// The frame counter: a 2D layer at index 100 that keeps running while the game is paused, holding one
// left-aligned label in the top-left corner. Its text is refreshed by Game.
#pragma once

#include <string>

#include "engine/ui/canvas_layer.h"

namespace eng::ui {
class Label;
}

namespace pf {

class FrameCounter : public eng::ui::CanvasLayer {
  public:
    static constexpr int LAYER = 100;
    static constexpr double REFRESH = 0.5;
    static constexpr float EDGE = 12.0f;  // in from the window's left edge
    static constexpr float WIDTH = 150.0f;
    static constexpr int FONT_SIZE = 18;

    FrameCounter();

    void set_fps(double fps);
    const std::string& text() const;
    void set_shown(bool shown) { visible = shown; }
    bool shown() const { return visible; }
    eng::ui::Label* label() const { return label_; }

  private:
    eng::ui::Label* label_ = nullptr;
};

}  // namespace pf
