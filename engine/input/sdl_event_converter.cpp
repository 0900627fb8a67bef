/*
 * Translates one SDL event into zero or more InputEvents, appended in the order handlers should
 * meet them. Pointer position and button mask are tracked between calls because wheel and emulated
 * events must carry them too. Real mouse input and the first finger write the same pair, so
 * controls see a single pointer. Touches go through finger_index and touch_point, which replace
 * SDL's ids and unit coordinates with small indices and view positions.
 */
#include "engine/input/sdl_event_converter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

int SdlEventConverter::finger_index(int64_t finger_id, bool create) {
    auto it = fingers_.find(finger_id);
    if (it != fingers_.end()) return it->second;
    // Only a finger going down may claim an index; motion or release of an unknown finger gets -1
    // and is dropped by the caller.
    if (!create) return -1;
    int index = 0;
    // Tries 0, 1, 2 and so on until one is unused. With fingers 0 and 1 down, lifting 0 and
    // touching again gives 0 back, while finger 1 keeps its number.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == index; }))
        ++index;
    fingers_[finger_id] = index;
    return index;
}

Vec2 SdlEventConverter::touch_point(float x, float y) const {
    // Limits positions to the view: at width 1280, 0.5 gives 640 and 1.2 gives 1280. Non-finite
    // values become 0, since clamp would let NaN through.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return Vec2(unit(x) * view_size_.x, unit(y) * view_size_.y);
}

void SdlEventConverter::reset() {
    // A finger still on the glass becomes unknown, so its later motion and release are ignored
    // until it touches down again.
    fingers_.clear();
    finger_pos_.clear();
    mouse_mask_ = 0;
}

// True can come with nothing appended: it means the event was dealt with here, including those
// dropped on purpose.
bool SdlEventConverter::convert(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent ev = InputEvent::key(int(e.key.keysym.scancode), e.type == SDL_KEYDOWN,
                                            int(e.key.keysym.sym), e.key.repeat != 0);
            ev.modifiers = e.key.keysym.mod;
            out.push_back(std::move(ev));
            return true;
        }
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::text_input(e.text.text));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // we make our own from the first finger
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_pos_ = Vec2(float(e.button.x), float(e.button.y));
            if (down) {
                // The mask changes before the event is built, so a press includes its own button
                // and a release no longer does.
                mouse_mask_ |= mouse_button_mask(e.button.button);
            } else {
                mouse_mask_ &= ~mouse_button_mask(e.button.button);
            }
            InputEvent ev = InputEvent::mouse_button(e.button.button, down, mouse_pos_, mouse_mask_);
            // A third quick click also counts, since SDL keeps raising the click number.
            ev.double_click = down && e.button.clicks >= 2;
            out.push_back(std::move(ev));
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_pos_ = Vec2(float(e.motion.x), float(e.motion.y));
            // SDL's own button state replaces the tracked mask, which brings it back in line after
            // a reset.
            mouse_mask_ = int(e.motion.state);
            out.push_back(InputEvent::mouse_motion(
                mouse_pos_, Vec2(float(e.motion.xrel), float(e.motion.yrel)), mouse_mask_));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL reports flipped wheels with opposite signs, so they are turned back: a flipped y
            // of 3 becomes -3, one wheel-down pair with factor 3.
            int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int dx = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.x : e.wheel.x;
            // Sends one press and release however far the wheel turned, with the distance in
            // factor. The held mask stays as it was, because a wheel step holds nothing down.
            auto notch = [&](int button, int amount) {
                if (amount == 0) return;
                for (bool down : {true, false}) {
                    InputEvent ev = InputEvent::mouse_button(button, down, mouse_pos_, mouse_mask_);
                    ev.factor = float(std::abs(amount));
                    out.push_back(std::move(ev));
                }
            };
            // A zero amount picks the down button here, but notch returns before using it.
            notch(dy > 0 ? MOUSE_BUTTON_WHEEL_UP : MOUSE_BUTTON_WHEEL_DOWN, dy);
            notch(dx > 0 ? MOUSE_BUTTON_WHEEL_RIGHT : MOUSE_BUTTON_WHEEL_LEFT, dx);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a mouse dressed as a finger
            bool down = e.type == SDL_FINGERDOWN;
            int index = finger_index(int64_t(e.tfinger.fingerId), down);
            if (index < 0) return true;  // a release of a finger we never saw pressed
            Vec2 pos = touch_point(e.tfinger.x, e.tfinger.y);
            if (!down) {
                // The index was read above, so the release still carries it; from here it is free
                // for the next finger.
                fingers_.erase(int64_t(e.tfinger.fingerId));
                finger_pos_.erase(int64_t(e.tfinger.fingerId));
            } else {
                finger_pos_[int64_t(e.tfinger.fingerId)] = pos;
            }
            out.push_back(InputEvent::touch(index, down, pos));
            // Follows the index and not a particular finger: once 0 is lifted, the next touch
            // takes 0 and drives the pointer, even with finger 1 still down.
            if (index == 0 && emulate_mouse_from_touch) {
                if (down) {
                    // The pointer jumps to the finger first, so hover-driven controls see where it landed.
                    InputEvent mv = InputEvent::mouse_motion(pos, pos - mouse_pos_, mouse_mask_);
                    mv.mark(MARK_EMULATED_FROM_TOUCH);
                    out.push_back(std::move(mv));
                }
                mouse_pos_ = pos;
                // The left button joins the mask only after the jump motion is built, so that
                // motion does not look like a drag.
                if (down) {
                    mouse_mask_ |= mouse_button_mask(MOUSE_BUTTON_LEFT);
                } else {
                    mouse_mask_ &= ~mouse_button_mask(MOUSE_BUTTON_LEFT);
                }
                InputEvent mb = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, down, pos, mouse_mask_);
                mb.mark(MARK_EMULATED_FROM_TOUCH);
                out.push_back(std::move(mb));
            }
            return true;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            int index = finger_index(int64_t(e.tfinger.fingerId), false);
            if (index < 0) return true;
            Vec2 pos = touch_point(e.tfinger.x, e.tfinger.y);
            // Must be read before the stored position is overwritten, or the movement would be
            // zero. At width 1280, going from 0.50 to 0.55 gives about 64.
            Vec2 rel = pos - finger_pos_[int64_t(e.tfinger.fingerId)];
            finger_pos_[int64_t(e.tfinger.fingerId)] = pos;
            out.push_back(InputEvent::touch_drag(index, pos, rel));
            if (index == 0 && emulate_mouse_from_touch) {
                mouse_pos_ = pos;
                InputEvent mv = InputEvent::mouse_motion(pos, rel, mouse_mask_);
                mv.mark(MARK_EMULATED_FROM_TOUCH);
                out.push_back(std::move(mv));
            }
            return true;
        }
        default:
            // Tells the caller to try elsewhere; the server then offers joystick events to the
            // controllers.
            return false;
    }
}

}  // namespace eng
