/*
 * Checks how the match line-up, teams, tournament standings and challenge rules follow from the
 * setup. A test fills setup(), calls reset_match, start_tournament or start_challenge, and then
 * reads match(). Cars are known by id and their order in match_cars matters: the players' cars
 * come first and computer cars fill the rest. Team swaps work on that line-up and may wait in
 * pending_teams until they are applied. Where computer cars are drawn at random, tests check
 * counts, fixed positions and distinctness, not exact ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fake_challenges.h"
#include "fake_platform.h"

using pf::PlayerEntry;
using pf::test::GameBox;
using Ids = std::vector<std::string>;

namespace {
// An omitted team stays empty, which is not the same as 0: the game then chooses a team from the
// index.
PlayerEntry player(int index, const std::string& car, std::optional<int> team = {}) {
    return PlayerEntry{index, index, car, team, -1, ""};
}
// A set drops duplicates, so the sizes match only when no id repeats.
bool distinct(const Ids& ids) {
    return std::set<std::string>(ids.begin(), ids.end()).size() == ids.size();
}
}  // namespace

// Car 3 is the van and must lead every line-up, while the other three are drawn again at each
// reset. The set compares ordered lists, so the same cars in another order also count as a new
// draw.
TEST(LineUp, QuickGameOnTheVanDrawsThreeOthersAfresh) {
    GameBox g;
    g->seed_random(7);
    g->setup().selected_car = 3;
    std::set<Ids> draws;
    for (int i = 0; i < 8; ++i) {
        g->reset_match();
        ASSERT_EQ(g->match().match_cars.size(), 4u);
        EXPECT_EQ(g->match().match_cars[0], "van");
        EXPECT_TRUE(distinct(g->match().match_cars));
        draws.insert(g->match().match_cars);
    }
    EXPECT_GT(draws.size(), 1u);
    // Scores are not limited to the four cars in this match.
    EXPECT_EQ(g->match().scores.size(), 10u);
    EXPECT_EQ(g->match().round_number, 1);
}

// Only the players' cars are compared by id, since the cars that fill up the count are drawn. Two
// players in ffa are filled up to four cars, one in soccer1 to two.
TEST(LineUp, CarCountsByMode) {
    struct Case {
        const char* multi;
        int players;
        Ids expect_prefix;
        size_t count;
    };
    const Case cases[] = {
        {"duel", 3, {"rally", "pickup"}, 2},  // only the first two, no computer car
        {"soccer1", 1, {"rally"}, 2},
        {"ffa", 2, {"rally", "pickup"}, 4},
        {"bomb", 4, {"rally", "pickup", "buggy", "van"}, 4},
    };
    for (const Case& c : cases) {
        GameBox g;
        g->setup().mode = "multi";
        g->setup().multi_mode = c.multi;
        const char* cars[] = {"rally", "pickup", "buggy", "van"};
        for (int i = 0; i < c.players; ++i) g->setup().players.push_back(player(i, cars[i]));
        g->reset_match();
        SCOPED_TRACE(c.multi);
        // This has to stop the test on a wrong size: std::equal below walks the length of the
        // prefix and would read past a shorter line-up.
        ASSERT_EQ(g->match().match_cars.size(), c.count);
        EXPECT_TRUE(
            std::equal(c.expect_prefix.begin(), c.expect_prefix.end(), g->match().match_cars.begin()));
        EXPECT_EQ(g->expected_car_count(), int(c.count));
    }
}

// With no players listed, the line-up still has the player's car first and the computer's second,
// and the teams follow that order: 0 is red, 1 is blue.
TEST(LineUp, Soccer1PlayerIsRedComputerBlue) {
    GameBox g;
    g->setup().mode = "multi";
    g->setup().multi_mode = "soccer1";
    g->reset_match();
    ASSERT_EQ(g->match().match_cars.size(), 2u);
    EXPECT_EQ(g->team_of(g->match().match_cars[0]), 0);
    EXPECT_EQ(g->team_of(g->match().match_cars[1]), 1);
}

// A team takes two cars, and wishes are granted in player order. Rally and pickup fill red, so
// buggy goes to blue despite asking for red, and the computer car makes it two against two.
TEST(Teams, ThreePlayersAskingRed) {
    GameBox g;
    g->setup().mode = "multi";
    g->setup().multi_mode = "teams";
    g->setup().players = {player(0, "rally", 0), player(1, "pickup", 0), player(2, "buggy", 0)};
    g->reset_match();
    ASSERT_EQ(g->match().match_cars.size(), 4u);
    EXPECT_EQ(g->team_of("rally"), 0);
    EXPECT_EQ(g->team_of("pickup"), 0);
    EXPECT_EQ(g->team_of("buggy"), 1);
    EXPECT_EQ(g->team_of(g->match().match_cars[3]), 1);
}

// The player's wish is placed first; the computers then fill red until it has two cars, and the
// last one joins the van on blue.
TEST(Teams, OneBluePlayerAndThreeComputers) {
    GameBox g;
    g->setup().mode = "multi";
    g->setup().multi_mode = "teams";
    g->setup().players = {player(0, "van", 1)};
    g->reset_match();
    ASSERT_EQ(g->match().match_cars.size(), 4u);
    EXPECT_EQ(g->team_of("van"), 1);
    EXPECT_EQ(g->team_of(g->match().match_cars[1]), 0);
    EXPECT_EQ(g->team_of(g->match().match_cars[2]), 0);
    EXPECT_EQ(g->team_of(g->match().match_cars[3]), 1);
}

// Without a wish, index 0 gets team 0 and index 1 gets team 1, so two players end up facing each
// other.
TEST(Teams, MissingTeamFollowsIndex) {
    GameBox g;
    g->setup().mode = "multi";
    g->setup().multi_mode = "teams";
    g->setup().players = {player(0, "rally"), player(1, "pickup")};
    g->reset_match();
    EXPECT_EQ(g->team_of("rally"), 0);
    EXPECT_EQ(g->team_of("pickup"), 1);
}

// Gives the swap tests a known two against two, with rally as the only human car.
struct SwapFixture : ::testing::Test {
    GameBox g;
    void SetUp() override {
        g->setup().mode = "multi";
        g->setup().multi_mode = "teams";
        g->setup().players = {player(0, "rally", 0)};
        g->reset_match();
        // Must come after reset_match, which would replace this line-up with drawn computer cars.
        g->match().match_cars = {"rally", "pickup", "buggy", "van"};
        g->match().car_teams = {{"rally", 0}, {"pickup", 0}, {"buggy", 1}, {"van", 1}};
    }
};

// The result lists the human car first, then the computer car traded for it. Buggy and van are
// both on the destination team; buggy is taken because it stands earlier in match_cars.
TEST_F(SwapFixture, HumanMovesAndFirstComputerOfDestinationComesBack) {
    Ids changed = g->swap_team("rally");
    EXPECT_EQ(changed, (Ids{"rally", "buggy"}));
    // In "teams" the change waits for the next round.
    EXPECT_EQ(g->team_of("rally"), 0);
    EXPECT_EQ(g->next_team_of("rally"), 1);
    EXPECT_EQ(g->next_team_of("buggy"), 0);
    // The player's own wish changes at once, even though the car's team does not.
    EXPECT_EQ(g->setup().players[0].team, 1);
    // Applying copies the waiting teams into the current ones and empties the list.
    g->apply_pending_teams();
    EXPECT_EQ(g->team_of("rally"), 1);
    EXPECT_TRUE(g->match().pending_teams.empty());
}

// The second swap returns rally to the team it still has, so its entry is removed and not kept as
// a change to the same team. Only rally's entry is checked here.
TEST_F(SwapFixture, MovingBackLeavesNoPendingEntry) {
    g->match().car_teams = {{"rally", 0}, {"pickup", 0}, {"buggy", 1}, {"van", 1}};
    g->swap_team("rally");
    g->swap_team("rally");
    EXPECT_FALSE(g->match().pending_teams.count("rally"));
}

// Rally is alone on red, so the swap is refused. An empty result means that nothing changed, now
// or for the next round.
TEST_F(SwapFixture, OnlyCarOfATeamStays) {
    g->match().car_teams = {{"rally", 0}, {"pickup", 1}, {"buggy", 1}, {"van", 1}};
    EXPECT_TRUE(g->swap_team("rally").empty());
    EXPECT_TRUE(g->match().pending_teams.empty());
}

// A winning team of -1 means the match is undecided; once there is a winner, swaps are closed.
TEST_F(SwapFixture, RefusedWhereSwapsAreNotOffered) {
    g->match().match_winner_team = 0;
    EXPECT_FALSE(g->can_swap_teams());
    EXPECT_TRUE(g->swap_team("rally").empty());
    // Without this reset the winner would still refuse the swap, and the checks by mode below
    // would prove nothing.
    g->match().match_winner_team = -1;
    g->setup().multi_mode = "ffa";
    EXPECT_FALSE(g->can_swap_teams());
    g->setup().multi_mode = "soccer1";
    EXPECT_FALSE(g->can_swap_teams());
    g->setup().multi_mode = "soccer";
    EXPECT_TRUE(g->can_swap_teams());
}

// In soccer the same trade goes straight into the current teams, with no apply step.
TEST_F(SwapFixture, FootballSwapIsImmediate) {
    g->setup().multi_mode = "soccer";
    Ids changed = g->swap_team("rally");
    EXPECT_EQ(changed, (Ids{"rally", "buggy"}));
    EXPECT_EQ(g->team_of("rally"), 1);
    EXPECT_EQ(g->team_of("buggy"), 0);
}

// The four tables must differ, and the same cars must stay through the next table and through a
// restart, because the points are kept per car.
TEST(Tournament, StartPicksFourDistinctTables) {
    GameBox g;
    g->seed_random(3);
    g->start_tournament();
    EXPECT_EQ(g->setup().mode, "tournament");
    ASSERT_EQ(g->tournament().tour_tables.size(), 4u);
    EXPECT_EQ(std::set<int>(g->tournament().tour_tables.begin(), g->tournament().tour_tables.end()).size(),
              4u);
    EXPECT_EQ(g->setup().selected_table, g->tournament().tour_tables[0]);
    EXPECT_EQ(g->tournament().tour_points.size(), 4u);
    EXPECT_EQ(g->rounds_to_win(), 2);
    // A copy, so the line-up can be compared after the calls below have rebuilt the match.
    Ids cars = g->match().match_cars;
    g->next_tournament_table();
    EXPECT_EQ(g->match().match_cars, cars);
    EXPECT_EQ(g->setup().selected_table, g->tournament().tour_tables[1]);
    g->restart_current_match();
    EXPECT_EQ(g->match().match_cars, cars);
}

// Score ranks first; equal scores are settled by who went out later. D went out after b but stays
// last with 0 points. Places one to four earn 5, 3, 2 and 1.
TEST(Tournament, PlacementAndPoints) {
    GameBox g;
    g->start_tournament();
    g->match().match_cars = {"a", "b", "c", "d"};
    g->match().scores = {{"a", 2}, {"b", 1}, {"c", 1}, {"d", 0}};
    // b went out first, c third: c ranks above b.
    g->match().round_out_order = {"b", "d", "c"};
    EXPECT_EQ(g->match().match_placement(), (Ids{"a", "c", "b", "d"}));
    // Clears the entries start_tournament made for the drawn cars, which were replaced by hand
    // above.
    g->tournament().tour_points = {};
    g->tournament().award_tournament_points(g->match());
    EXPECT_EQ(g->tournament().tour_gain["a"], 5);
    EXPECT_EQ(g->tournament().tour_gain["c"], 3);
    EXPECT_EQ(g->tournament().tour_gain["b"], 2);
    EXPECT_EQ(g->tournament().tour_gain["d"], 1);
    EXPECT_FALSE(g->tournament().tour_finished);
    // Index 3 is the last of the four tables, so this award ends the tournament. Each award adds
    // to the totals, so a's two wins make 5 + 5 = 10.
    g->tournament().tour_index = 3;
    g->tournament().award_tournament_points(g->match());
    EXPECT_TRUE(g->tournament().tour_finished);
    EXPECT_EQ(g->tournament().tour_points["a"], 10);
}

// The scores are equal and b is missing from the out order, which counts as lasting longest.
TEST(Tournament, NeverOutRanksAheadOfWentOut) {
    GameBox g;
    g->match().match_cars = {"a", "b"};
    g->match().scores = {{"a", 0}, {"b", 0}};
    g->match().round_out_order = {"a"};
    EXPECT_EQ(g->match().match_placement(), (Ids{"b", "a"}));
}

// C leads with 9 points. A and b both have 8, and b's last gain of 5 beats a's 1, although a comes
// first in the line-up passed in.
TEST(Tournament, StandingsTieBrokenByLastGain) {
    GameBox g;
    g->match().match_cars = {"a", "b", "c"};
    g->tournament().tour_points = {{"a", 8}, {"b", 8}, {"c", 9}};
    g->tournament().tour_gain = {{"a", 1}, {"b", 5}, {"c", 2}};
    EXPECT_EQ(g->tournament().tournament_standings(g->match().match_cars), (Ids{"c", "b", "a"}));
}

// The rows cover three kinds of challenge: opponents named per slot with a modifier, empty names
// to be drawn, and a fixed car against one opponent. The seed is set because some of them draw
// cars.
struct ChallengeFixture : ::testing::Test {
    GameBox g;
    pf::test::FakeChallenges* cat = nullptr;
    void SetUp() override {
        auto c = std::make_unique<pf::test::FakeChallenges>();
        cat = c.get();
        c->rows["named"] =
            pf::test::challenge_row("named", "pool", "", eng::Array{"taxi", "buggy", "tractor"}, 0,
                                    eng::Dictionary{{"wind_mult", 2.4}});
        c->rows["any"] = pf::test::challenge_row("any", "desk", "", eng::Array{"", "", ""});
        c->rows["duel"] = pf::test::challenge_row("duel", "nowhere", "monster", eng::Array{"van"});
        g->set_challenge_catalog(std::move(c));
        g->seed_random(11);
    }
};

// Buggy is both the player's car and the second named opponent, so that slot gets a drawn car. The
// draw must also avoid tractor, which is only placed in the slot after it.
TEST_F(ChallengeFixture, NamedOpponentThatIsThePlayersCarIsReplaced) {
    g->start_challenge("named", "buggy");
    EXPECT_EQ(g->setup().selected_table, 2);
    ASSERT_EQ(g->match().match_cars.size(), 4u);
    EXPECT_EQ(g->match().match_cars[0], "buggy");
    EXPECT_EQ(g->match().match_cars[1], "taxi");  // named, even though locked
    EXPECT_NE(g->match().match_cars[2], "taxi");
    EXPECT_NE(g->match().match_cars[2], "buggy");
    EXPECT_NE(g->match().match_cars[2], "tractor");
    EXPECT_EQ(g->match().match_cars[3], "tractor");
    EXPECT_EQ(g->rounds_to_win(), 1);
    EXPECT_EQ(g->ai_difficulty(), 0);
    EXPECT_DOUBLE_EQ(g->challenge_mod("wind_mult", 1.0).as_real(), 2.4);
    // The row has no such modifier, so the fallback passed in comes back.
    EXPECT_FALSE(g->challenge_mod("hunt_player", false).as_bool());
}

TEST_F(ChallengeFixture, EmptyOpponentsGiveDistinctRandomCars) {
    g->start_challenge("any", "pickup");
    ASSERT_EQ(g->match().match_cars.size(), 4u);
    EXPECT_EQ(g->match().match_cars[0], "pickup");
    EXPECT_TRUE(distinct(g->match().match_cars));
    EXPECT_EQ(g->expected_car_count(), 4);
}

// Each locked choice gives way to the next one. The duel row fixes monster, which is locked, so
// the selected buggy drives. Later both the requested monster and the selected taxi are locked,
// which leaves rally.
TEST_F(ChallengeFixture, LockedFixedCarFallsBack) {
    g->setup().selected_car = 2;  // buggy, unlocked
    g->start_challenge("duel");
    EXPECT_EQ(g->setup().player_car_id(), "buggy");
    EXPECT_EQ(g->match().match_cars, (Ids{"buggy", "van"}));
    g->setup().selected_car = 9;  // taxi, locked
    g->start_challenge("named", "monster");
    EXPECT_EQ(g->setup().player_car_id(), "rally");
    EXPECT_EQ(g->setup().selected_table, 2);
}

// The challenge's data is still loaded when the mode changes, but no longer counts: the modifier
// falls back to 1.0, the difficulty comes from the record and a win takes three rounds.
TEST_F(ChallengeFixture, ModsOnlyInModeChallenge) {
    g->start_challenge("named");
    g->setup().mode = "quick";
    EXPECT_DOUBLE_EQ(g->challenge_mod("wind_mult", 1.0).as_real(), 1.0);
    g->record().difficulty = 2;
    EXPECT_EQ(g->ai_difficulty(), 2);
    EXPECT_EQ(g->rounds_to_win(), 3);
}

// A reward without a requirement is open. Gold paint is closed with no stars and open with 3 + 2 =
// 5.
TEST_F(ChallengeFixture, RewardsNeedStars) {
    EXPECT_TRUE(g->reward_unlocked("unknown"));
    EXPECT_FALSE(g->reward_unlocked("paint_gold"));
    g->record().challenge_stars = {{"a", 3}, {"b", 2}};
    EXPECT_EQ(g->record().total_stars(), 5);
    EXPECT_TRUE(g->reward_unlocked("paint_gold"));
}

// With no catalogue there is no star requirement to look up, so gold paint is open, and a match of
// four cars is still set up.
TEST(Challenge, WithoutCatalogueEverythingIsEmpty) {
    GameBox g;
    g->start_challenge("named", "van");
    EXPECT_TRUE(g->challenge().empty());
    EXPECT_EQ(g->match().match_cars.size(), 4u);
    EXPECT_TRUE(g->reward_unlocked("paint_gold"));
}

// Leftovers of a challenge must go, or its players and id would carry over into the quick game.
TEST(QuickGame, ClearsPlayersAndChallenge) {
    GameBox g;
    g->setup().mode = "challenge";
    g->setup().challenge_id = "x";
    g->setup().players = {player(0, "van")};
    g->set_quick_game();
    EXPECT_EQ(g->setup().mode, "quick");
    EXPECT_TRUE(g->setup().players.empty());
    EXPECT_EQ(g->setup().challenge_id, "");
}
