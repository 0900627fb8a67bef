// ChallengeTracker: the part of a challenge round's match scene that knows the challenge. It follows the
// player's car and the opponents, keeps the tallies and flags the goal, rules and star conditions ask
// about, shows them in a goal panel, ends the attempt once it is decided, awards and stores the stars,
// writes the result into Game and, 1.8 s later, opens the challenge result screen.
//
// Flags (boost, power-up, hard hit, cake) count only while the clock runs, from "GO!" to the end: what
// happens in the countdown can neither break a rule nor cost a star.
//
// The wait before the result screen runs on game time: a pause holds it, and the result screen opens only
// once play resumes (the change of screen starts it unpaused either way).
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "game/match/arena_mode.h"

namespace eng::ui {
class Control;
class Label;
class PanelContainer;
}  // namespace eng::ui

namespace pf {

class Arena;
class Car;
class Game;

class ChallengeTracker : public eng::Node, public ArenaTracker {
  public:
    static constexpr const char* NODE_NAME = "ChallengeTracker";
    static constexpr const char* RESULT_SCENE = "challenge_result";
    static constexpr double HARD_HIT = 6.0;       // a hit must be stronger than this to count
    static constexpr double KO_WINDOW = 3.0;      // a push this recent makes a knockout
    static constexpr double POCKET_WINDOW = 4.5;  // a push this recent makes a pocket
    static constexpr double VISE_WINDOW = 3.0;
    static constexpr double RESULT_DELAY = 1.8;
    static constexpr int PANEL_LAYER = 5;

    explicit ChallengeTracker(Arena& arena);
    ~ChallengeTracker() override;

    // Installs the tracker factory of the match scene in this tree.
    static void install(eng::SceneTree& tree);

    // ArenaTracker
    std::string title() const override { return ch.get_string("title"); }
    void start() override;
    void on_round_end(Car* winner) override;

    eng::Dictionary ch;
    Car* player = nullptr;
    bool running = false;
    bool finished = false;
    double time = 0.0;
    int kos = 0;
    int pockets = 0;
    int vise_kos = 0;
    bool used_boost = false;
    bool used_powerup = false;
    bool damaged = false;
    bool touched_cake = false;
    bool won = false;
    bool goal_done = false;
    double goal_time = -1.0;
    std::string fail_reason;

    // Whether a condition is kept (a rule) or earned (a star) as things stand.
    bool judge(const eng::Dictionary& condition) const;
    bool has_rule(const std::string& type) const;

    // The three lines of the goal panel (the third "" when there are no rules besides time limits).
    eng::ui::Label* goal_line() const { return lines_[0]; }
    eng::ui::Label* progress_line() const { return lines_[1]; }
    eng::ui::Label* rule_line() const { return lines_[2]; }
    eng::ui::PanelContainer* goal_panel() const { return panel_; }
    std::string progress_text() const;

  protected:
    void _enter_tree() override;
    void _physics_process(double dt) override;
    void _process(double dt) override;

  private:
    Game* game() const;
    void connect_cars();
    void on_hit(Car* victim, double strength);
    void on_touched(eng::Node* body);
    void on_powerup();
    void on_out(Car* car);
    void round_end(Car* winner);
    void reach_goal();
    void break_rule(const std::string& type, const std::string& reason);
    void finish(bool success);
    eng::Dictionary result(bool success, int stars, int best, int before, int after) const;
    int goal_value() const;
    std::string goal_type() const;
    double now() const;

    void build_panel();
    void refresh_panel();
    void place_panel();

    Arena& arena_;
    bool entered_ = false;
    eng::ui::Control* panel_top_ = nullptr;
    eng::ui::PanelContainer* panel_ = nullptr;
    eng::ui::Label* lines_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace pf
