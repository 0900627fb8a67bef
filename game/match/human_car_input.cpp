#include "game/match/human_car_input.h"

#include "engine/scene/scene_tree.h"
#include "game/core/device_ids.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car.h"
#include "game/match/car_input.h"

namespace pf {

CarCommand HumanCarInput::next_command(const Car& car) {
    eng::SceneTree* tree = car.tree();
    Game* g = MatchContext::game_of(car);
    if (!g) return car.current_command();
    return read(LiveControlSource(*g, *tree), car.device, g->setup().human_count(), g->touch().touch_horn);
}

CarCommand HumanCarInput::read(const ControlSource& controls, int device, int human_count, int touch_horn) {
    const CarControls c = read_car_controls(controls, device, human_count);
    CarCommand cmd{c.steer, c.throttle, c.boost, false};
    const bool held = horn_held(controls, device, human_count);
    cmd.horn = held && !horn_was_held_;
    horn_was_held_ = held;
    // Cars of other devices follow the touch count as well, so a press that was not theirs never honks
    // them later.
    if (touch_horn != touch_horn_seen_) {
        touch_horn_seen_ = touch_horn;
        if (device == DEVICE_ANY || device == DEVICE_TOUCH || human_count <= 1) cmd.horn = true;
    }
    return cmd;
}

}  // namespace pf
