// The tournament standings between the tables and after the last one.
#include <gtest/gtest.h>

#include "game/screens/victory.h"
#include "lobby_fixture.h"

namespace pf::test {
namespace {

// Opens the standings screen on prepared tournament states and checks its rows, texts, buttons and
// the screens they lead to. The constructor starts a tournament with one human player, and its
// state sits in the game object of LobbyWorld. A test first brings that state into shape, either
// through play_table or by writing totals, gains and tour_index directly, and then calls open. The
// order matters, because the texts and rows are checked right after opening.
struct StandingsScreen : ::testing::Test {
    LobbyWorld w;
    StandingsScreen() {
        w.game->setup().mode = "tournament";
        w.game->setup().players = {{0, 0, "rally", 0, -1, ""}};
        w.game->start_tournament();
    }
    // Places the cars of the match in line-up order and shares out the table's points.
    void play_table() {
        const std::vector<std::string> cars = w.game->match().match_cars;
        // With four cars the scores become 4, 3, 2 and 1, so the first car of the line-up wins the
        // table.
        for (size_t i = 0; i < cars.size(); ++i) w.game->match().scores[cars[i]] = int(cars.size() - i);
        w.game->tournament().award_tournament_points(w.game->match());
    }
    Standings* open() {
        w.go(Standings::SCREEN);
        return w.current<Standings>();
    }
    // tour_tables holds indices into TABLES in playing order, and at is a zero-based place in that
    // order.
    std::string table_name(int at) {
        return std::string(TABLES[size_t(w.game->tournament().tour_tables[size_t(at)])].name);
    }
};

TEST_F(StandingsScreen, AfterTheFirstTableTotalsAreTheGainsAndTheNextTableIsNamed) {
    play_table();
    Standings* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->title(), "STAND NA TAFEL 1/4 " + table_name(0));
    ASSERT_EQ(s->rows().size(), 4u);
    // The table scores 4, 3, 2, 1 are turned into tournament points 5, 3, 2, 1. After one table
    // the totals equal the gains, so one array serves both columns.
    const char* points[] = {"5", "3", "2", "1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->rows()[i].place, std::to_string(i + 1) + ".");
        EXPECT_EQ(s->rows()[i].points, points[i]);
        EXPECT_EQ(s->rows()[i].gain, std::string("+") + points[i]);
    }
    EXPECT_EQ(s->rows()[0].player, "P1") << "one player: P1 and three computers";
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(s->rows()[i].player, "COMPUTER");
    EXPECT_EQ(s->next_button()->text(), "VOLGENDE: " + table_name(1));
    w.run.step(2);
    EXPECT_EQ(w.focus(), s->next_button());
    w.press("ui_cancel");
    w.run.step(2);
    EXPECT_EQ(w.screen(), Standings::SCREEN) << "no back action";
    w.click(*s->next_button());
    EXPECT_EQ(w.screen(), "arena");
    // The button moves the tour on from 0 to 1 and also selects the table that belongs to that
    // step.
    EXPECT_EQ(w.game->tournament().tour_index, 1);
    EXPECT_EQ(w.game->setup().selected_table, w.game->tournament().tour_tables[1]);
}

TEST_F(StandingsScreen, OnEqualTotalsTheLastTablesGainLeads) {
    const std::vector<std::string> cars = w.game->match().match_cars;
    // The first two cars tie at 8 points. Their last gains are 3 and 5, so the second car must
    // come out on top.
    w.game->tournament().tour_points = {{cars[0], 8}, {cars[1], 8}, {cars[2], 4}, {cars[3], 2}};
    w.game->tournament().tour_gain = {{cars[0], 3}, {cars[1], 5}, {cars[2], 2}, {cars[3], 1}};
    w.game->tournament().tour_index = 1;
    Standings* s = open();
    EXPECT_EQ(s->rows()[0].car, std::string(CARS[size_t(w.game->car_index(cars[1]))].name));
    EXPECT_EQ(s->rows()[1].player, "P1");
}

TEST_F(StandingsScreen, AComputerLeaderAfterTheLastTableReachesThePodium) {
    const std::vector<std::string> cars = w.game->match().match_cars;
    // Index 3 is the last of the four tables.
    w.game->tournament().tour_index = 3;
    // The computer's 17 points beat the 10 of P1, who drives the first car.
    w.game->tournament().tour_points = {{cars[0], 10}, {cars[1], 17}, {cars[2], 6}, {cars[3], 7}};
    w.game->tournament().tour_gain = {{cars[0], 1}, {cars[1], 5}, {cars[2], 2}, {cars[3], 3}};
    w.game->tournament().tour_finished = true;
    Standings* s = open();
    EXPECT_EQ(s->title(), "EINDSTAND");
    EXPECT_EQ(s->next_button()->text(), "NAAR HET PODIUM");
    EXPECT_EQ(s->rows()[0].player, "COMPUTER");
    w.click(*s->next_button());
    EXPECT_EQ(w.screen(), Victory::SCREEN);
    // The podium gets its winner through match_winner, which must now hold the leader of the whole
    // tournament.
    EXPECT_EQ(w.game->match().match_winner, cars[1]);
}

TEST_F(StandingsScreen, StoppenLeadsToTheMainMenuOnAnyVisit) {
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        w.game->tournament().tour_index = visit;
        // Visits 0 to 2 fall between tables, and visit 3 shows the final standings.
        w.game->tournament().tour_finished = visit == 3;
        Standings* s = open();
        w.click(*s->stop_button());
        EXPECT_EQ(w.screen(), "main_menu");
    }
}

}  // namespace
}  // namespace pf::test
