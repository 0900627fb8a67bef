// Sets the environment (sky, tone mapping, glow...) of the world it is in; the first one entered wins.
#pragma once

#include "engine/render/render_node.h"

namespace eng {

class WorldEnvironment : public RenderNode3D<EnvironmentItem> {
  public:
    explicit WorldEnvironment(std::string name = "WorldEnvironment") : RenderNode3D(std::move(name)) {}
    Environment& environment() { return item().environment; }
};

}  // namespace eng
