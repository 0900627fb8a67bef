/*
 * Judges one challenge attempt during a match. Car signals and the physics step raise counters and
 * flags; reach_goal() only marks the goal, while break_rule() ends the attempt as failed. Whatever
 * ends an attempt goes through finish(), which judges rules and bonus conditions from those flags,
 * saves an improved star count, leaves the result in Game and moves on to the result screen. The
 * arena's cars and player must exist before this node enters the tree, and the clock runs only
 * after start().
 */
#include "game/progress/challenge_tracker.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/match_display.h"
#include "game/progress/challenges.h"

namespace pf {

namespace {
// The clock sums fixed steps, so a limit of whole seconds is met a hair early or late; this keeps 45.0 s
// at 45 s.
constexpr double EPS = 1e-6;

// One checklist entry, in the form the result screen reads.
eng::Dictionary check(const std::string& text, bool ok) {
    return eng::Dictionary{{"text", text}, {"ok", ok}};
}
}  // namespace

ChallengeTracker::ChallengeTracker(Arena& arena) : eng::Node(NODE_NAME), arena_(arena) {
    process_mode = eng::ProcessMode::Pausable;
    // Without a Game the challenge stays empty: no goal type, no rules and no bonus conditions.
    if (Game* g = arena.game()) ch = g->challenge();
}

ChallengeTracker::~ChallengeTracker() = default;

void ChallengeTracker::install(eng::SceneTree& tree) {
    MatchBuilders::of(tree).tracker = [](Arena& arena) { return std::make_unique<ChallengeTracker>(arena); };
}

Game* ChallengeTracker::game() const {
    return arena_.game();
}

double ChallengeTracker::now() const {
    // The tree's clock, on which the cars' hit and hazard times are compared; the attempt's own
    // clock is `time`.
    return tree() ? tree()->monotonic_seconds() : 0.0;
}

std::string ChallengeTracker::goal_type() const {
    return ch.get_dict("goal").get_string("type");
}

int ChallengeTracker::goal_value() const {
    return int(ch.get_dict("goal").get_int("value", 0));
}

bool ChallengeTracker::has_rule(const std::string& type) const {
    for (const eng::Variant& r : ch.get_array("rules"))
        if (r.as_dict().get_string("type") == type) return true;
    return false;
}

void ChallengeTracker::_enter_tree() {
    // A second entry would connect the signals again and count every elimination twice.
    if (entered_) return;
    entered_ = true;
    player = arena_.player;
    connect_cars();
    build_panel();
    refresh_panel();
}

void ChallengeTracker::connect_cars() {
    for (Car* c : arena_.cars) {
        c->eliminated.connect(this, [this](Car* out) { on_out(out); });
        // The victim is the second argument, so the signal is connected on all cars and filtered
        // for the player here.
        c->hit.connect(this, [this](Car*, Car* victim, double strength) {
            if (victim == player) on_hit(victim, strength);
        });
    }
    if (!player) return;
    player->touched.connect(this, [this](eng::Node* body) { on_touched(body); });
    player->powerup_taken.connect(this, [this](const std::string&) { on_powerup(); });
}

void ChallengeTracker::start() {
    // A finished attempt cannot be started again.
    if (!finished) running = true;
}

// ---------------------------------------------------------------- the clock

void ChallengeTracker::_physics_process(double dt) {
    if (!running || finished) return;
    time += dt;
    if (player && player->boosting) {
        // Set before break_rule, because finish() judges the rules from these flags. The flag also
        // matters without such a rule, for a bonus condition.
        used_boost = true;
        break_rule("no_boost", "Je gebruikte turbo");
        // break_rule may have ended the attempt, and the checks below must not judge it again.
        if (finished) return;
    }
    // Comes before the time limits, so surviving long enough wins if both fall in the same step.
    // With 45 asked, a clock at 44.9999999 already counts.
    if (goal_type() == "survive" && player && player->alive && time >= goal_value() - EPS) {
        reach_goal();
        finish(true);
        return;
    }
    for (const eng::Variant& r : ch.get_array("rules")) {
        const eng::Dictionary& rule = r.as_dict();
        // A limit only runs until the goal is reached. With a limit of 30, a clock of 30.0000001
        // still passes and the next step fails.
        if (rule.get_string("type") == "time" && !goal_done && time > double(rule.get_int("value")) + EPS) {
            fail_reason = "De tijd is om";
            finish(false);
            return;
        }
    }
    if (time >= Challenges::MAX_TIME - EPS) {
        fail_reason = "De tijd is om";
        // The overall limit is no failure in itself: with the goal reached the attempt can still
        // succeed.
        finish(goal_done);
        return;
    }
    refresh_panel();
}

// ---------------------------------------------------------------- the cars

void ChallengeTracker::on_hit(Car*, double strength) {
    // A hit of exactly HARD_HIT does not count as damage.
    if (!running || finished || strength <= HARD_HIT) return;
    damaged = true;
    break_rule("no_damage", "Je kreeg een harde klap");
}

void ChallengeTracker::on_powerup() {
    if (!running || finished) return;
    used_powerup = true;
    break_rule("no_powerup", "Je pakte een power-up");
}

void ChallengeTracker::on_touched(eng::Node* body) {
    if (!running || finished) return;
    // The touched body may be a part nested in the cake, so its parents are searched up to the
    // arena.
    for (eng::Node* n = body; n && n != &arena_; n = n->parent()) {
        if (n->name() != "Cake") continue;
        touched_cake = true;
        break_rule("no_cake", "Je raakte de taart");
        return;
    }
}

void ChallengeTracker::on_out(Car* car) {
    if (finished || !car) return;
    if (car == player) {
        // Falling after the goal has been reached still counts as a success, provided the rules
        // were kept.
        if (!goal_done) fail_reason = "Je viel plofrand";
        finish(goal_done);
        return;
    }
    const double t = now();
    const bool by_player = player && car->last_hit_by() == player;
    const double age = t - car->last_hit_time;
    // A recent push by the player is a knockout, and also a pocket if the car went into one. The
    // second branch matters only if POCKET_WINDOW is the longer: a later drop then counts as a
    // pocket but not as a knockout. The branches exclude each other, so one car adds at most one
    // to pockets.
    if (by_player && age < KO_WINDOW) {
        ++kos;
        if (car->_in_pocket) ++pockets;
    } else if (car->_in_pocket && by_player && age < POCKET_WINDOW) {
        ++pockets;
    }
    // Counted whoever pushed the car, so one elimination can raise both kos and vise_kos.
    if (car->last_hazard == "vise" && t - car->last_hazard_time < VISE_WINDOW) ++vise_kos;
    const std::string type = goal_type();
    const int need = goal_value();
    if ((type == "ko" && kos >= need) || (type == "pocket" && pockets >= need) ||
        (type == "vise" && vise_kos >= need))
        reach_goal();
    refresh_panel();
}

void ChallengeTracker::on_round_end(Car* winner) {
    // The elimination that ended the round reaches the tracker after the scene; it is counted first.
    std::weak_ptr<void> life = winner ? winner->lifetime() : std::weak_ptr<void>();
    // The car may be destroyed before the deferred call runs, so its lifetime is checked then. An
    // empty weak pointer counts as expired too, which gives null for a round without a winner.
    call_deferred([this, winner, life] { round_end(life.expired() ? nullptr : winner); });
}

void ChallengeTracker::round_end(Car* winner) {
    if (finished) return;
    // The test of player keeps a missing player and a missing winner, both null, from comparing as
    // a win.
    won = player && winner == player;
    if (won && goal_type() == "win") reach_goal();
    if (!goal_done && fail_reason.empty()) fail_reason = won ? "Doel niet gehaald" : "Een ander won de ronde";
    finish(goal_done);
}

// ---------------------------------------------------------------- judging

void ChallengeTracker::reach_goal() {
    // Only the first time counts, so goal_time stays fixed. Apart from "survive" and "win" goals,
    // the attempt goes on after this: bonus conditions can still be met and rules still be broken.
    if (goal_done) return;
    goal_done = true;
    goal_time = time;
    arena_.show_banner("DOEL GEHAALD!", 1.0);
    if (Game* g = game()) g->event("unlock");
}

void ChallengeTracker::break_rule(const std::string& type, const std::string& reason) {
    if (!has_rule(type) || !running || finished) return;
    fail_reason = reason;
    finish(false);
}

// Serves rules and bonus conditions alike. An unknown type is never met, so as a rule it rules out
// success.
bool ChallengeTracker::judge(const eng::Dictionary& c) const {
    const std::string type = c.get_string("type");
    const double t = goal_done ? goal_time : time;
    const int64_t value = c.get_int("value", 0);
    // Compares the moment the goal was reached, not the end of the attempt: a goal at 18.5 s meets
    // a limit of 20 even if play went on to 40 s.
    if (type == "time") return goal_done && t <= double(value) + EPS;
    if (type == "no_boost") return !used_boost;
    if (type == "no_powerup") return !used_powerup;
    if (type == "no_damage") return !damaged;
    if (type == "no_cake") return !touched_cake;
    if (type == "ko") return kos >= value;
    if (type == "pocket") return pockets >= value;
    if (type == "win") return won;
    return false;
}

void ChallengeTracker::finish(bool asked) {
    if (finished) return;
    // Set before the round is stopped, so signals that follow from stopping it find the attempt
    // closed.
    finished = true;
    running = false;
    arena_.stop_round();
    for (Car* c : arena_.cars) c->controls_enabled = false;

    bool rules_kept = true;
    for (const eng::Variant& r : ch.get_array("rules")) rules_kept = rules_kept && judge(r.as_dict());
    // The caller's verdict alone is not enough: the goal must be marked and every rule still hold
    // at the end.
    const bool success = asked && goal_done && rules_kept;
    int stars = 0;
    if (success) {
        // One star for the success and one for each bonus condition met, up to STARS_EACH.
        stars = 1;
        for (const eng::Variant& s : ch.get_array("stars"))
            if (judge(s.as_dict())) ++stars;
        stars = std::min(stars, Challenges::STARS_EACH);
    }

    Game* g = game();
    if (!g) return;
    const std::string id = ch.get_string("id");
    // Read before the new stars are stored; with the total read afterwards it shows which
    // thresholds this attempt crossed.
    const int before = g->record().total_stars();
    auto found = g->record().challenge_stars.find(id);
    const int stored = found == g->record().challenge_stars.end() ? 0 : found->second;
    // A weaker replay never lowers the record: 2 stars after a stored 3 change nothing, so no
    // reward is announced either.
    if (stars > stored && !id.empty()) {
        g->record().challenge_stars[id] = stars;
        g->save_progress();
    }
    const int after = g->record().total_stars();
    // Must be in place before the screen change below, since the result screen reads it while
    // being built.
    g->match().challenge_result = result(success, stars, std::max(stored, stars), before, after);

    arena_.show_banner(success ? "GEHAALD!" : "MISLUKT!", 1.6);
    g->event(success ? "match_win" : "fall", eng::Vec3(0.0f), 1.0);
    if (success && !g->match().challenge_result.get_array("rewards").empty()) g->event("unlock");
    refresh_panel();
    // The banner stays in view over the stopped round for RESULT_DELAY, and a pause holds the
    // change back.
    tree()->create_timer(this, RESULT_DELAY, eng::SceneTree::TimerKind::Pausable, [this] {
        if (Game* game = this->game()) game->goto_screen(RESULT_SCENE);
    });
}

eng::Dictionary ChallengeTracker::result(bool success, int stars, int best, int before, int after) const {
    // The goal comes first in the list, followed by the rules.
    eng::Array goal{check(Challenges::goal_text(ch), goal_done)};
    for (const eng::Variant& r : ch.get_array("rules"))
        goal.push_back(check(Challenges::cond_text(r.as_dict()), judge(r.as_dict())));
    eng::Array star_conds;
    for (const eng::Variant& s : ch.get_array("stars"))
        star_conds.push_back(check(Challenges::cond_text(s.as_dict()), success && judge(s.as_dict())));
    eng::Array rewards;
    // Lists rewards above the old total and up to the new one: going from 8 to 10 stars gives
    // those at 9 and 10, not the one at 8.
    for (const RewardInfo& r : Challenges::REWARDS)
        if (r.stars > before && r.stars <= after) rewards.push_back(std::string(r.name));
    bool new_group = false;
    for (const ChallengeGroup& gr : Challenges::GROUPS)
        new_group = new_group || (gr.stars > before && gr.stars <= after);
    // A success has no reason, whatever set one on the way (the time limit at the end, for one).
    const std::string reason =
        success ? "" : arena_.tr(fail_reason.empty() ? "Doel niet gehaald" : fail_reason);
    return eng::Dictionary{{"id", ch.get_string("id")},
                           {"success", success},
                           {"stars", stars},
                           {"best", best},
                           {"goal", goal},
                           {"star_conds", star_conds},
                           {"reason", reason},
                           {"time", goal_done ? goal_time : time},
                           {"rewards", rewards},
                           {"new_group", new_group}};
}

}  // namespace pf
