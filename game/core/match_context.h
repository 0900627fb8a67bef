// What the entities of a match share: the game service and the cars of the match, in the order they
// entered the scene. There is one per scene tree; the game and each car enter and leave it themselves, so a
// car, a computer driver, the display, a mode controller or a hazard takes what it needs from here instead
// of looking the game up by name or searching the tree's groups for the cars.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {
class Node;
}

namespace pf {

class Game;
struct Settings;
struct MatchState;

class MatchContext {
  public:
    // The context of the tree the node is in; nullptr outside a tree.
    static MatchContext* of(const eng::Node& node);
    static Game* game_of(const eng::Node& node);
    // The game's parts an entity reads without needing the rest of Game; nullptr without a game.
    static const Settings* settings_of(const eng::Node& node);
    static MatchState* state_of(const eng::Node& node);

    Game* game() const { return game_; }
    // Copied out, so a car that leaves while a caller walks the list cannot pull it from under the walk.
    std::vector<eng::Node*> cars() const { return cars_; }
    bool has_cars() const { return !cars_.empty(); }
    // Changes whenever a car enters or leaves: what a reader worked out from cars() holds until then.
    uint64_t cars_version() const { return cars_version_; }

    void game_entered(Game* game) { game_ = game; }
    void game_left(const Game* game);
    void car_entered(eng::Node* car);
    void car_left(const eng::Node* car);

  private:
    Game* game_ = nullptr;
    std::vector<eng::Node*> cars_;
    uint64_t cars_version_ = 0;
};

}  // namespace pf
