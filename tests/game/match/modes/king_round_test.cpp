// King of the table played in the match scene: the circle, the points of a lone car, the jump every
// twenty seconds, the end at a hundred points, respawns, and a whole match of computer cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../match_fixture.h"
#include "engine/physics/static_body_3d.h"
#include "game/match/match_display.h"
#include "game/match/modes/king_hill.h"
#include "game/match/modes/king_rules.h"
#include "game/match/plain_table.h"
#include "game/match/quick_match.h"

using pf::Arena;
using pf::Car;
using pf::KingRules;
using pf::RoundPhase;

namespace {

// One call made to the display, with its arguments, kept in the order of arrival.
struct Call {
    std::string method;
    eng::Array args;
};

// Stands in for the HUD so that tests can count what the match tells it. The list it writes to is
// borrowed from KingWorld, so the recorded calls do not vanish with the arena's nodes.
class RecordingDisplay : public eng::Node, public pf::MatchDisplay {
  public:
    explicit RecordingDisplay(std::vector<Call>* calls) : eng::Node("Hud"), calls_(calls) {}
    bool hud_call(std::string_view method, const eng::Array& args) override {
        calls_->push_back({std::string(method), args});
        return true;
    }

  private:
    std::vector<Call>* calls_;
};

// A king match of four computer cars on the plain table (its centre blocked when asked), cars held still.
struct KingWorld {
    pf::test::MatchWorld w;
    std::vector<Call> calls;

    explicit KingWorld(int size_idx = 0, bool block_centre = false, uint64_t seed = 31)
        : w(pf::ArenaOptions{true, seed}) {
        // The table and display builders have to be replaced before the match starts, because the
        // arena is built from them.
        auto& b = pf::MatchBuilders::of(w.run.tree);
        // block_centre is captured by value because the builder runs later than this line, when
        // the arena is made.
        b.table = [block_centre](const std::string&) {
            std::unique_ptr<eng::Node3D> table = pf::build_plain_table();
            if (block_centre) {
                auto* box = table->add<eng::StaticBody3D>("Crate");
                box->add_shape(eng::Shape::box({1, 1, 1}),
                               eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.5f, 0)});
            }
            return table;
        };
        // The builder holds this and hands out the address of calls, so a KingWorld has to stay
        // where it was constructed.
        b.display = [this](Arena&) { return std::make_unique<RecordingDisplay>(&calls); };
        w.game->settings().table_size_idx = size_idx;
        pf::start_mode_match(*w.game, "king");
        // The arena exists only after this step has carried out the screen change; the lines below
        // need its cars.
        w.run.step(1);
        // Stopping the cars' own physics step keeps them from driving, and from being eliminated
        // by their own fall check, so a test decides where each car is and whether it is alive.
        for (Car* c : arena()->cars) c->set_physics_process(false);
        // Parked in the corners, away from every spot of the circle.
        for (size_t i = 0; i < cars().size(); ++i)
            put(cars()[i], eng::Vec3(i % 2 ? 9.0f : -9.0f, 0.3f, i / 2 ? 5.0f : -5.0f) * float(arena()->_ts));
    }
    Arena* arena() { return w.arena(); }
    const std::vector<Car*>& cars() { return arena()->cars; }
    // Gives null when the arena runs other rules, which the first test checks before anything else
    // relies on it.
    KingRules* rules() { return dynamic_cast<KingRules*>(arena()->rules()); }
    pf::Game& game() { return *w.game; }
    // Returns a reference into the match state, so a test can set a car's points as well as read
    // them.
    double& points(Car* c) { return w.game->match().king_points[c->car_id]; }
    // The car is frozen before it is moved, so that gravity and contacts do not shift it
    // afterwards. The identity rotation also resets its heading.
    void put(Car* c, const eng::Vec3& pos) {
        c->set_freeze(true);
        c->teleport(eng::Transform{eng::Mat3(1.0f), pos});
    }
    // Uses the circle's position at the time of the call; a car placed here does not follow when
    // the circle jumps.
    void put_in_circle(Car* c, const eng::Vec3& offset = eng::Vec3(0.0f)) {
        put(c, game().match().hill_pos + eng::Vec3(0, 0.3f, 0) + offset);
    }
    // The countdown lasts about three seconds; the extra 0.1 puts the match just past "GO!". Tests
    // with exact timing have to count that tenth.
    void until_go() { w.run.step_seconds(3.1); }
    int calls_of(const std::string& method) const {
        return int(
            std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.method == method; }));
    }
};

}  // namespace

TEST(KingRound, SetUpLaysTheCircleAndTheTitleBeforeGo) {
    KingWorld k;
    ASSERT_NE(k.rules(), nullptr);
    pf::KingHill* hill = k.rules()->hill();
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->name(), "Hill");
    EXPECT_EQ(hill->parent(), k.arena());
    EXPECT_EQ(k.game().match().hill_pos, eng::Vec3(0.0f));
    EXPECT_EQ(k.arena()->banners().front(), "KONING VAN DE TAFEL");
    ASSERT_GE(k.calls_of("set_title"), 1);
    EXPECT_GE(k.calls_of("set_king_points"), 1);
    // Before "GO!" nobody scores, the circle keeps its set-up look and does not move.
    k.put_in_circle(k.cars()[0]);
    // 2.5 seconds ends inside the countdown, and the 0.6 further down brings the total to 3.1,
    // past "GO!".
    k.w.run.step_seconds(2.5);
    EXPECT_FALSE(k.game().match().hill_active);
    EXPECT_EQ(k.points(k.cars()[0]), 0.0);
    EXPECT_EQ(hill->look().disc.a, 0.32f);
    k.w.run.step_seconds(0.6);
    EXPECT_TRUE(k.game().match().hill_active);
}

TEST(KingRound, TheCircleKeepsItsRadiusWhileItsSpotsSpreadWithTheTable) {
    for (int size = 0; size < 3; ++size) {
        // Blocking the centre forces the second spot of the list, whose x shows the table scale;
        // at the centre every size would give zero.
        KingWorld k(size, /*block_centre=*/true);
        const float ts = float(k.arena()->_ts);
        EXPECT_EQ(k.rules()->hill()->radius(), 2.3) << "size " << size;
        // The centre is taken by a crate: the next spot of the list, spread with the table.
        EXPECT_NEAR(k.game().match().hill_pos.x, -5.0f * ts, 1e-5) << "size " << size;
        EXPECT_EQ(k.game().match().hill_pos.z, 0.0f) << "size " << size;
    }
}

TEST(KingRound, PointsOnlyForALoneCarInTheCircle) {
    // Where a car stands relative to the circle. A car with inside set to false is left in its
    // corner, and its offset is ignored.
    struct Place {
        bool inside;
        eng::Vec3 offset{0.0f};
        bool alive = true;
    };
    struct Case {
        const char* name;
        std::vector<Place> places;  // cars 0.. in line-up order; the rest stay in the corners
        std::vector<double> gained;
    };
    const Place out{false};
    // The offsets sit close to the limits: 2.35 is just past the radius of 2.3, and a height of
    // 0.3 - 0.9 = -0.6 is just under the -0.5 at which a car counts as falling.
    const Case cases[] = {
        {"alone inside", {{true}, out, out, out}, {10, 0, 0, 0}},
        {"nobody inside", {out, out, out, out}, {0, 0, 0, 0}},
        {"two inside: contested", {{true}, {true, {1.0f, 0, 0}}, out, out}, {0, 0, 0, 0}},
        {"the other just outside the ring", {{true}, {true, {2.35f, 0, 0}}, out, out}, {10, 0, 0, 0}},
        {"a falling car does not contest", {{true}, {true, {1.0f, -0.9f, 0}}, out, out}, {10, 0, 0, 0}},
        {"a car out of the round does not contest",
         {{true}, {true, {1.0f, 0, 0}, false}, out, out},
         {10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new match for every case, so that no points or dead cars carry over.
        KingWorld k;
        k.until_go();
        for (size_t i = 0; i < c.places.size(); ++i) {
            Car* car = k.cars()[i];
            if (c.places[i].inside) k.put_in_circle(car, c.places[i].offset);
            // Sets the flag without reporting an elimination, so no respawn is queued that could
            // bring the car back during the measured second.
            car->alive = c.places[i].alive;
        }
        k.w.run.step_seconds(1.0);
        // One second alone is worth 10 points. The tolerance of 0.2 is a little more than one step
        // at 60 a second, which gives about 0.17.
        for (size_t i = 0; i < c.gained.size(); ++i)
            EXPECT_NEAR(k.points(k.cars()[i]), c.gained[i], 0.2) << c.name << ", car " << i;
        const pf::HillLook& look = k.rules()->hill()->look();
        if (c.gained[0] > 0) {
            // The disc's alpha pulses while a car holds the circle, so it is replaced by 1 and
            // only the colour is compared.
            EXPECT_EQ(eng::Color(look.disc.r, look.disc.g, look.disc.b, 1), k.cars()[0]->stats.color)
                << c.name << ": the king's colour";
        } else if (c.places[1].inside) {
            EXPECT_EQ(look.disc, eng::Color(1.0f, 0.25f, 0.2f, 0.38f)) << c.name << ": glows red";
        } else {
            // The empty disc's green stays at 0.75 throughout the pulse, while its alpha depends
            // on the moment of reading.
            EXPECT_NEAR(look.disc.g, 0.75f, 1e-6) << c.name << ": the empty circle's glow";
        }
    }
}

TEST(KingRound, PushedOutOfAContestTheOtherScoresOnFromWhereItStood) {
    KingWorld k;
    k.until_go();
    Car* a = k.cars()[0];
    Car* b = k.cars()[1];
    k.points(a) = 40.0;
    k.put_in_circle(a);
    k.put_in_circle(b, {1.0f, 0, 0});
    k.w.run.step_seconds(1.0);
    EXPECT_EQ(k.points(a), 40.0);
    EXPECT_EQ(k.points(b), 0.0);
    // The circle is still at the centre, so z = 5 is well outside its radius. The other car then
    // goes from 40 to about 50: a contest holds points still but does not reset them.
    k.put(b, {0, 0.3f, 5.0f});
    k.w.run.step_seconds(1.0);
    EXPECT_NEAR(k.points(a), 50.0, 0.2);
    // The display hears of the points five times a second.
    const int before = k.calls_of("set_king_points");
    k.w.run.step_seconds(1.0);
    // The second may begin anywhere between two updates, so one call more or less is accepted.
    EXPECT_NEAR(k.calls_of("set_king_points") - before, 5, 1);
}

TEST(KingRound, TheCircleJumpsTwentySecondsAfterGoAndEveryTwentyAfterThat) {
    KingWorld k;
    k.until_go();
    std::vector<eng::Vec3> spots{k.game().match().hill_pos};
    for (int move = 1; move <= 3; ++move) {
        // Counted from "GO!", the match is at 0.1 here, so 19.8 more ends at 19.9, just before the
        // jump, and the next 0.2 ends at 20.1. Each pass takes exactly 20 seconds, so the checks
        // keep the same distance from the later jumps at 40 and 60.
        k.w.run.step_seconds(19.8);
        EXPECT_EQ(k.game().match().hill_pos, spots.back()) << "move " << move;
        k.w.run.step_seconds(0.2);
        const eng::Vec3 now = k.game().match().hill_pos;
        EXPECT_GE(glm::length(now - spots.back()), 1.0f) << "move " << move;
        EXPECT_EQ(k.rules()->hill()->position(), now);
        EXPECT_EQ(k.arena()->banners().back(), "DE CIRKEL VERPLAATST!");
        spots.push_back(now);
    }
}

TEST(KingRound, AHundredPointsMakeTheKingAndEndTheMatch) {
    KingWorld k;
    k.until_go();
    Car* king = k.cars()[2];
    Car* late = k.cars()[3];
    // The missing half point takes 0.05 seconds, so the 0.1 second below is enough to finish the
    // match. Points stop at the target, which is why exactly 100 can be expected.
    k.points(king) = 99.5;
    k.put_in_circle(king);
    // A car that falls in the last three seconds does not come back.
    late->alive = false;
    k.arena()->_on_car_eliminated(late);
    k.w.run.step_seconds(0.1);
    EXPECT_EQ(k.points(king), 100.0);
    EXPECT_EQ(k.game().match().match_winner, king->car_id);
    EXPECT_EQ(k.game().match().last_round_winner, king->car_id);
    EXPECT_EQ(k.arena()->phase(), RoundPhase::Waiting);
    EXPECT_FALSE(k.game().match().hill_active);
    EXPECT_EQ(k.arena()->banners().back(), k.game().car_title(king->car_id) + " IS KONING!");
    for (Car* c : k.cars()) EXPECT_FALSE(c->controls_enabled);
    // Winning by points leaves the round scores alone: the king is named as winner, but no score
    // goes up.
    for (const auto& [id, n] : k.game().match().scores) EXPECT_EQ(n, 0) << id;
    Arena* a = k.arena();
    k.w.run.step_seconds(2.3);
    // Makes sure the arena is still the same one before its cars are read again; their pointers
    // would not outlive it.
    ASSERT_EQ(k.arena(), a);
    EXPECT_FALSE(late->alive);
    EXPECT_EQ(k.points(king), 100.0);
    // In all about 2.6 seconds have passed since the winning step began, and the arena has given
    // way to the victory screen. From here on only the tree may be asked.
    k.w.run.step_seconds(0.2);
    EXPECT_EQ(k.w.run.tree.current_screen_name(), "victory");
}

TEST(KingRound, AFallenCarComesBackThreeSecondsLaterFacingTheCircle) {
    struct Case {
        const char* name;
        double paused_for;
    };
    // The pause of 5 seconds is longer than the whole wait of 3, so a timer that ran on would
    // bring the car back too early and fail the check below.
    for (Case c : {Case{"straight", 0.0}, Case{"the pause holds the wait", 5.0}}) {
        KingWorld k;
        k.until_go();
        Car* car = k.cars()[1];
        car->alive = false;
        k.arena()->_on_car_eliminated(car);
        k.w.run.step_seconds(1.0);
        k.w.run.tree.paused = true;
        k.w.run.step_seconds(c.paused_for);
        k.w.run.tree.paused = false;
        k.w.run.step_seconds(1.9);
        EXPECT_FALSE(car->alive) << c.name;
        // At 2.9 seconds of play the car must still be out; up to 12 more steps, 0.2 seconds,
        // cover the moment of return. The loop stops at once when the car lives, so its position
        // is read before it can move far.
        for (int i = 0; i < 12 && !car->alive; ++i) k.w.run.step(1);
        ASSERT_TRUE(car->alive) << c.name;
        EXPECT_TRUE(car->controls_enabled) << c.name;
        const eng::Vec3 p = car->global_position();
        EXPECT_GE(p.y, 0.59f) << c.name;
        bool on_spawn = false;
        for (const eng::Transform& s : k.arena()->_spawn_xforms)
            on_spawn = on_spawn || glm::length(eng::Vec2(s.origin.x - p.x, s.origin.z - p.z)) < 0.05f;
        EXPECT_TRUE(on_spawn) << c.name;
        eng::Vec3 to_hill = eng::safe_normalize(
            eng::Vec3(k.game().match().hill_pos.x - p.x, 0, k.game().match().hill_pos.z - p.z));
        // Both vectors have length one, so a product above 0.99 means the nose is within about 8
        // degrees of the circle.
        EXPECT_GT(glm::dot(-car->global_transform().basis[2], to_hill), 0.99f) << c.name;
    }
}

TEST(KingRound, NoSuddenDeathNoSlowMotionAndNoRoundTimeLimit) {
    KingWorld k;
    std::vector<std::string> sounds;
    k.game().sfx_event.connect([&](std::string n, eng::Vec3, double) { sounds.push_back(n); });
    // Runs past the normal round limit with every car alive, the situation in which sudden death
    // or a time-out would show.
    k.w.run.step_seconds(Arena::ROUND_TIME_LIMIT + 5.0);
    EXPECT_FALSE(k.arena()->_sudden_death);
    EXPECT_FALSE(k.arena()->_round_over);
    for (Car* c : k.cars()) EXPECT_FALSE(c->sudden_death);
    // Three of the four cars are reported out with no step between, so all three are still waiting
    // when the queue is counted.
    for (size_t i = 1; i < k.cars().size(); ++i) {
        k.cars()[i]->alive = false;
        k.arena()->_on_car_eliminated(k.cars()[i]);
    }
    EXPECT_EQ(k.w.run.tree.time_scale, 1.0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "slowmo"), 0);
    EXPECT_FALSE(k.arena()->_round_over);  // the last car on the table is not a winner here
    EXPECT_EQ(k.rules()->respawns_waiting(), 3u);
}

TEST(KingRound, FourComputerCarsPlayAMatchToItsKing) {
    pf::test::MatchWorld w(pf::ArenaOptions{true, 2026});
    pf::start_mode_match(*w.game, "king");
    w.run.step(1);
    Arena* a = w.arena();
    ASSERT_NE(a, nullptr);
    double t = 0;
    // The loop gives up after 600 simulated seconds, 36000 steps, so a match that finds no king
    // fails the screen check below instead of hanging.
    while (w.arena() == a && t < 600) {
        w.run.step(1);
        t += 1.0 / 60;
        // The step may have replaced the arena, and then a points to a destroyed object; this test
        // has to come before the cars are touched.
        if (w.arena() != a) break;
        for (Car* c : a->cars) {
            ASSERT_TRUE(pf::test::finite(c->global_position())) << c->car_id << " at " << t;
            ASSERT_TRUE(std::isfinite(c->steer_input) && std::isfinite(c->throttle_input)) << c->car_id;
        }
    }
    EXPECT_EQ(w.run.tree.current_screen_name(), "victory");
    ASSERT_FALSE(w.game->match().match_winner.empty());
    EXPECT_EQ(w.game->match().king_points[w.game->match().match_winner], pf::KING_TARGET);
}
