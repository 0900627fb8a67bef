/*
 * Checks the fixed car, table and multi-mode lists and the names, tags, teams and paints that Game
 * works out from them. A typical test builds a GameBox, writes straight into its setup, record,
 * settings or match state, and then asks for the derived value. No frame runs and no match is
 * played, so a result rests on the fields the test has set plus the defaults of a new Game. Row
 * numbers, ids and shown names are written out as literals, so reordering or renaming a catalogue
 * row means changing the expectations here too.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game/core/player_name.h"
#include "game/core/ui_kit.h"

using pf::Game;
using pf::PlayerEntry;
using pf::test::GameBox;

// Positions are checked as well as sizes because selected_car is a row number: the player tests
// below expect 3 to give the van.
TEST(Catalogue, FixedRowsInOrder) {
    EXPECT_EQ(pf::CARS.size(), 10u);
    EXPECT_EQ(pf::CARS[3].id, "van");
    EXPECT_EQ(pf::TABLES.size(), 9u);
    EXPECT_EQ(pf::TABLES[8].id, "carousel");
    EXPECT_EQ(pf::MULTI_MODES.size(), 8u);
    int with_rule = 0;
    // has_value() adds 0 or 1, so the sum counts the cars with an unlock rule. Six of ten leaves
    // the four that are open from the start.
    for (const auto& c : pf::CARS) with_rule += c.unlock.has_value();
    EXPECT_EQ(with_rule, 6);
}

// An id that matches no car gives row 0, not -1, so a caller cannot tell an unknown id from the
// index alone. The taxi at 9 shows that the lookup does search.
TEST(Catalogue, UnknownCarFallsBackToFirstRow) {
    GameBox g;
    EXPECT_EQ(g->car_index("hovercraft"), 0);
    EXPECT_EQ(g->display_name("hovercraft"), "BLIKSEM");
    EXPECT_TRUE(g->record().is_unlocked("hovercraft"));
    EXPECT_EQ(g->car_index("taxi"), 9);
}

TEST(Catalogue, UnlockRulesReadTheirCounter) {
    GameBox g;
    // 14 and 15 sit on both sides of the threshold: reaching the number is enough, it need not be
    // passed.
    g->record().stats["knockouts"] = 14;
    EXPECT_FALSE(g->record().is_unlocked("schoolbus"));
    g->record().stats["knockouts"] = 15;
    EXPECT_TRUE(g->record().is_unlocked("schoolbus"));
    // The tractor counts distinct tables, not the counter.
    g->record().stats["tables_won"] = 9;
    EXPECT_FALSE(g->record().is_unlocked("tractor"));
    g->record().tables_won = {"kitchen", "desk", "pool"};
    // The counter goes back to 0 so that only the three different table names can have opened the
    // tractor.
    g->record().stats["tables_won"] = 0;
    EXPECT_TRUE(g->record().is_unlocked("tractor"));
    std::vector<std::string> ids;
    for (const auto& c : g->record().unlocked_cars()) ids.emplace_back(c.id);
    // The vectors compare element by element, so the order counts too: the four cars without a
    // rule, then the two earned above.
    EXPECT_EQ(ids, (std::vector<std::string>{"rally", "pickup", "buggy", "van", "schoolbus", "tractor"}));
}

TEST(Catalogue, TableSizeTextAndScale) {
    GameBox g;
    const char* texts[] = {"1x", "1,25x", "1,5x"};
    const double scales[] = {1.0, 1.25, 1.5};
    for (int i = 0; i < 3; ++i) {
        g->settings().table_size_idx = i;
        EXPECT_EQ(g->settings().table_size_text(), texts[i]);
        EXPECT_DOUBLE_EQ(g->table_scale(), scales[i]);
        // A challenge is played at scale 1.0 whatever size is set. The mode must go back to quick
        // at the end of the round, or the next one would read 1.0 where 1.25 is expected.
        g->setup().mode = "challenge";
        EXPECT_DOUBLE_EQ(g->table_scale(), 1.0);
        g->setup().mode = "quick";
    }
    // An index past the three sizes takes the last one, so 7 gives the same 1.5 as 2.
    g->settings().table_size_idx = 7;
    EXPECT_DOUBLE_EQ(g->table_scale(), 1.5);
}

TEST(Catalogue, MultiModeInfoFallsBackToFfa) {
    GameBox g;
    g->setup().multi_mode = "race";
    EXPECT_EQ(g->setup().multi_mode_info().name, "RACE");
    g->setup().multi_mode = "tag";
    EXPECT_EQ(g->setup().multi_mode_info().id, "ffa");
}

// The multi_mode text may still hold an old choice while another mode is active, so the last two
// rows expect four times false. Soccer counts as a team mode, and soccer1 is a two-car mode as
// well; duel has two cars but is not special.
TEST(ModeTests, TrueOnlyInModeMulti) {
    struct Case {
        const char* mode;
        const char* multi;
        bool teams, soccer, two_car, special;
    };
    const Case cases[] = {
        {"multi", "teams", true, false, false, false},       {"multi", "soccer", true, true, false, true},
        {"multi", "soccer1", true, true, true, true},        {"multi", "duel", false, false, true, false},
        {"multi", "bomb", false, false, false, true},        {"multi", "race", false, false, false, true},
        {"tournament", "teams", false, false, false, false}, {"quick", "soccer1", false, false, false, false},
    };
    GameBox g;
    for (const Case& c : cases) {
        g->setup().mode = c.mode;
        g->setup().multi_mode = c.multi;
        // The expectations below are the same lines for each case, so the trace is what tells
        // which pair of modes failed.
        SCOPED_TRACE(std::string(c.mode) + "/" + c.multi);
        EXPECT_EQ(g->setup().is_teams(), c.teams);
        EXPECT_EQ(g->setup().is_soccer(), c.soccer);
        EXPECT_EQ(g->setup().is_two_car(), c.two_car);
        EXPECT_EQ(g->setup().is_special_mode(), c.special);
    }
}

TEST(Players, EmptyListMeansOnePlayerOnSelectedCar) {
    GameBox g;
    // With no entries in players, selected_car decides what player 0 drives. That one player
    // accepts input from any device, and a car other than the selected one belongs to nobody (-1).
    g->setup().selected_car = 3;
    EXPECT_EQ(g->setup().player_car_id(), "van");
    EXPECT_EQ(g->setup().player_index_of("van"), 0);
    EXPECT_EQ(g->setup().player_index_of("taxi"), -1);
    EXPECT_EQ(g->setup().player_device(0), pf::DEVICE_ANY);
    EXPECT_EQ(g->setup().human_count(), 1);
    EXPECT_TRUE(g->setup().has_touch_player());
    // A row number beyond the list stops at the last row, here 9, the taxi. An unknown id goes to
    // the first row instead.
    g->setup().selected_car = 42;
    EXPECT_EQ(g->setup().player_car_id(), "taxi");
}

TEST(Players, ColoursTagsAndLabels) {
    GameBox g;
    EXPECT_EQ(g->setup().player_color(7), pf::PLAYER_COLORS[3]);
    // The index is clamped, not wrapped: 7 would end at 3 either way, but -3 would wrap to 1 and
    // not to 0.
    EXPECT_EQ(g->setup().player_color(-3), pf::PLAYER_COLORS[0]);
    EXPECT_EQ(g->setup().player_tag(1), "P2");
    // The blanks are stored as given and trimmed when the label is made. Slot 2 has no name, so
    // its label is the bare tag.
    g->record().player_names[1] = "  KIM ";
    EXPECT_EQ(g->player_label(1), "P2 KIM");
    EXPECT_EQ(g->player_label(2), "P3");
}

TEST(Players, CarTitleNeedsMoreThanOneEntryForTags) {
    GameBox g;
    // A lone player needs no telling apart, so the car keeps its own name. From the second entry
    // on, a driven car shows its player's tag, or the name if the entry has one, while the
    // undriven taxi keeps its car name.
    g->setup().players = {PlayerEntry{0, 0, "buggy", {}, -1, ""}};
    EXPECT_EQ(g->car_title("buggy"), "SPRINKHAAN");
    g->setup().players.push_back(PlayerEntry{1, 1, "van", {}, -1, ""});
    EXPECT_EQ(g->car_title("buggy"), "P1");
    EXPECT_EQ(g->car_title("van"), "P2");
    EXPECT_EQ(g->car_title("taxi"), "CHAUFFEUR");
    g->setup().players[1].name = "ANNA";
    EXPECT_EQ(g->car_title("van"), "ANNA");
}

TEST(Players, NameLookupOrder) {
    GameBox g;
    g->setup().players = {PlayerEntry{0, 0, "buggy", {}, -1, "ENTRY0"},
                          PlayerEntry{1, 1, "van", {}, -1, " "}};
    g->record().player_names = {"", "SLOT1", "", ""};
    EXPECT_EQ(g->player_name_of(0), "ENTRY0");  // player_name is still "SPELER"
    // For slot 0 a player_name other than the default goes before the name in the entry.
    g->record().player_name = "BOB";
    EXPECT_EQ(g->player_name_of(0), "BOB");
    EXPECT_EQ(g->player_name_of(1), "SLOT1");  // a blank entry name falls through
    // Online only the entry's own name counts: BOB and SLOT1 are passed over, a blank stays a
    // blank, and an index without an entry gives an empty text.
    g->setup().net_online = true;
    EXPECT_EQ(g->player_name_of(0), "ENTRY0");
    EXPECT_EQ(g->player_name_of(1), " ");
    EXPECT_EQ(g->player_name_of(3), "");
}

TEST(PlayerNames, SetNameRules) {
    struct Case {
        const char* given;
        const char* stored;
        const char* player_name;
    };
    // The blank row empties the slot but leaves player_name at its default. The last literal is
    // split because a hex escape takes in the hex digits that follow it: b and c would otherwise
    // become part of the escapes before them.
    const Case cases[] = {
        {"  jan  ", "JAN", "JAN"},
        {"abcdefghij klmnop", "ABCDEFGHIJ K", "ABCDEFGHIJ K"},  // spaces inside count
        {"    ", "", "SPELER"},
        {"zoë ümit çağla", "ZOË ÜMIT ÇAĞ", "ZOË ÜMIT ÇAĞ"},  // 12 characters, not bytes
        {"ивановпетров!", "ИВАНОВПЕТРОВ", "ИВАНОВПЕТРОВ"},
        {"a\xff\xfe"
         "b\x01"
         "c",
         "ABC", "ABC"},  // broken UTF-8 and controls dropped
    };
    for (const Case& c : cases) {
        // A new box for each case brings a new folder and record, so a name or saved file from the
        // case before cannot make this one pass.
        GameBox g;
        g->setup().players = {PlayerEntry{0, 0, "rally", {}, -1, ""}};
        g->set_player_name(0, c.given);
        SCOPED_TRACE(c.given);
        EXPECT_EQ(g->record().player_names[0], c.stored);
        EXPECT_EQ(g->record().player_name, c.player_name);
        EXPECT_TRUE(g->record().name_asked);
        EXPECT_EQ(g->setup().players[0].name, c.stored);
        EXPECT_TRUE(std::filesystem::exists(g.fake->dir / "progress.cfg"));  // saved
    }
}

TEST(PlayerNames, OtherSlotsLeavePlayerOneAlone) {
    GameBox g;
    // Slot 2 gets the same trimming and capitals as slot 0, but player_name and name_asked belong
    // to the first slot and stay as they were.
    g->set_player_name(2, " lotte ");
    EXPECT_EQ(g->record().player_names[2], "LOTTE");
    EXPECT_EQ(g->record().player_name, "SPELER");
    EXPECT_FALSE(g->record().name_asked);
}

TEST(PlayerNames, CutNeverSplitsACharacter) {
    std::string emoji;
    for (int i = 0; i < 15; ++i) emoji += "\xF0\x9F\x9A\x97";  // a car, four bytes each
    // Fifteen characters of four bytes are 60 bytes, and the cut to 12 characters leaves 48. A
    // limit of 12 bytes would have kept only three cars.
    std::string out = pf::normalize_player_name(emoji);
    EXPECT_EQ(out.size(), 12u * 4u);
}

TEST(Teams, TeamOfOnlyInTeamModes) {
    GameBox g;
    g->setup().mode = "tournament";
    g->setup().multi_mode = "teams";
    // The team table is filled while the mode is still tournament, which shows that the mode is
    // asked before the table: rally has team 0 here and still gives -1.
    g->match().car_teams = {{"rally", 0}, {"van", 1}};
    EXPECT_EQ(g->team_of("rally"), -1);
    g->setup().mode = "multi";
    EXPECT_EQ(g->team_of("van"), 1);
    EXPECT_EQ(g->team_of("taxi"), -1);
    // Both cars give -1, so comparing the two numbers alone would wrongly make them team mates.
    EXPECT_FALSE(g->same_team("taxi", "buggy"));  // no team is no team
    g->match().match_cars = {"rally", "van", "taxi"};
    // Rally is in team 0 and the taxi in none, which leaves the van alone in team 1.
    EXPECT_EQ(g->team_cars(1), std::vector<std::string>{"van"});
}

TEST(RaceCustom, SlotPaintOverridesWithCarModels) {
    GameBox g;
    g->record().custom.set(
        "van", eng::Dictionary{{"paint", eng::Color::hex(0x123456)}, {"finish", "gold"}, {"rims", 2}});
    g->setup().players = {PlayerEntry{0, 0, "van", {}, 1, ""}, PlayerEntry{1, 1, "taxi", {}, -1, ""}};
    // Without the car models the record stays as stored.
    EXPECT_EQ(g->race_custom("van"), g->record().car_custom("van"));
    // Slot paints are indexes into this list, so paint 1 of the van's entry now means the second
    // colour. It replaces the stored paint and drops the finish that went with it, while the rims
    // are kept.
    g->paint_catalog = {eng::Color::hex(0xff0000), eng::Color::hex(0x00ff00)};
    eng::Dictionary rc = g->race_custom("van");
    EXPECT_EQ(rc.get("paint").as_color(), eng::Color::hex(0x00ff00));
    EXPECT_FALSE(rc.has("finish"));
    EXPECT_EQ(rc.get_int("rims"), 2);
    EXPECT_TRUE(g->record().car_custom("van").has("finish"));  // stored record untouched
    g->setup().players[0].paint = 5;                           // beyond the catalogue
    // Index 5 in a list of two colours counts as no slot paint, and the stored look comes back
    // whole, finish included.
    EXPECT_EQ(g->race_custom("van"), g->record().car_custom("van"));
    g->setup().net_online = true;
    g->setup().net_customs.set("van", eng::Dictionary{{"rims", 4}});
    // Paint goes to -1 so that no slot paint plays a part. Online the look comes from net_customs,
    // hence 4 rims and not the 2 of the record.
    g->setup().players[0].paint = -1;
    EXPECT_EQ(g->race_custom("van").get_int("rims"), 4);
}

TEST(RaceCustom, TheCarModelsPaintsBecomeTheGamesCatalogue) {
    // The builders are shared by the whole process, so they are saved and put back for later
    // tests. Game takes the paints over when it is made, which is why the builders must be set
    // before the first box and restored before the second.
    pf::UiKit::Builders saved = pf::UiKit::builders();
    pf::UiKit::builders().paints = {eng::Color::hex(0xe53a2c), eng::Color::hex(0xff7a1a)};
    GameBox g;
    EXPECT_EQ(g->paint_catalog, pf::UiKit::builders().paints);
    pf::UiKit::builders() = saved;
    GameBox without;
    EXPECT_TRUE(without->paint_catalog.empty()) << "no car models, no slot paints";
}

TEST(PlayerEntryRecord, ACarFromOutsideTheCarListDrivesTheFirstCar) {
    PlayerEntry known = PlayerEntry::from_dict(eng::Dictionary{{"car", "taxi"}, {"paint", 3}});
    EXPECT_EQ(known.car, "taxi");
    EXPECT_EQ(known.paint, 3);
    // The id must match exactly: a path, an empty text and a capital letter are refused alike, and
    // a number in place of a text below ends at the first car too.
    for (const char* id : {"../models/x", "", "Taxi"})
        EXPECT_EQ(PlayerEntry::from_dict(eng::Dictionary{{"car", id}}).car, "rally") << id;
    EXPECT_EQ(PlayerEntry::from_dict(eng::Dictionary{{"car", 7}}).car, "rally");
}
