/*
 * Turns a player's latest network input into one command per step: next_command fetches it from
 * the LAN service, and read limits the values and remembers the last horn count between steps.
 */
#include "game/match/net_car_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/variant.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/services.h"
#include "game/match/car.h"

namespace pf {
namespace {

// The finite check comes first because clamp lets NaN through; an infinite value gives 0, not full
// steer.
double unit(double v) {
    return std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
}

}  // namespace

CarCommand NetCarInput::next_command(const Car& car) {
    Game* g = MatchContext::game_of(car);
    NetService* net = g ? g->net_service() : nullptr;
    return read(net ? net->get_input(car.player_index) : eng::Dictionary{});
}

CarCommand NetCarInput::read(const eng::Dictionary& in) {
    CarCommand cmd{unit(in.get_real("s", 0.0)), unit(in.get_real("th", 0.0)), in.get_bool("b", false), false};
    // Nothing read yet is no reading: the counter may start anywhere (touch presses of earlier games).
    if (in.has("h")) {
        const int64_t h = in.get_int("h", 0);
        if (!horn_seen_) horn_seen_ = h;
        // Any change sounds the horn once: counts of 7, 7, 9 give one press, at the 9.
        if (h != *horn_seen_) {
            horn_seen_ = h;
            cmd.horn = true;
        }
    }
    return cmd;
}

}  // namespace pf
