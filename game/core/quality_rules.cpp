/*
 * Turns a quality level into view settings and runs the adapters' rules over one node.
 */
#include "game/core/quality_rules.h"

#include <algorithm>

namespace pf {

double QualityRules::render_scale(int quality) {
    static constexpr double SCALES[] = {0.55, 0.67, 0.8, 1.0};
    // Levels outside 0 to 3 use the nearest end, so 7 gives 1.0.
    return SCALES[std::clamp(quality, 0, 3)];
}

int QualityRules::shadow_filter(int quality) {
    return std::clamp(quality, 0, 3);
}

bool QualityRules::apply(eng::Node& node, int quality, const std::vector<QualityAdapter>& adapters) {
    bool known = false;
    for (const QualityAdapter& adapter : adapters) {
        std::vector<QualityProperty> props = adapter(node);
        if (props.empty()) continue;
        known = true;
        for (const QualityProperty& p : props) {
            // Must precede the set below: reflection 0.8 becomes 0 at quality 0, and only the
            // remembered 0.8 can bring it back.
            if (!node.has_meta(p.meta_key)) node.set_meta(p.meta_key, p.get());
            p.set(p.rule(node.get_meta(p.meta_key), quality));
        }
    }
    return known;
}

}  // namespace pf
