// Who the victory screen names and how: the winner rules, the banner and its colours, the subtitle of
// every mode, the unlock notice and who stands where on the podium.
#include "game/screens/victory_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/core/catalog.h"
#include "screens_fixture.h"

namespace pf::test {
namespace {

// Builds games in a chosen state, turns each into a VictoryView and compares its texts, colours
// and car ids, without opening the screen. The helpers make player entries and start a multiplayer
// match from them, after which a test writes the outcome by hand. That order matters, since
// starting the match resets it. The larger tests run tables of cases, each row in its own world.
PlayerEntry player(int index, const char* car, int team = -1) {
    PlayerEntry p;
    p.index = index;
    p.car = car;
    // Without a team argument the entry keeps its default team.
    if (team >= 0) p.team = team;
    return p;
}

// The mode and players must be in place before reset_match, which makes the line-up out of them.
// Callers set winners and scores only afterwards.
void multi(Game& g, const char* mode, std::vector<PlayerEntry> players) {
    g.setup().mode = "multi";
    g.setup().multi_mode = mode;
    g.setup().players = std::move(players);
    g.reset_match();
}

// Looks a car's display name up in the catalogue, so expected texts need not repeat it. The id
// must exist there: a miss would index one past the last row.
std::string name(const char* id) {
    return std::string(
        CARS[size_t(std::find_if(CARS.begin(), CARS.end(), [&](const CarInfo& c) { return c.id == id; }) -
                    CARS.begin())]
            .name);
}

// An empty banner means the text is not compared. A colour left out is still compared: the view
// must then leave that colour unset.
struct Case {
    const char* name;
    std::function<void(Game&)> set;
    std::string banner, accent, subtitle;
    std::optional<eng::Color> text_color = {}, accent_color = {};
};

TEST(VictoryView, BannerAndSubtitleByMode) {
    const Case cases[] = {
        {"quick game won without a name",
         [](Game& g) {
             g.reset_match();
             g.match().match_winner = "rally";
         },
         "BLIKSEM", "WINT!", "JIJ HEBT GEWONNEN!"},
        {"quick game won with a name",
         [](Game& g) {
             g.record().player_name = "ANNA";
             g.reset_match();
             g.match().match_winner = "rally";
         },
         "ANNA", "WINT!", "JIJ HEBT GEWONNEN!"},
        {"quick game lost",
         [](Game& g) {
             g.reset_match();
             g.match().match_winner = "pickup";
         },
         "BULLDOZER", "WINT!", "VOLGENDE KEER BETER!"},
        {"free-for-all won by player 2 on BULLDOZER",
         [](Game& g) {
             // "pickup" is the car of the entry with index 1, hence P2 in both texts and the
             // colour PLAYER_COLORS[1].
             multi(g, "ffa", {player(0, "rally"), player(1, "pickup"), player(2, "buggy"), player(3, "van")});
             g.match().match_winner = "pickup";
         },
         "BULLDOZER (P2)", "WINT!", "GEFELICITEERD P2!", PLAYER_COLORS[1]},
        {"free-for-all won by a computer car",
         [](Game& g) {
             multi(g, "ffa", {player(0, "rally"), player(1, "pickup")});
             // Two players take the first two cars, so index 2 is a computer car. Which car that
             // is is not fixed here, so the row leaves the banner empty.
             g.match().match_winner = g.match().match_cars[2];
         },
         "", "WINT!", "DE COMPUTER WINT DEZE KEER!"},
        {"football for two is no team win",
         [](Game& g) {
             multi(g, "soccer1", {player(0, "rally"), player(1, "pickup")});
             g.match().match_winner = "pickup";
             // A winning team is set, yet the banner must name the player, as each side has one
             // car. The score reads red first even though blue won: {1, 3} gives "ROOD 1 - 3
             // BLAUW".
             g.match().match_winner_team = 1;
             g.match().team_scores = {1, 3};
         },
         "BULLDOZER (P2)", "WINT!", "ROOD 1 - 3 BLAUW", PLAYER_COLORS[1]},
        {"king of the table",
         [](Game& g) {
             multi(g, "king", {player(0, "rally"), player(1, "pickup")});
             g.match().match_winner = "rally";
             g.match().king_points["rally"] = 100.0;
         },
         "BLIKSEM (P1)", "WINT!", "KONING VAN DE TAFEL MET 100 PUNTEN!", PLAYER_COLORS[0]},
        {"bomb",
         [](Game& g) {
             multi(g, "bomb", {player(0, "rally"), player(1, "pickup")});
             g.match().match_winner = "pickup";
         },
         "BULLDOZER (P2)", "WINT!", "GEFELICITEERD P2! - LAATSTE OVERLEVENDE VAN DE HETE AARDAPPEL",
         PLAYER_COLORS[1]},
        {"duel",
         [](Game& g) {
             multi(g, "duel", {player(0, "rally"), player(1, "pickup")});
             g.match().match_winner = "rally";
             g.match().scores = {{"rally", 3}, {"pickup", 1}};
         },
         "BLIKSEM (P1)", "WINT!", "GEFELICITEERD P1!  -  3 : 1", PLAYER_COLORS[0]},
        {"race with a car no row knows in the results",
         [](Game& g) {
             multi(g, "race", {player(0, "rally"), player(1, "pickup")});
             g.match().match_winner = "rally";
             // The unknown id gets no entry but keeps its place, so the numbers go 1, 3, 4.
             // "pickup" is P2 on place 3, "buggy" has no player and shows its car name, and "van"
             // in fifth is past the four places listed.
             g.match().race_results = {"rally", "ufo", "pickup", "buggy", "van"};
         },
         "BLIKSEM (P1)", "WINT!", "1. P1   3. P2   4. SPRINKHAAN", PLAYER_COLORS[0]},
        {"finished tournament",
         [](Game& g) {
             g.start_tournament();
             g.tournament().tour_finished = true;
             // The row sets no match winner: "rally" must come out on top through its 14 points,
             // which are listed between 12 and 9 so that position gives nothing away.
             g.tournament().tour_points = {
                 {g.match().match_cars[1], 12}, {"rally", 14}, {g.match().match_cars[2], 9}};
         },
         "TOERNOOIWINNAAR:", "BLIKSEM!", "14 PUNTEN NA 4 TAFELS"},
    };
    for (const Case& c : cases) {
        ScreensWorld w;
        c.set(*w.game);
        const VictoryView v = make_victory_view(*w.game);
        if (!c.banner.empty()) {
            EXPECT_EQ(v.banner_text, c.banner) << c.name;
        }
        EXPECT_EQ(v.banner_accent, c.accent) << c.name;
        EXPECT_EQ(v.subtitle, c.subtitle) << c.name;
        EXPECT_EQ(v.text_color, c.text_color) << c.name;
        EXPECT_EQ(v.accent_color, c.accent_color) << c.name;
    }
}

TEST(VictoryView, TwoAgainstTwoWonByRed) {
    ScreensWorld w;
    Game& g = *w.game;
    // One human per team, so each team is filled up with a computer car. The subtitle then mixes
    // both ways of naming: P1 for the human and the catalogue name for red[1].
    multi(g, "teams", {player(0, "rally", 0), player(1, "pickup", 1)});
    const std::vector<std::string> red = g.team_cars(0), blue = g.team_cars(1);
    ASSERT_EQ(red.size(), 2u);
    ASSERT_EQ(red[0], "rally");
    g.match().match_winner_team = 0;
    g.match().match_winner = "rally";
    g.match().team_scores = {3, 1};
    const VictoryView v = make_victory_view(g);
    EXPECT_TRUE(v.team_win);
    EXPECT_EQ(v.banner_text, "TEAM ROOD");
    EXPECT_EQ(v.text_color, TEAM_COLORS[0]);
    EXPECT_EQ(v.subtitle, "P1 & " + name(red[1].c_str()) + "  -  3 : 1");
    EXPECT_EQ(v.mate, red[1]);
    EXPECT_EQ(v.beaten, blue);
}

TEST(VictoryView, RacePodiumFollowsTheFinishingOrder) {
    ScreensWorld w;
    multi(*w.game, "race", {player(0, "rally"), player(1, "pickup")});
    w.game->match().match_winner = "buggy";
    // The subtitle lists all four in this order, and the beaten cars are the same list without its
    // first, the winner.
    w.game->match().race_results = {"buggy", "pickup", "van", "rally"};
    const VictoryView v = make_victory_view(*w.game);
    EXPECT_EQ(v.subtitle, "1. SPRINKHAAN   2. P2   3. BAKSTEEN   4. P1");
    EXPECT_EQ(v.beaten, (std::vector<std::string>{"pickup", "van", "rally"}));
}

TEST(VictoryView, WinnerFallsBackRuleByRule) {
    struct WinnerCase {
        const char* name;
        std::string match_winner, last_round;
        int selected_car;
        std::string expected;
    };
    // The rules are tried in order: the match winner, then the last round's winner, then the
    // selected car by its index, and at the end "rally". An id missing from the catalogue counts
    // as no winner, so "ufo" passes the choice on to the next rule.
    const WinnerCase cases[] = {
        {"the match winner", "van", "buggy", 0, "van"},
        {"no winner: the last round's", "", "buggy", 0, "buggy"},
        {"no winner at all: player 1's car", "", "", 2, "buggy"},
        {"a winner no row knows", "ufo", "van", 0, "van"},
        {"a car index out of range", "", "", 42, "rally"},
        {"a negative car index", "", "ufo", -3, "rally"},
    };
    for (const WinnerCase& c : cases) {
        ScreensWorld w;
        w.game->setup().selected_car = c.selected_car;
        w.game->match().match_winner = c.match_winner;
        w.game->match().last_round_winner = c.last_round;
        EXPECT_EQ(victory_winner(*w.game), c.expected) << c.name;
        EXPECT_FALSE(make_victory_view(*w.game).banner_text.empty()) << c.name;
    }
}

TEST(VictoryView, UnlocksAreNamedTogetherAndUnknownOnesLeftOut) {
    ScreensWorld w;
    w.game->match().match_winner = "rally";
    // The unknown id stands between two known ones to show that it leaves no gap or extra comma.
    // On its own, below, it leaves the text empty.
    w.game->match().new_unlocks = {"monster", "ufo", "schoolbus"};
    EXPECT_EQ(make_victory_view(*w.game).unlock_accent, "BEER, MEESTER!");
    w.game->match().new_unlocks = {"ufo"};
    EXPECT_EQ(make_victory_view(*w.game).unlock_accent, "");
}

TEST(VictoryView, BeatenCarsAreAtMostThreeAndNeverTheWinner) {
    ScreensWorld w;
    w.game->match().match_winner = "van";
    // With no line-up to draw from, the podium must still get three beaten cars, none of them the
    // winner "van".
    w.game->match().match_cars.clear();
    const VictoryView v = make_victory_view(*w.game);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(v.beaten, (std::vector<std::string>{"rally", "pickup", "buggy"}));
}

}  // namespace
}  // namespace pf::test
