// Which settings of the renderer's nodes the graphics quality rules govern: environments (glow,
// reflected light, far depth of field), directional lights (shadows), omni lights, the "SunBeams" decal
// and the "Vignette" layer.
#pragma once

#include <vector>

#include "game/core/quality_rules.h"

namespace pf {

std::vector<QualityAdapter> render_quality_adapters();

}  // namespace pf
