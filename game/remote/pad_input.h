// The drawn pad's touch state: which finger holds which control, how many fingers hold each button,
// the steering and what of it went out, and the panel the player picked. Messages go out through the
// send hook, which answers whether they did; nothing here knows about sockets or drawing.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"
#include "game/remote/pad_layout.h"

namespace pf {

class PadInput {
  public:
    static constexpr double STEER_THRESHOLD = 0.015;
    static constexpr double STEER_CHECK_S = 0.05;
    static constexpr double STEER_CHECK_THRESHOLD = 0.001;
    static constexpr double NEVER_SENT = 999.0;
    static constexpr int PRESS_VIBRATE_MS = 12;
    static constexpr int SWAP_VIBRATE_MS = 15;

    struct Hooks {
        std::function<bool(const nlohmann::json&)> send;
        std::function<void(int ms)> vibrate;
        std::function<void()> stop;  // "STOP" went down
    };

    explicit PadInput(Hooks hooks) : hooks_(std::move(hooks)) {}

    // The surface the controls are laid out on, and the mode the big screen last sent.
    eng::Vec2 surface{1280.0f, 720.0f};
    std::string mode = "menu";

    bool driving() const { return (manual_.empty() ? mode : manual_) == "drive"; }
    std::vector<PadControl> controls() const { return pad_layout(surface, driving()); }

    // Touches; each answers whether it was handled (and the pad wants a redraw).
    bool finger_down(int finger, eng::Vec2 p);
    bool finger_up(int finger);
    bool finger_move(int finger, eng::Vec2 p);

    // Every frame of the pad view.
    void check_steering(double dt);
    // A mode message: the player's pick ends, everything held is let go.
    void take_mode(const std::string& m);
    // After each hello: the current steering goes out at the next check.
    void mark_steering_unsent() { steer_sent_ = NEVER_SENT; }
    void release_all();

    double steer() const { return steer_; }
    double steer_sent() const { return steer_sent_; }
    const std::string& manual() const { return manual_; }
    int held(const std::string& id) const;
    size_t fingers() const { return touches_.size(); }

  private:
    void press(const std::string& id, bool down);
    void steer_from(eng::Vec2 p);
    void send_steering(bool forced);

    Hooks hooks_;
    std::map<int, std::string> touches_;
    std::map<std::string, int> held_;
    double steer_ = 0.0;
    double steer_sent_ = NEVER_SENT;
    double steer_timer_ = 0.0;
    std::string manual_;
};

}  // namespace pf
