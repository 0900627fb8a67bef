// Achievement badges: a star, shield or circle in the achievement's colour, or grey with a padlock while
// locked. Drawn the same in the notifications, the achievements grid and the garage.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng::ui {
class Control;
}

namespace pf {

struct AchievementInfo;

// The fill of a locked badge.
inline constexpr eng::Color BADGE_OFF = eng::Color::hex(0x3a4152);

// "star" and "shield" stand; any other text (an empty one too) is drawn as a circle.
std::string_view badge_shape(std::string_view shape);

// Draws one badge on a control that is drawing, centred at `centre` with radius `radius`.
void draw_badge(eng::ui::Control& canvas, eng::Vec2 centre, float radius, std::string_view shape,
                eng::Color color, bool on = true);

// A square control, size by size, that lets the pointer through and draws the badge at its centre with a
// radius of 0.4 × size. It carries the metas "shape" (as drawn) and "radius".
std::unique_ptr<eng::ui::Control> badge_control(std::string_view shape, eng::Color color, float size = 96,
                                                bool on = true);
std::unique_ptr<eng::ui::Control> badge_control(const AchievementInfo& achievement, float size = 96,
                                                bool on = true);

}  // namespace pf
