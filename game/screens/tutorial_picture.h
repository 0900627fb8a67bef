// The tutorial's drawn, animated pictures, one per page: the goal, touch steering, a controller, the
// power-up bubbles, table hazards and the ways to play. Drawn in a 620 x 440 picture frame scaled to the
// control's size; no picture files.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace pf {

inline constexpr eng::Vec2 PICTURE_FRAME{620.0f, 440.0f};

// Where the pushed blue car of the "goal" picture is at `t`: its move from its start, its turn (radians)
// and its size. It stands level and full size for the first 45 % of every 2.4 s push, then tips off.
struct PushedCar {
    eng::Vec2 offset{0.0f};
    float turn = 0.0f;
    float scale = 1.0f;
};
PushedCar goal_blue_car(double t);

class TutorialPicture : public eng::ui::Control {
  public:
    TutorialPicture();

    void set_picture(const std::string& id);
    const std::string& picture() const { return picture_; }
    double time() const { return t_; }

  protected:
    void _process(double dt) override;
    void _draw() override;

  private:
    std::string picture_;
    double t_ = 0.0;
};

}  // namespace pf
