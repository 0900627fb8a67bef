// Which settings of the renderer's nodes the graphics quality rules govern: environments (glow,
// reflected light, far depth of field, vignette), directional lights (shadows), omni lights and the
// "SunBeams" decal.
#pragma once

#include <vector>

#include "game/core/quality_rules.h"

namespace pf {

std::vector<QualityAdapter> render_quality_adapters();

}  // namespace pf
