/*
 * Fills the UI kit's builder slots with callables that make car bodies, paints, the turntable and
 * tables. The car and table callables keep the raw renderer pointer, so the renderer must outlive
 * their use.
 */
#include "game/world/world_builders.h"

#include "game/core/ui_kit.h"
#include "game/world/car_models.h"
#include "game/world/props.h"
#include "game/world/props_textures.h"

namespace pf {

void install_world_builders(eng::Renderer* renderer) {
    UiKit::Builders& b = UiKit::builders();
    b.car = [renderer](const std::string& id, const eng::Dictionary* custom) {
        CarCustom c;
        // A null custom leaves CarCustom at its defaults.
        if (custom) c.values = *custom;
        // Sticker pictures go to the renderer the previews draw with.
        PropTextures::Scope textures(renderer);
        return CarModels::build(id, c);
    };
    b.paints = CarModels::paint_colors();
    b.turntable = [] { return CarModels::build_preview_turntable(); };
    b.table = [renderer](const std::string& id) { return Props::build_table(id, renderer); };
}

}  // namespace pf
