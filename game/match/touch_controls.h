// The on-screen driving controls of a touch screen: a steering strip on the left, gas and reverse pedals
// and a turbo button on the right. Fingers on them become the touch state's touch_steer, touch_throttle
// and touch_boost. The display decides which touches reach these controls (pause and horn come first).
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/ui/control.h"

namespace pf {

struct TouchState;

class TouchControls : public eng::ui::Control {
  public:
    static constexpr float JOY_RADIUS = 150.0f;
    static constexpr float JOY_DEADZONE = 0.12f;
    static constexpr float HIT_REACH = 1.25f;  // a button answers within this many radii

    struct Pad {
        const char* key;
        eng::Vec2 centre;
        float radius;
        const char* label;
    };

    explicit TouchControls(TouchState* touch);

    // Whether the controls are drawn and act; turning them off lets go of every finger.
    bool is_on() const { return on_; }
    void set_on(bool on);
    bool locked = false;
    // Drawing also stops while the pause menu covers the screen.
    bool covered = false;

    // The three buttons at the current size of the visible area, in hit-test order.
    std::array<Pad, 3> pads() const;
    eng::Vec2 steer_rest() const;
    bool in_steer_zone(eng::Vec2 p) const;
    // Key of the button a point presses: the nearest centre within reach; "" for none.
    std::string hit_test(eng::Vec2 p) const;

    // A finger went down, was lifted or moved (already known to be meant for these controls).
    void press(int finger, eng::Vec2 p);
    void release(int finger);
    void drag(int finger, eng::Vec2 p);
    // No finger steers or holds a button; the three touch values read zero.
    void release_all();

    int steering_finger() const { return steer_finger_; }
    float knob() const { return knob_; }
    const std::map<int, std::string>& held() const { return held_; }
    eng::Vec2 area() const;

  protected:
    void _draw() override;

  private:
    void steering_update();
    void apply_buttons();

    TouchState* touch_;
    bool on_ = false;
    int steer_finger_ = -1;
    eng::Vec2 origin_{0.0f};
    float knob_ = 0.0f;
    std::map<int, std::string> held_;
};

}  // namespace pf
