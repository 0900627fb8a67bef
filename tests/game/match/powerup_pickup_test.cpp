// The match scene places pickups on its clock, never more than two, and announces who took what.
#include "game/match/powerup_pickup.h"

#include <gtest/gtest.h>

#include "game/match/powerups.h"
#include "match_fixture.h"
#include "tests/game/core/fake_challenges.h"

using pf::Arena;
using pf::Car;
using pf::PowerupPickup;
using pf::test::MatchWorld;

namespace {

// A fixed seed makes the placements repeat from run to run. With computers false the match also
// has a live player's car, which the banner test needs.
pf::ArenaOptions seeded(uint64_t seed, bool computers) {
    pf::ArenaOptions o;
    o.computer_only = computers;
    o.seed = seed;
    return o;
}

}  // namespace

// The checks bracket each moment: nothing at 3.9 s, one at 4.1 s, two at 11.1 s, and still two at
// 18.1 s, when a third would have been due.
TEST(PowerupSpawning, FirstAtFourSecondsThenEverySevenAtMostTwo) {
    MatchWorld w(seeded(11, true));
    w.start();
    Arena* a = w.arena();
    // Nobody takes them: the cars are parked where no trigger sees them.
    for (Car* c : a->cars) {
        // Stopping the physics process keeps a car from driving, and layer 0 keeps it out of every
        // trigger's mask.
        c->set_physics_process(false);
        c->set_collision_layer(0);
    }
    w.run.step_seconds(3.9);
    EXPECT_TRUE(a->live_powerups().empty());
    w.run.step_seconds(0.2);
    ASSERT_EQ(a->live_powerups().size(), 1u);
    PowerupPickup* first = a->live_powerups()[0];
    EXPECT_TRUE(pf::Powerups::is_kind(first->kind()));
    EXPECT_EQ(first->get_meta("kind").as_string(), first->kind());
    EXPECT_NEAR(first->global_position().y, PowerupPickup::HEIGHT, 1e-4);
    // The limits are half extents round the table's middle and grow with _ts, so the test holds
    // for a table of another scale.
    EXPECT_LE(std::abs(first->global_position().x), 8.0f * float(a->_ts));
    EXPECT_LE(std::abs(first->global_position().z), 4.5f * float(a->_ts));
    w.run.step_seconds(7.0);
    EXPECT_EQ(a->live_powerups().size(), 2u);
    w.run.step_seconds(7.0);
    EXPECT_EQ(a->live_powerups().size(), 2u);
    // One taken: the next comes at the following tick, not at once.
    first->on_body_entered(a->cars[0]);
    // After one tick the taken pickup has left the list, and no replacement has been placed in
    // that same tick.
    w.run.step(1);
    EXPECT_EQ(a->live_powerups().size(), 1u);
    w.run.step_seconds(7.0);
    EXPECT_EQ(a->live_powerups().size(), 2u);
}

TEST(PowerupSpawning, AComputerTakingIceWarnsTheLivePlayerOnly) {
    MatchWorld w(seeded(12, false));
    w.start();
    Arena* a = w.arena();
    // 3.2 s is past the countdown but before the first placement at 4 s, so the pickups in this
    // test are the ones it adds itself.
    w.run.step_seconds(3.2);
    Car* computer = nullptr;
    for (Car* c : a->cars)
        if (!c->is_player) computer = c;
    ASSERT_NE(computer, nullptr);
    // The pickup hangs at height 20, out of reach of the cars, and its handler is called directly,
    // so the test alone decides who takes it.
    auto take = [&](const std::string& kind, Car* by) {
        a->_add_powerup(kind, {0, 20, 0})->on_body_entered(by);
    };
    size_t before = a->banners().size();
    take("fan", computer);
    EXPECT_EQ(a->banners().size(), before);
    take("ice", computer);
    ASSERT_EQ(a->banners().size(), before + 1);
    EXPECT_EQ(a->banners().back(), "GLAD!");
    take("tires", a->player);
    EXPECT_EQ(a->banners().back(), "SUPERBANDEN!");
    // With the player out, a second ice adds no warning: the last banner is still the one from the
    // tires.
    a->player->alive = false;
    take("ice", computer);
    EXPECT_EQ(a->banners().back(), "SUPERBANDEN!");
}

TEST(PowerupSpawning, AChallengeWithoutPowerupsNeverPlacesOne) {
    MatchWorld w(seeded(13, true));
    auto cat = std::make_unique<pf::test::FakeChallenges>();
    cat->rows["bare"] = pf::test::challenge_row("bare", "kitchen", "rally", eng::Array{"pickup"}, 1,
                                                eng::Dictionary{{"no_powerups", true}});
    w.game->set_challenge_catalog(std::move(cat));
    w.start();
    // The mode changes after the scene has started, so the ban has to hold for a match already
    // running. The 12 s below cover the usual placements at 4 s and 11 s.
    w.game->setup().mode = "challenge";
    w.game->setup().challenge_id = "bare";
    ASSERT_TRUE(w.game->challenge_mod("no_powerups", false).as_bool());
    w.run.step_seconds(12.0);
    EXPECT_TRUE(w.arena()->live_powerups().empty());
    // The group is searched as well, to catch a pickup that stands in the tree but is absent from
    // the arena's own list.
    EXPECT_TRUE(w.run.tree.nodes_in_group(PowerupPickup::GROUP).empty());
}
