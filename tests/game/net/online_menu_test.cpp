// The online screen over real Net services on 127.0.0.1: browsing, joining from the list, the room on
// both devices, making a game, the quick search that finds nothing, and the host's departure. The finders
// probe only the loopback and nothing is broadcast.
#include "game/net/online_menu.h"

#include <gtest/gtest.h>

#include "../match/match_fixture.h"
#include <cstdio>

#include "engine/input/input_server.h"
#include "engine/ui/button.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"

using pf::Net;
using pf::OnlineMenu;

namespace {

// One device: a game with its own scene tree, Net service and online screen. `now_ms` is the time
// the finder sees, and it moves only when a test moves it.
struct Device {
    pf::test::MatchWorld world;
    Net* net = nullptr;
    uint64_t now_ms = 50000;

    explicit Device(const std::string& name, uint16_t host_probe_port = 0) {
        // The tree owns the service; `net` only points to it and is valid as long as `world` is.
        net = static_cast<Net*>(world.run.tree.add_service(std::make_unique<Net>()));
        world.game->record().player_name = name;
        world.run.tree.register_screen("mode_select", [] { return std::make_unique<eng::Node>("ModeSelect"); });
        pf::register_online_screen(world.run.tree);
        // Port 0 lets the system pick a free port, so tests do not get in each other's way. The
        // real number has to be asked for after the game is opened.
        net->host_options.port = 0;
        net->host_options.discovery = pf::DiscoveryOptions{host_probe_port, "127.0.0.1", 9};
        aim_finder(0);
    }
    void aim_finder(uint16_t probe_port) {
        // The clock function holds `this`, so a Device must stay where it was built: a copy's
        // finder would go on reading the time of the original.
        net->browser()->options = {"", probe_port, {"127.0.0.1"}, 0, [this] { return now_ms; }};
    }
    void enter() {
        world.game->goto_screen(OnlineMenu::SCREEN);
        // The screen is changed by running frames, so `screen()` is read only after these two.
        world.run.step(2);
    }
    // Null while another screen, or none, is showing.
    OnlineMenu* screen() { return dynamic_cast<OnlineMenu*>(world.run.tree.current_screen()); }
    // Finds the button by its text and emits its signal directly, without mouse or focus. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void press(const std::string& text) {
        ASSERT_NE(screen(), nullptr);
        eng::ui::Button* b = screen()->button(text);
        ASSERT_NE(b, nullptr) << text;
        b->pressed.emit();
        world.run.step();
    }
};

struct Pair {
    Device host{"KEES"};
    Device client{"ANOUK"};
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // 16 ms a frame keeps the finder's time close to the frame time, so a limit of 200
            // frames is about 3.2 s for both.
            host.now_ms += 16;
            client.now_ms += 16;
            host.world.run.step(1);
            client.world.run.step(1);
        }
    }
    template <class F>
    bool step_until(F&& done, int max_frames) {
        // The condition is tested before each frame and once more at the end, so success on the
        // last frame still counts. It can run again after it was true and should therefore change
        // nothing.
        for (int i = 0; i < max_frames && !done(); ++i) step(1);
        return done();
    }
};

// Looks for a part of a text, so a check need not know the rest of the row.
bool has_text(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(OnlineMenu, AGameIsFoundJoinedAndBothDevicesShowTheRoom) {
    Pair p;
    p.host.enter();
    ASSERT_NE(p.host.screen(), nullptr);
    p.host.press("SPEL MAKEN");
    EXPECT_EQ(p.host.screen()->view(), "create");
    // The suggested name is built from the player's name.
    EXPECT_EQ(p.host.screen()->content_texts()[1], "KEES'S TAFEL");
    // The name is trimmed and put in capitals, like a player's name.
    p.host.screen()->make_game("  kees zijn spel  ");
    ASSERT_EQ(p.host.screen()->view(), "room");
    EXPECT_EQ(p.host.net->room.get_string("name"), "KEES ZIJN SPEL");
    EXPECT_NE(p.host.screen()->button("START"), nullptr);

    // Read only now, because the port is known once the game is open. The client's finder must be
    // aimed at it before the screen starts to search.
    const uint16_t probe_port = p.host.net->host_node()->announcer()->probe_port();
    p.client.aim_finder(probe_port);
    p.client.enter();
    ASSERT_EQ(p.client.screen()->view(), "browse");
    EXPECT_TRUE(has_text(p.client.screen()->content_texts(), "Zoeken naar spellen..."));
    ASSERT_TRUE(p.step_until([&] { return has_text(p.client.screen()->content_texts(), "KEES ZIJN SPEL"); }, 200));
    EXPECT_TRUE(has_text(p.client.screen()->content_texts(),
                         "(1/" + std::to_string(pf::NetProto::max_players("ffa")) + ")"));

    // Joining uses the port of the game connection, which is not the probe port that found the
    // game.
    p.client.screen()->join("127.0.0.1", p.host.net->host_node()->link()->local_port());
    EXPECT_EQ(p.client.screen()->view(), "connecting");
    EXPECT_EQ(p.client.screen()->status_text(), "VERBINDEN MET 127.0.0.1...");
    // Waits for the client's own row as well as for the view, since the row can only appear once
    // the host's player list is there. The "> " marks the device's own player.
    ASSERT_TRUE(p.step_until([&] { return p.client.screen()->view() == "room" &&
                                          has_text(p.client.screen()->content_texts(), "> ANOUK"); },
                             600));
    EXPECT_EQ(p.client.screen()->button("START"), nullptr);
    EXPECT_TRUE(has_text({p.client.screen()->status_text()}, "Wachten tot de host op START drukt..."));
    ASSERT_TRUE(p.step_until([&] { return has_text(p.host.screen()->content_texts(), "ANOUK"); }, 200));
    EXPECT_TRUE(has_text(p.host.screen()->content_texts(), "> KEES"));
    EXPECT_TRUE(has_text(p.host.screen()->content_texts(), "(HOST)"));
    EXPECT_TRUE(has_text(p.host.screen()->content_texts(), "LEGE PLEK: COMPUTER"));
    // TEAM WISSELEN only in "teams": the host cycles its mode there.
    EXPECT_FALSE(p.client.screen()->button("TEAM WISSELEN")->visible);
    // Two presses go from ffa by way of duel to teams. The duel has two places, so the client is
    // not put out on the way.
    p.host.press("MODUS");
    p.host.press("MODUS");
    ASSERT_TRUE(p.step_until([&] { return p.client.net->room.get_string("mode") == "teams"; }, 200));
    // The mode is in Net's room first; the screen gets two more frames to show the button.
    p.step(2);
    EXPECT_TRUE(p.client.screen()->button("TEAM WISSELEN")->visible);

    // The host stops: the client is back in the list with the reason.
    p.host.press("VERLATEN");
    // The null check is needed because there may be no online screen for a moment while the client
    // is sent back to it.
    ASSERT_TRUE(p.step_until([&] { return p.client.screen() && p.client.screen()->view() == "browse"; }, 600));
    p.step(3);
    ASSERT_NE(p.client.screen(), nullptr);
    EXPECT_EQ(p.client.screen()->status_text(), "DE HOST IS GESTOPT");
}

TEST(OnlineMenu, QuickJoinWithNothingListedWarnsAfterThreeSeconds) {
    Device d("ANOUK");
    d.enter();
    d.press("SNEL MEEDOEN");
    EXPECT_EQ(d.screen()->status_text(), "Zoeken naar een spel...");
    // 120 frames are 2 s, still inside the three seconds; the next 120 bring it to 4 s. `now_ms`
    // stands still here, so the wait runs on frames and not on the finder's clock.
    d.world.run.step(60 * 2);
    EXPECT_EQ(d.screen()->status_text(), "Zoeken naar een spel...");
    d.world.run.step(60 * 2);
    EXPECT_EQ(d.screen()->status_text(), "GEEN SPEL GEVONDEN: MAAK ER ZELF EEN MET SPEL MAKEN");
    EXPECT_EQ(d.screen()->view(), "browse");
}

TEST(OnlineMenu, ABusyPortKeepsTheCreateViewWithAWarning) {
    Pair p;
    p.host.enter();
    p.host.screen()->show_create();
    p.host.screen()->make_game("");
    // An empty name is replaced by a fixed one, so a game in the list has a name to show.
    ASSERT_EQ(p.host.net->room.get_string("name"), "PLOFRAND");
    // The client is told to use the very port the host holds, which makes opening its own game
    // fail.
    p.client.net->host_options.port = p.host.net->host_node()->link()->local_port();
    p.client.enter();
    p.client.press("SPEL MAKEN");
    p.client.press("MAKEN");
    EXPECT_EQ(p.client.screen()->view(), "create");
    EXPECT_EQ(p.client.screen()->status_text(), "KAN GEEN SPEL MAKEN (POORT 7777 BEZET?)");
    EXPECT_FALSE(p.client.net->active());
}

TEST(OnlineMenu, TheIpViewJoinsTheTypedPortAndAPortAbove65535FailsAtOnce) {
    // `last_ip` is static and outlives the screen, so an address left by an earlier test would
    // otherwise fill the field.
    OnlineMenu::last_ip.clear();
    Device d("ANOUK");
    d.enter();
    d.press("IP INVOEREN");
    EXPECT_EQ(d.screen()->view(), "ip");
    EXPECT_EQ(d.screen()->content_texts(), std::vector<std::string>{"192.168."});
    // 99999 does not fit in 16 bits and would wrap to 34463, another port altogether. The failure
    // comes within this call, with no frame run before the checks.
    d.screen()->connect_typed("127.0.0.1:99999");
    EXPECT_EQ(d.screen()->view(), "browse");
    EXPECT_EQ(d.screen()->status_text(), "GEEN VERBINDING MET DE HOST");
    // The address is remembered without its port, even though joining failed, and fills the field
    // the next time.
    EXPECT_EQ(OnlineMenu::last_ip, "127.0.0.1");
    d.press("IP INVOEREN");
    EXPECT_EQ(d.screen()->content_texts(), std::vector<std::string>{"127.0.0.1"});
}

TEST(OnlineMenu, TheCarButtonSkipsCarsOthersDrive) {
    const std::vector<std::string> unlocked{"rally", "taxi", "van", "buggy"};
    struct Case {
        const char* name;
        std::string current;
        std::vector<std::string> taken;
        std::string next;
    } cases[] = {
        {"the next one", "rally", {}, "taxi"},
        {"skips a taken car", "rally", {"taxi"}, "van"},
        {"wraps round", "buggy", {}, "rally"},
        {"a car not unlocked starts at the first", "pickup", {}, "rally"},
        {"all taken keeps the own car", "rally", {"taxi", "van", "buggy"}, "rally"},
    };
    // The search starts after the current car and goes round the unlocked list. From the rally
    // with the taxi taken it reaches the van; from the buggy, the last, it returns to the rally.
    // With the others taken it comes back to the own car.
    for (const Case& c : cases) EXPECT_EQ(OnlineMenu::next_car(unlocked, c.current, c.taken), c.next) << c.name;
    EXPECT_EQ(OnlineMenu::size_text(0), "1.0x");
    EXPECT_EQ(OnlineMenu::size_text(1), "1.25x");
    EXPECT_EQ(OnlineMenu::size_text(2), "1.5x");
}

// ---------------------------------------------------------------- the game list scrolls

namespace {

// A device whose list holds more games than the screen can show. The tests on it run frames
// without moving `now_ms`, so the finder's clock stands still while they scroll.
struct LongList : Device {
    static constexpr int GAMES = 20;
    LongList() : Device("ANOUK") {
        enter();
        for (int i = 0; i < GAMES; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "TAFEL %02d", i);
            const eng::Dictionary g = pf::LanMessages::game_info(name, "ffa", "kitchen", 1, 4, "wait", 7777);
            // The message goes straight into the finder, encoded as it would arrive, so no socket
            // is involved. The last number of the address runs from 10 to 29, which gives each
            // game a sender of its own.
            net->browser()->take(pf::NetProto::encode(g), "192.168.1." + std::to_string(10 + i));
        }
        // Tells the screen about the twenty games in one go; `rows` is right only after the frames
        // that follow.
        net->browser()->games_changed.emit(net->browser()->list());
        world.run.step(2);
    }
    // The game rows shown, without the heading.
    std::vector<std::string> rows() {
        std::vector<std::string> t = screen()->content_texts();
        // Leaves out the first text, so there must be at least the heading.
        return {t.begin() + 1, t.end()};
    }
    // The first row when the end of the list is in sight: if 6 rows fit, 20 - 6 = 14. It counts on
    // no more than 20 rows fitting, since the result is unsigned.
    size_t last_first() { return GAMES - screen()->rows_fit(); }
};

// The text of a row as the screen writes it. The name format and the 1 of 4 players must stay the
// same as in LongList.
std::string game_row(int i) {
    char name[24];
    std::snprintf(name, sizeof name, "TAFEL %02d", i);
    return std::string(name) + "  -  VRIJ SPEL  -  KEUKENTAFEL  (1/4)";
}

}  // namespace

TEST(OnlineMenuList, MoreGamesThanFitShowTheRowsThatFitFromTheTop) {
    LongList l;
    // The number of rows depends on the layout, so the test asks for it. The two checks below make
    // sure that there is a list to see and something left to scroll to.
    const size_t fit = l.screen()->rows_fit();
    EXPECT_GE(fit, 2u);
    EXPECT_LT(fit, size_t(LongList::GAMES));
    ASSERT_EQ(l.rows().size(), fit);
    EXPECT_EQ(l.rows().front(), game_row(0));
    EXPECT_EQ(l.rows().back(), game_row(int(fit) - 1));
}

TEST(OnlineMenuList, ScrollingStaysWithinTheList) {
    struct Case {
        const char* name;
        std::vector<int> moves;
        int first;  // -1: the last place from which the list's end is in sight
    };
    const Case cases[] = {
        {"one down", {1}, 1},
        {"down and back up", {3, -1}, 2},
        {"up at the top stays", {-1}, 0},
        {"far down stops at the end", {100}, -1},
        {"past the end and back", {100, -2}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongList l;
        for (int m : c.moves) l.screen()->scroll_list(m);
        // A negative `first` counts back from the end: -1 gives `last_first()` itself and -3 gives
        // two rows before it. With 6 rows fitting these are 14 and 12. The unsigned sum wraps
        // round and still comes out right.
        const size_t want = c.first >= 0 ? size_t(c.first) : l.last_first() + 1 + size_t(c.first);
        EXPECT_EQ(l.screen()->list_first(), want);
        EXPECT_EQ(l.rows().front(), game_row(int(want)));
        EXPECT_EQ(l.rows().size(), l.screen()->rows_fit());
    }
}

TEST(OnlineMenuList, TheWheelAndTheFocusScrollTheList) {
    LongList l;
    auto& input = eng::InputServer::of(l.world.run.tree);
    // One notch of the wheel moves the list by one row.
    input.parse_input_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_WHEEL_DOWN, true, eng::Vec2(700, 300)));
    l.world.run.step(1);
    EXPECT_EQ(l.screen()->list_first(), 1u);
    input.parse_input_event(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_WHEEL_UP, true, eng::Vec2(700, 300)));
    l.world.run.step(1);
    EXPECT_EQ(l.screen()->list_first(), 0u);

    // The focus on the last row shown brings the next game into sight and stays on the last row.
    std::vector<eng::ui::Button*> rows;
    l.screen()->visit_descendants(true, [&](eng::Node* n) {
        if (auto* b = dynamic_cast<eng::ui::Button*>(n); b && b->text().rfind("TAFEL ", 0) == 0) rows.push_back(b);
        return true;
    });
    ASSERT_FALSE(rows.empty());
    rows.back()->grab_focus();
    l.world.run.step(2);
    EXPECT_EQ(l.screen()->list_first(), 1u);
    // The first row is now game 1, so the last one shown is 1 + fit - 1, which is game `fit`.
    EXPECT_EQ(l.rows().back(), game_row(int(l.screen()->rows_fit())));
}

TEST(OnlineMenuList, ANewGameListKeepsTheFocusOnItsRow) {
    LongList l;
    std::vector<eng::ui::Button*> rows;
    // Run again after the new list, so the check looks at the buttons now on screen and not at
    // pointers from before. Hidden buttons are skipped, because they would shift the row numbers.
    auto collect = [&] {
        rows.clear();
        l.screen()->visit_descendants(true, [&](eng::Node* n) {
            if (auto* b = dynamic_cast<eng::ui::Button*>(n); b && b->is_visible_in_tree() &&
                                                             b->text().rfind("TAFEL ", 0) == 0)
                rows.push_back(b);
            return true;
        });
    };
    collect();
    ASSERT_GE(rows.size(), 3u);
    rows[1]->grab_focus();
    l.world.run.step(1);
    // The same games are announced again, as happens while the finder keeps searching. A player
    // who is choosing with the keys must not lose the place in the list.
    l.net->browser()->games_changed.emit(l.net->browser()->list());
    l.world.run.step(2);
    collect();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[1]->has_focus());
}
