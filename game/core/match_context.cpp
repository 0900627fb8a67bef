#include "game/core/match_context.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace pf {

MatchContext* MatchContext::of(const eng::Node& node) {
    return node.tree() ? &node.tree()->ext<MatchContext>() : nullptr;
}

Game* MatchContext::game_of(const eng::Node& node) {
    MatchContext* c = of(node);
    return c ? c->game() : nullptr;
}

void MatchContext::game_left(const Game* game) {
    if (game_ == game) game_ = nullptr;
}

void MatchContext::car_entered(eng::Node* car) {
    if (std::find(cars_.begin(), cars_.end(), car) == cars_.end()) cars_.push_back(car);
}

void MatchContext::car_left(const eng::Node* car) {
    std::erase(cars_, car);
}

}  // namespace pf
