// The drawn pad's controls, worked out from the surface size: the top row (swap and stop) and either the
// driving panel or the menu panel, and which control a touch point hits.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pf {

enum class PadShape { rect, circle, slider };

struct PadControl {
    std::string id;
    PadShape shape = PadShape::rect;
    eng::Vec2 centre{0.0f};
    eng::Vec2 size{0.0f};  // rects and the slider
    float radius = 0.0f;   // circles
    std::string label;     // untranslated; "" for the arrows, the pause sign and the slider
};

inline constexpr float PAD_BASE_HEIGHT = 900.0f;
inline constexpr float PAD_HIT_RADIUS = 1.2f;    // a circle takes touches this far out, in radii
inline constexpr float PAD_HIT_GROW = 24.0f;     // a rect takes touches this far outside its edges
inline constexpr float PAD_STEER_END = 60.0f;    // full steering this far before each end of the slider
inline constexpr float PAD_BAR_HEIGHT = 120.0f;  // the top bar with the badge, the name and the top row
// The least space a control keeps from the bar and from its neighbours, so that a thumb on one never
// seems to press the other; the table's places keep it on tall screens, short ones are nudged.
inline constexpr float PAD_CLEARANCE = 16.0f;

// clamp(h / 900, 1, 1.6)
float pad_scale(eng::Vec2 surface);
// The controls in table order. On surfaces under about 760 high the turbo and horn buttons come down to
// keep PAD_CLEARANCE below the bar, and where START would come near TERUG it moves to the middle of the
// gap between the four-way pad and TERUG.
std::vector<PadControl> pad_layout(eng::Vec2 surface, bool driving);
// The index of the control a touch at p hits, or -1: the candidate with the nearest centre, the earlier
// one of equal distances.
int pad_hit(const std::vector<PadControl>& controls, eng::Vec2 p);
// The steering for a touch at p on the slider: -1 .. 1, full PAD_STEER_END before each end.
double pad_steer_at(const PadControl& slider, eng::Vec2 p);

}  // namespace pf
