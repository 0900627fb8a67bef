// The thumbnail strip of the car choice: one small picture per car, drawn once in its own off-screen
// world and then shown still; a locked car's picture is darkened under a padlock, and the car shown is
// framed in yellow.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace eng {
class Node3D;
class SubViewport;
}  // namespace eng

namespace pf {

// The largest thumbnail (width x height).
inline constexpr eng::Vec2 THUMB_MAX{172.0f, 140.0f};
inline constexpr float THUMB_GAP = 16.0f;
// Below this the car is no longer told apart; the strip is laid out to stay at or above it.
inline constexpr float THUMB_MIN_WIDTH = 64.0f;
inline constexpr float STRIP_MARGIN = 36.0f;

// The thumbnail size for `count` cars across a screen of that width: as large as the strip's own row
// allows (the whole width less its margins), never above THUMB_MAX nor below THUMB_MIN_WIDTH, with the
// height in THUMB_MAX's proportion.
eng::Vec2 thumb_size(float screen_width, int count);

class CarThumb : public eng::ui::Control {
  public:
    CarThumb(int index, eng::Vec2 size, std::unique_ptr<eng::Node3D> car, bool locked);

    int index() const { return index_; }
    bool locked() const { return locked_; }
    void set_framed(bool framed);
    bool framed() const { return framed_; }
    eng::SubViewport* view() const { return view_; }

    // A press on the picture (a touch counts when it lifts without having moved: a drag never clicks).
    std::function<void(int index)> clicked;

    bool gui_input(const eng::ui::GuiEvent& event) override;

  protected:
    void _process(double dt) override;
    void _draw() override;

  private:
    int index_;
    bool locked_;
    bool framed_ = false;
    eng::SubViewport* view_ = nullptr;
    std::shared_ptr<eng::ui::UiTexture> texture_;
    unsigned shown_ = 0;
    bool touch_down_ = false;
    eng::Vec2 touch_at_{0.0f};
};

}  // namespace pf
