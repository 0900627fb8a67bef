// The mode choice: its rows by build, the focus ring, what each way writes into the game and where it
// leads, and the back action.
#include "game/screens/mode_select.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace pf {
namespace {

using test::MenuRun;

// Keeps the order of the list, so comparing the result checks the order of the rows as well as
// their wording.
std::vector<std::string> texts(const std::vector<eng::ui::Button*>& buttons) {
    std::vector<std::string> out;
    for (auto* b : buttons) out.push_back(b->text());
    return out;
}

// Clears the list first, so exactly three entries are left, with index and device 0, 1 and 2 and
// the first three cars of CARS. That known count lets a test tell a way that empties the list (0
// afterwards) from one that leaves it alone (3).
void three_players(Game& g) {
    g.setup().players.clear();
    for (int i = 0; i < 3; ++i) {
        PlayerEntry p;
        p.index = i;
        p.device = i;
        p.car = std::string(CARS[size_t(i)].id);
        g.setup().players.push_back(p);
    }
}

TEST(ModeSelectTest, RowsByBuild) {
    MenuRun desktop;
    desktop.open("mode_select");
    EXPECT_EQ(texts(desktop.screen<ModeSelect>()->buttons()),
              (std::vector<std::string>{"SNEL SPEL", "MULTIPLAYER", "ONLINE (WIFI)",
                                        "TELEFOON ALS CONTROLLER", "TOERNOOI", "UITDAGINGEN", "TERUG"}));
    // The web build drops "ONLINE (WIFI)" and "TELEFOON ALS CONTROLLER", which turns seven rows
    // into five; the others keep their order. A row's index therefore depends on the build.
    MenuRun web(true);
    web.open("mode_select");
    EXPECT_EQ(texts(web.screen<ModeSelect>()->buttons()),
              (std::vector<std::string>{"SNEL SPEL", "MULTIPLAYER", "TOERNOOI", "UITDAGINGEN", "TERUG"}));
}

TEST(ModeSelectTest, FocusRunsInOneRing) {
    for (bool web : {false, true}) {
        MenuRun m(web);
        m.open("mode_select");
        const auto& b = m.screen<ModeSelect>()->buttons();
        EXPECT_EQ(m.focus(), b.front());
        // Both ends are crossed first: up from the first row lands on the last, and down from
        // there returns to the first. That leaves the focus on b[0], which is why the loop below
        // starts at 1 and presses down before each comparison.
        m.key(SDL_SCANCODE_UP);
        EXPECT_EQ(m.focus(), b.back()) << "up from the first is TERUG";
        m.key(SDL_SCANCODE_DOWN);
        EXPECT_EQ(m.focus(), b.front()) << "down from TERUG is the first";
        for (size_t i = 1; i < b.size(); ++i) {
            m.key(SDL_SCANCODE_DOWN);
            EXPECT_EQ(m.focus(), b[i]);
        }
    }
}

TEST(ModeSelectTest, EachWayWritesItsPartAndLeads) {
    // The mode before is chosen to differ from the mode a row writes, so a row that writes nothing
    // would be noticed: "TOERNOOI" starts from "multi" and must end on "tournament". For the
    // online, phone and challenge rows both modes are equal, which checks that they leave the mode
    // alone. "UITDAGINGEN" still empties the players while keeping "multi".
    struct Case {
        const char* button;
        const char* mode_before;
        const char* lands;
        const char* mode_after;
        size_t players_after;
    };
    const Case cases[] = {
        {"SNEL SPEL", "tournament", "CarSelect", "quick", 0},
        {"MULTIPLAYER", "quick", "lobby", "multi", 3},
        {"ONLINE (WIFI)", "tournament", "online", "tournament", 3},
        {"TELEFOON ALS CONTROLLER", "tournament", "remote_screen", "tournament", 3},
        {"TOERNOOI", "multi", "lobby", "tournament", 3},
        {"UITDAGINGEN", "multi", "challenges", "multi", 0},
    };
    for (const Case& c : cases) {
        // A new run for each row, because the press before it has already changed the mode, the
        // players and the screen.
        MenuRun m;
        three_players(*m.game);
        m.game->setup().mode = c.mode_before;
        m.open("mode_select");
        eng::ui::Button* pick = nullptr;
        // Finds the row by its text rather than its index, so the table above does not depend on
        // the order of the rows; pick stays null if no row carries the text.
        for (auto* b : m.screen<ModeSelect>()->buttons())
            if (b->text() == c.button) pick = b;
        m.press(pick);
        EXPECT_EQ(m.current_name(), c.lands) << c.button;
        EXPECT_EQ(m.game->setup().mode, c.mode_after) << c.button;
        EXPECT_EQ(m.game->setup().players.size(), c.players_after) << c.button;
    }
}

TEST(ModeSelectTest, TournamentThenBackThenMultiplayer) {
    MenuRun m;
    m.open("mode_select");
    // Index 4 is "TOERNOOI" and index 1 below is "MULTIPLAYER" in the desktop list; in the web
    // list index 4 would be "TERUG".
    m.press(m.screen<ModeSelect>()->buttons()[4]);
    EXPECT_EQ(m.game->setup().mode, "tournament");
    m.open("mode_select");  // the lobby's back action
    // Showing the mode choice again does not reset the mode; it is the next press that replaces
    // "tournament" with "multi".
    EXPECT_EQ(m.game->setup().mode, "tournament");
    m.press(m.screen<ModeSelect>()->buttons()[1]);
    EXPECT_EQ(m.current_name(), "lobby");
    EXPECT_EQ(m.game->setup().mode, "multi");
}

TEST(ModeSelectTest, BackPlaysOneClick) {
    MenuRun key;
    key.open("mode_select");
    key.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(key.current_name(), "MainMenu");
    // The key has no button behind it, so the back action has to play the click itself. With the
    // button the count must also be 1, which rules out a second click from the action on top of
    // the button's own.
    EXPECT_EQ(key.fake->clicks, 1);

    MenuRun button;
    button.open("mode_select");
    button.press(button.screen<ModeSelect>()->back_button());
    EXPECT_EQ(button.current_name(), "MainMenu");
    EXPECT_EQ(button.fake->clicks, 1) << "the button's own click";
}

}  // namespace
}  // namespace pf
