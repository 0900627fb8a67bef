/*
 * Reaches the match's shared objects from a node: the tree yields the context, the context the
 * game, and the game its settings and state. A missing link ends the chain in nullptr.
 */
#include "game/core/match_context.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

MatchContext* MatchContext::of(const eng::Node& node) {
    return node.tree() ? &node.tree()->ext<MatchContext>() : nullptr;
}

Game* MatchContext::game_of(const eng::Node& node) {
    MatchContext* c = of(node);
    return c ? c->game() : nullptr;
}

const Settings* MatchContext::settings_of(const eng::Node& node) {
    const Game* g = game_of(node);
    return g ? &g->settings() : nullptr;
}

MatchState* MatchContext::state_of(const eng::Node& node) {
    Game* g = game_of(node);
    return g ? &g->match() : nullptr;
}

void MatchContext::game_left(const Game* game) {
    // Only the registered game clears the pointer, so a late leave by an older game cannot drop
    // its successor.
    if (game_ == game) game_ = nullptr;
}

void MatchContext::car_entered(eng::Node* car) {
    // A second entry changes neither list nor version.
    if (std::find(cars_.begin(), cars_.end(), car) != cars_.end()) return;
    cars_.push_back(car);
    ++cars_version_;
}

void MatchContext::car_left(const eng::Node* car) {
    if (std::erase(cars_, car) > 0) ++cars_version_;
}

}  // namespace pf
