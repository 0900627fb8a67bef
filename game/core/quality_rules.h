// The graphics quality rules for lights, environments, decals, cameras and the vignette. The value a
// node's builder set is remembered as a per-node value the first time a rule touches the node, so every
// later change of quality starts again from it (nothing shrinks or stays off by repeated application).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace pf {

// One setting of one node that a rule governs.
struct QualityProperty {
    std::string meta_key;  // where the builder's value is remembered
    std::function<eng::Variant()> get;
    std::function<void(const eng::Variant&)> set;
    std::function<eng::Variant(const eng::Variant& builder, int quality)> rule;
};

// Tells which settings of a node the rules govern; empty when the node is not of its kind.
using QualityAdapter = std::function<std::vector<QualityProperty>(eng::Node&)>;

class QualityRules {
  public:
    // The rules themselves, by node kind.
    static bool environment_glow(bool builder, int quality) { return builder && quality == 3; }
    static float environment_reflection(float builder, int quality) { return quality == 0 ? 0.0f : builder; }
    static bool light_shadows(bool builder, int quality) { return builder && quality != 0; }
    static float light_shadow_blur(float builder, int quality) {
        return builder * (quality <= 1 ? 0.6f : 1.0f);
    }
    static bool omni_visible(bool builder, int quality) { return builder && quality != 0; }
    static bool sunbeams_visible(int quality) { return quality >= 2; }
    static bool vignette_visible(int quality) { return quality != 0; }
    static bool camera_dof(bool builder, int quality) { return builder && quality == 3; }

    // Frame cap, render scale and shadow filter of the whole view.
    static double render_scale(int quality);
    static int shadow_filter(int quality);  // 0 hard, 1 very low, 2 low, 3 medium

    // Applies every adapter's properties to the node; returns whether any adapter knew the node.
    static bool apply(eng::Node& node, int quality, const std::vector<QualityAdapter>& adapters);
};

}  // namespace pf
