// What the match scene asks of a special-mode controller (bomb, race, football) and of a challenge
// tracker. Both are nodes built by factories in MatchBuilders; the scene adds them as its children, hands
// them the round's moments and lets the mode take eliminations over.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace pf {

class Car;

class ArenaMode {
  public:
    virtual ~ArenaMode() = default;
    // The first countdown banner.
    virtual std::string intro_text() const = 0;
    // At "GO!".
    virtual void on_go() {}
    // Every elimination, after the scene's own credit and banners; the scene's round rules are skipped.
    virtual void on_car_eliminated(Car* car) = 0;
    // True: the mode has its own ending, so the scene never starts sudden death.
    virtual bool handles_sudden_death() const { return true; }
    // What the mode shows only once play is under way, added to `root` so the round's loading builds
    // its shaders too.
    virtual void add_look_samples(eng::Node& root) const { (void)root; }
};

class ArenaTracker {
  public:
    virtual ~ArenaTracker() = default;
    virtual std::string title() const = 0;  // the first countdown banner
    virtual void start() {}                 // at "GO!"
    // The round is decided (winner or none); the tracker decides what follows.
    virtual void on_round_end(Car* winner) = 0;
};

}  // namespace pf
