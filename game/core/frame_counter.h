// The frame counter: a 2D layer at index 100 that keeps running while the game is paused, holding one
// right-aligned label near the top-right corner. Its text is refreshed by Game.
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

    FrameCounter();

    void set_fps(double fps);
    const std::string& text() const;
    void set_shown(bool shown) { visible = shown; }
    bool shown() const { return visible; }

  private:
    eng::ui::Label* label_ = nullptr;
};

}  // namespace pf
