// RoundRules: how one of the line-up modes plays its rounds in the match scene: what the first countdown
// banner says, what the score row shows, what an elimination means (the last car standing, the last
// team, a respawn), and the scene's own effects it allows (sudden death, slow motion). The scene picks
// one set of rules per round from the match set-up's mode; a special-mode controller (bomb, race, football),
// when there is one, takes eliminations and sudden death over on top of these rules.
#pragma once

#include <memory>
#include <string>

namespace pf {

class Arena;
class Car;
struct MatchSetup;

class RoundRules {
  public:
    virtual ~RoundRules() = default;

    // "ffa", "teams", "duel", "king", or the special mode played by these rules until its controller runs.
    virtual std::string id() const = 0;
    // The first countdown banner.
    virtual std::string intro_text(Arena& arena) const = 0;
    // Sends the current scores to the in-match display.
    virtual void refresh_scores(Arena& arena) const = 0;

    // After the display exists, before a mode controller is made and the countdown begins.
    virtual void set_up(Arena&) {}
    // At "GO!", after the cars' controls are on.
    virtual void on_go(Arena&) {}
    // Each frame the game is not paused, while the round is live or decided.
    virtual void process(Arena&, double /*dt*/) {}
    // An elimination after the scene's credit and banners, when no mode controller takes it over.
    virtual void on_car_eliminated(Arena& arena, Car* car) = 0;

    // Whether the scene may declare sudden death (and end an undecided round at its time limit).
    virtual bool has_sudden_death() const { return true; }
    // Whether the scene may slow time for a decisive moment.
    virtual bool has_slow_motion() const { return true; }
    // Whether a car that goes out comes back in the same round.
    virtual bool respawns_cars() const { return false; }
};

// The rules of the mode the set-up names: quick games, tournaments, challenges and "ffa" play the
// free-for-all; "teams" the team push-off; the duel; king of the table. Bomb, race and football play
// the free-for-all or the team rules underneath their controllers.
std::unique_ptr<RoundRules> make_round_rules(const MatchSetup& setup);

}  // namespace pf
