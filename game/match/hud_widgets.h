// The in-match display's small drawn pieces: lightning bolts, win pips, car dots, bars, the race arrow,
// the horn and pause signs, and a plain control that reacts to a primary click or tap.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace pf::hud {

// A control that calls on_press on a primary pointer press (a left click, or the first finger's tap).
class PressArea : public eng::ui::Control {
  public:
    explicit PressArea(std::string name) : eng::ui::Control(std::move(name)) {}
    std::function<void()> on_press;
    bool gui_input(const eng::ui::GuiEvent& ev) override;
};

// Drawing helpers, in the given control's own frame.
void draw_bolt(eng::ui::Control& c, eng::Vec2 centre, float height, eng::Color fill, eng::Color outline);
void draw_horn(eng::ui::Control& c, eng::Vec2 centre, float size, eng::Color icon, eng::Color arcs);
void draw_arrowhead(eng::ui::Control& c, eng::Vec2 centre, float size, float angle, eng::Color color);

// A lightning bolt as wide as 0.8 of its height.
std::unique_ptr<eng::ui::Control> bolt_icon(float height);
// As many slanted pips as `count`, the first `wins` lit (all when wins is larger). Values "count", "wins".
std::unique_ptr<eng::ui::Control> pips(int count, int wins);
// A disc of radius 14 in a 30 x 30 cell, with a white ring for a human's car.
std::unique_ptr<eng::ui::Control> car_dot(eng::Color color, bool ring);
// A horizontal bar; its value "frac" (0..1) is the filled share.
std::unique_ptr<eng::ui::Control> bar(eng::Vec2 size, eng::Color track, eng::Color fill, double frac);
void set_bar(eng::ui::Control& bar, double frac);
// The race row's arrow: a dark disc with an arrowhead along the value "angle".
std::unique_ptr<eng::ui::Control> direction_arrow(eng::Color color);

}  // namespace pf::hud
