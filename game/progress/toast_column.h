// The notification column: short notices (a completed daily challenge, a new paint, an achievement)
// queued and shown one at a time at the top right, above every screen and the in-match display. It
// belongs to the Progress service, so a notice started in a match finishes over the next screen, and it
// runs on while the game is paused.
#pragma once

#include <deque>
#include <string>

#include "engine/core/color.h"
#include "engine/ui/canvas_layer.h"

namespace eng::ui {
class VBoxContainer;
class Control;
}  // namespace eng::ui

namespace pf {

struct Toast {
    std::string title;
    std::string line;
    eng::Color color;
    std::string shape;
};

class ToastColumn : public eng::ui::CanvasLayer {
  public:
    static constexpr int LAYER = 110;
    static constexpr double FADE_IN = 0.25;
    static constexpr double HOLD = 2.6;
    static constexpr double FADE_OUT = 0.35;
    static constexpr float GAP = 12.0f;
    static constexpr float WIDTH = 600.0f;
    static constexpr float MARGIN = 24.0f;

    ToastColumn();

    // Queues a notice; shows it at once when none is showing (and the column is in a tree).
    void push(Toast toast);
    bool showing() const { return showing_; }
    size_t waiting() const { return queue_.size(); }
    const std::deque<Toast>& queued() const { return queue_; }
    // The notice on screen, null while idle.
    eng::ui::Control* current() const { return current_; }
    const Toast& current_toast() const { return shown_; }
    eng::ui::VBoxContainer* column() const { return column_; }

  protected:
    void _enter_tree() override;

  private:
    void show_next();
    std::unique_ptr<eng::ui::Control> build_panel(const Toast& toast) const;

    std::deque<Toast> queue_;
    Toast shown_;
    bool showing_ = false;
    eng::ui::VBoxContainer* column_ = nullptr;
    eng::ui::Control* current_ = nullptr;
};

}  // namespace pf
