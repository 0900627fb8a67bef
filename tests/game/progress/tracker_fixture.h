// A challenge round in a headless match with the real catalogue and tracker. The cars stand still after
// "GO!", so nothing happens but what the test scripts: hits, pockets, falls, boosts and the clock.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_layer.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges.h"
#include "game/world/hazards/hazard_base.h"
#include "tests/game/match/match_fixture.h"

namespace pf::test {

struct TrackerWorld {
    MatchWorld w;
    std::vector<std::string> sounds;

    TrackerWorld() {
        ChallengeTracker::install(w.run.tree);
        w.game->set_challenge_catalog(Challenges::catalog());
        w.run.tree.register_screen(ChallengeTracker::RESULT_SCENE,
                                   [] { return std::make_unique<eng::ui::CanvasLayer>("ResultStandIn"); });
        w.game->sfx_event.connect(w.game, [this](std::string n, eng::Vec3, double) { sounds.push_back(n); });
    }
    Game& game() { return *w.game; }
    Arena* arena() { return w.arena(); }
    ChallengeTracker* tracker() {
        Arena* a = arena();
        return a ? a->find_child_of_type<ChallengeTracker>(false) : nullptr;
    }
    Car* player() { return arena()->player; }
    Car* opponent(int k) {
        for (Car* c : arena()->cars)
            if (c != player() && k-- == 0) return c;
        return nullptr;
    }
    double now() const { return w.run.tree.monotonic_seconds(); }

    // Into the countdown of that challenge.
    void enter(const std::string& id, const std::string& car = "rally") {
        game().start_challenge(id, car);
        game().goto_screen(Arena::SCREEN);
        w.run.step(2);
    }
    // On to "GO!", then every car is stopped where it stands and the table's hazards are taken away.
    void play(const std::string& id, const std::string& car = "rally") {
        enter(id, car);
        calm_table();
        ASSERT_TRUE(w.run.step_until([&] { return tracker() && tracker()->running; }, 60 * 5));
        hold_cars();
    }
    void calm_table() {
        std::vector<eng::Node*> hazards;
        std::vector<eng::Node*> todo{arena()->table()};
        while (!todo.empty()) {
            eng::Node* n = todo.back();
            todo.pop_back();
            if (dynamic_cast<HazardBase*>(n))
                hazards.push_back(n);
            else
                for (const auto& c : n->children()) todo.push_back(c.get());
        }
        for (eng::Node* h : hazards) h->queue_free();
    }
    void hold_cars() {
        for (Car* c : arena()->cars) {
            c->controls_enabled = false;
            c->set_linear_velocity(eng::Vec3(0.0f));
        }
    }
    // Plays on for that many seconds of the challenge clock (the cars stay where they are).
    void wait(double seconds) {
        w.run.step(int(seconds * 60.0 + 0.5));
        if (arena()) hold_cars();
    }

    // The car leaves the table; `hit_age` >= 0: the player's last hit on it is that many seconds old.
    void out(Car* c, double hit_age = -1.0, bool pocket = false) {
        if (hit_age >= 0.0) {
            c->set_last_hit_by(player());
            c->last_hit_time = now() - hit_age;
        }
        if (pocket) c->fall_into_pocket(c->global_position());
        eng::Transform xf = c->global_transform();
        xf.origin.y = -3.0f;
        c->teleport(xf);
        w.run.step(2);
    }
    void vise_out(Car* c) {
        c->last_hazard = "vise";
        c->last_hazard_time = now();
        out(c);
    }
    int count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
    const eng::Dictionary& result() { return game().match().challenge_result; }
};

}  // namespace pf::test
