// Lights: the sun (directional, with a shadow map) and omni lights with a range.
#pragma once

#include "engine/render/render_node.h"

namespace eng {

// Shines along its -z; rotate it to aim.
class DirectionalLight3D : public RenderNode3D<DirectionalLightItem> {
  public:
    explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : RenderNode3D(std::move(name)) {}
    void set_color(const Color& c) { item().color = c; }
    void set_energy(float e) { item().energy = e; }
    void set_shadows(bool on) { item().shadows = on; }
    void set_shadow_filter(ShadowFilter f) { item().shadow_filter = f; }
};

class OmniLight3D : public RenderNode3D<OmniLightItem> {
  public:
    explicit OmniLight3D(std::string name = "OmniLight3D") : RenderNode3D(std::move(name)) {}
    void set_color(const Color& c) { item().color = c; }
    void set_energy(float e) { item().energy = e; }
    void set_range(float r) { item().range = r; }
    void set_attenuation(float a) { item().attenuation = a; }
};

}  // namespace eng
