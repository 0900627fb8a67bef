// Steps a scene tree frame by frame with a fixed frame time: no window, GL or audio. For tests and tools.
#pragma once

#include "engine/scene/scene_tree.h"

namespace eng {

class HeadlessRunner {
  public:
    SceneTree tree;

    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) tree.advance(dt);
    }
    // Steps until `done` answers true or `max_frames` passed; returns whether it became true.
    template <class F>
    bool step_until(F&& done, int max_frames, double dt = 1.0 / 60) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            tree.advance(dt);
        }
        return done();
    }
    void step_seconds(double seconds, double dt = 1.0 / 60) {
        int frames = int(seconds / dt + 0.5);
        step(frames, dt);
    }
};

}  // namespace eng
