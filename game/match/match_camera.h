// Where the match camera rests and where it looks. High behind the near edge and aimed a little beyond the
// table's centre, so the whole table top and every start position lie in the part of the view below the
// display's top cluster (round title and score chips), on a 16:9 screen and on a wide phone alike.
#pragma once

#include "engine/core/math.h"

namespace pf {

struct MatchCamera {
    static constexpr float FOV = 46.0f;  // vertical, degrees
    static constexpr float NEAR = 0.1f;
    static constexpr float FAR = 200.0f;
    // Both are for a table of size 1 and grow with the table's scale.
    static eng::Vec3 rest() { return eng::Vec3(0.0f, 17.94f, 10.81f); }
    static eng::Vec3 look_at() { return eng::Vec3(0.0f, 0.0f, -1.6f); }
};

}  // namespace pf
