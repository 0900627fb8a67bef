#include "game/world/world_builders.h"

#include "game/core/ui_kit.h"
#include "game/world/car_models.h"
#include "game/world/props.h"

namespace pf {

void install_world_builders(eng::Renderer* renderer) {
    UiKit::Builders& b = UiKit::builders();
    b.car = [](const std::string& id, const eng::Dictionary* custom) {
        CarCustom c;
        if (custom) c.values = *custom;
        return CarModels::build(id, c);
    };
    b.turntable = [] { return CarModels::build_preview_turntable(); };
    b.table = [renderer](const std::string& id) { return Props::build_table(id, renderer); };
}

}  // namespace pf
