/*
 * Turns finger touches into button and steering messages and vibration. A touch is matched against
 * the current layout once, when it lands; after that touches_ ties the finger to its control, so
 * moves and lifts follow that control wherever the finger goes. Buttons are counted in held_.
 * Larger steering changes go out at once, and check_steering, called every frame, sends the small
 * ones left over.
 */
#include "game/remote/pad_input.h"

#include <cmath>

namespace pf {

int PadInput::held(const std::string& id) const {
    auto it = held_.find(id);
    return it == held_.end() ? 0 : it->second;
}

bool PadInput::finger_down(int finger, eng::Vec2 p) {
    const std::vector<PadControl> all = controls();
    const int hit = pad_hit(all, p);
    if (hit < 0) return false;
    const std::string id = all[size_t(hit)].id;
    // A finger that lands again without having lifted lets go of what it held first.
    if (touches_.count(finger)) finger_up(finger);
    touches_[finger] = id;
    if (id == "steer") {
        steer_from(p);
    } else if (id == "swap") {
        manual_ = driving() ? "menu" : "drive";
        // This also forgets the finger on the swap button itself, so its later lift finds nothing
        // to let go.
        release_all();
        if (hooks_.vibrate) hooks_.vibrate(SWAP_VIBRATE_MS);
    } else if (id == "stop") {
        // Forgotten before the hook runs, so no touch on stop is left behind when it lifts.
        touches_.erase(finger);
        if (hooks_.stop) hooks_.stop();
        return false;
    } else {
        press(id, true);
    }
    return true;
}

bool PadInput::finger_up(int finger) {
    auto it = touches_.find(finger);
    if (it == touches_.end()) return false;
    const std::string id = it->second;
    touches_.erase(it);
    if (id == "steer") {
        steer_ = 0.0;
        send_steering(true);
    } else if (id != "swap" && id != "stop") {
        press(id, false);
    }
    return true;
}

bool PadInput::finger_move(int finger, eng::Vec2 p) {
    auto it = touches_.find(finger);
    if (it == touches_.end() || it->second != "steer") return false;
    steer_from(p);
    return true;
}

void PadInput::steer_from(eng::Vec2 p) {
    for (const PadControl& c : controls())
        if (c.id == "steer") {
            steer_ = pad_steer_at(c, p);
            send_steering(false);
            return;
        }
}

void PadInput::send_steering(bool forced) {
    if (!forced && std::abs(steer_ - steer_sent_) <= STEER_THRESHOLD) return;
    const double rounded = std::round(steer_ * 100.0) / 100.0;
    // steer_sent_ moves on only when the hook reports success, so a change that did not go out is
    // still there for check_steering to find.
    if (hooks_.send && hooks_.send({{"t", "s"}, {"v", rounded}})) steer_sent_ = steer_;
}

void PadInput::check_steering(double dt) {
    steer_timer_ -= dt;
    if (steer_timer_ > 0.0) return;
    steer_timer_ = STEER_CHECK_S;
    if (std::abs(steer_ - steer_sent_) > STEER_CHECK_THRESHOLD) send_steering(true);
}

void PadInput::press(const std::string& id, bool down) {
    const int before = held(id);
    const int n = std::max(0, before + (down ? 1 : -1));
    held_[id] = n;
    if (n == 0) held_.erase(id);
    // Only the step between none and some is sent: a second finger takes the count from 1 to 2 in
    // silence, and the release goes out when the last one lifts.
    if ((n > 0) == (before > 0)) return;
    if (hooks_.send) hooks_.send({{"t", "b"}, {"b", id}, {"p", n > 0 ? 1 : 0}});
    if (n > 0 && hooks_.vibrate) hooks_.vibrate(PRESS_VIBRATE_MS);
}

void PadInput::take_mode(const std::string& m) {
    mode = m;
    manual_.clear();
    release_all();
}

void PadInput::release_all() {
    std::vector<std::string> ids;
    for (const auto& [id, n] : held_)
        if (n > 0) ids.push_back(id);
    for (const std::string& id : ids) {
        // Set to one so that a single press call reaches zero and sends one release, even when
        // three fingers held the button. The ids are gathered first because press erases from
        // held_.
        held_[id] = 1;
        press(id, false);
    }
    touches_.clear();
    steer_ = 0.0;
    send_steering(true);
}

}  // namespace pf
