// What the touch controls of the match display hold right now; the car driven by touch reads it.
#pragma once

namespace pf {

struct TouchState {
    double touch_steer = 0.0;
    int touch_throttle = 0;
    bool touch_boost = false;
    // Counts presses of the horn button; a car honks when the count moves past what it has seen.
    int touch_horn = 0;

    // A change of screen lets go of the stick and pedals; the horn count keeps running.
    void release() {
        touch_steer = 0.0;
        touch_throttle = 0;
        touch_boost = false;
    }
};

}  // namespace pf
