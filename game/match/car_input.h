// How a human car turns its device into steering, throttle and boost. The source of raw input is an
// interface, so the rules can be checked with made-up controllers and keys.
#pragma once

#include <string_view>

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

inline constexpr double STICK_DEAD_ZONE = 0.15;

struct CarControls {
    double steer = 0.0;
    double throttle = 0.0;
    bool boost = false;
};

class ControlSource {
  public:
    virtual ~ControlSource() = default;
    virtual bool pad_pressed(int device, int logical_button) const = 0;
    virtual double pad_axis(int device, int axis) const = 0;
    virtual bool key_held(int scancode) const = 0;
    virtual double action_strength(std::string_view action) const = 0;
    virtual bool action_held(std::string_view action) const = 0;
    virtual double touch_steer() const = 0;
    virtual double touch_throttle() const = 0;
    virtual bool touch_boost() const = 0;
};

// A value below the dead zone reads 0; any other passes unchanged.
double apply_dead_zone(double v);

// `human_count` at most 1, or device DEVICE_ANY: every local control drives the car.
CarControls read_car_controls(const ControlSource& src, int device, int human_count);

// Whether the horn control of the device is held now (the touch horn of a multiplayer match counts only
// through Game's press counter).
bool horn_held(const ControlSource& src, int device, int human_count);

// The live source: the tree's input state and Game's controller layer and touch values.
class LiveControlSource : public ControlSource {
  public:
    LiveControlSource(const Game& game, eng::SceneTree& tree) : game_(game), tree_(tree) {}
    bool pad_pressed(int device, int logical_button) const override;
    double pad_axis(int device, int axis) const override;
    bool key_held(int scancode) const override;
    double action_strength(std::string_view action) const override;
    bool action_held(std::string_view action) const override;
    double touch_steer() const override;
    double touch_throttle() const override;
    bool touch_boost() const override;

  private:
    const Game& game_;
    eng::SceneTree& tree_;
};

}  // namespace pf
