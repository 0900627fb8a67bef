// Turns SDL's keyboard, mouse, text and touch events into InputEvents. Fingers get small indices (the
// lowest free from 0); the first finger is also delivered as the primary mouse button and motion, marked
// MARK_EMULATED_FROM_TOUCH. SDL's own mouse events made from touches are dropped, so a tap is one press.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/input_event.h"

namespace eng {

class SdlEventConverter {
  public:
    // Touch positions arrive normalised 0..1; they are scaled to this size (window pixels).
    void set_view_size(Vec2 size) { view_size_ = size; }
    Vec2 view_size() const { return view_size_; }
    bool emulate_mouse_from_touch = true;

    // Appends the events for one SDL event; returns false when the event is not an input of these kinds.
    bool convert(const SDL_Event& event, std::vector<InputEvent>& out);
    // Forgets fingers and held mouse buttons (focus lost).
    void reset();
    int fingers_down() const { return int(fingers_.size()); }

  private:
    int finger_index(int64_t finger_id, bool create);
    Vec2 touch_point(float x, float y) const;

    Vec2 view_size_{1280.0f, 720.0f};
    std::map<int64_t, int> fingers_;  // SDL finger id -> index
    std::map<int64_t, Vec2> finger_pos_;
    int mouse_mask_ = 0;
    Vec2 mouse_pos_{0.0f};
};

}  // namespace eng
