/*
 * Checks how settings.cfg and progress.cfg are read, repaired and written. Most tests write raw
 * text into a box's data directory, load it through the game and look at the fields; the save
 * tests read the result back with ConfigFile or with a second box pointed at the same directory.
 * Damaged or out-of-range input has to end as a usable value or a dropped entry, without losing
 * the rest of the file. The last test shares one directory with a forked child that is killed
 * while it saves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/config_file.h"
#include "fake_platform.h"

using eng::ConfigFile;
using pf::test::GameBox;

namespace {
// The stream is a temporary, so the file is flushed and closed when the statement ends, before any
// load. Binary mode keeps the bytes as given, which the backup comparison depends on.
void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
// Uses EXPECT because an ASSERT macro needs a function returning void. After a failed load the
// test goes on with whatever the object holds.
ConfigFile read_cfg(const std::filesystem::path& p) {
    ConfigFile f;
    EXPECT_EQ(f.load(p), ConfigFile::LoadResult::Ok);
    return f;
}
}  // namespace

// No settings.cfg is written here, so the values follow from the platform alone: a web build
// starts at quality 0, another build at 1, and an Xbox agent turns tv_safe on.
TEST(SettingsFile, FirstStartDefaultsByBuild) {
    struct Case {
        bool web;
        const char* agent;
        int quality;
        bool tv;
    };
    const Case cases[] = {
        {true, "Mozilla/5.0 (Windows NT 10.0; Xbox; Xbox One) Edge/44", 0, true},
        {true, "Mozilla/5.0 (X11; Linux x86_64) Firefox/120", 0, false},
        {false, "", 1, false},
    };
    for (const Case& c : cases) {
        // The platform has to be filled in before the move, which hands its ownership to the game.
        auto p = std::make_unique<pf::test::FakePlatform>();
        p->web = c.web;
        p->agent = c.agent;
        pf::Game g(std::move(p));
        g.load_settings();
        EXPECT_EQ(g.settings().quality, c.quality) << c.agent;
        EXPECT_EQ(g.settings().tv_safe, c.tv) << c.agent;
    }
}

// The two quality keys have different ranges. The older one ends no lower than 1, so both 0 and -4
// give 1, while quality4 can be 0 and is held to 3 at the top (7 gives 3). Whether quality4 is
// present, not whether it is valid, decides that the older key is ignored.
TEST(SettingsFile, LoadClampsAndConverts) {
    struct Case {
        const char* gfx;
        int quality;
        int table_size;
    };
    const Case cases[] = {
        {"quality=2", 3, 0},  // the older key, plus one
        {"quality=0", 1, 0},
        {"quality=-4", 1, 0},
        {"quality4=7\ntable_size=5", 3, 2},
        {"quality4=2.0\ntable_size=-1", 2, 0},   // a real that is whole converts
        {"quality4=\"high\"\nquality=2", 1, 0},  // wrong type keeps the default, the old key is not read
        {"quality4=0\nquality=2", 0, 0},
        {"lock_60=true", 1, 0},
    };
    for (const Case& c : cases) {
        GameBox g;
        write_text(g.fake->dir / "settings.cfg", std::string("[gfx]\n") + c.gfx + "\n");
        g->load_settings();
        EXPECT_EQ(g->settings().quality, c.quality) << c.gfx;
        EXPECT_EQ(g->settings().table_size_idx, c.table_size) << c.gfx;
    }
}

// Loading turns quality=2 into 3, and the save stores that 3 under quality4. With the older key
// gone, the next load takes 3 as it is and does not add one again.
TEST(SettingsFile, OldQualityKeyIsRewrittenAsNew) {
    GameBox g;
    write_text(g.fake->dir / "settings.cfg", "[gfx]\nquality=2\n");
    g->load_settings();
    ASSERT_TRUE(g->save_settings());
    ConfigFile f = read_cfg(g.fake->dir / "settings.cfg");
    EXPECT_EQ(f.get_value("gfx", "quality4"), eng::Variant(3));
    EXPECT_FALSE(f.has_section_key("gfx", "quality"));
}

// A field that is saved but not loaded, or the reverse, shows up as a difference between the two
// boxes.
TEST(SettingsFile, EveryKeyRoundTrips) {
    GameBox g;
    g->settings().quality = 2;
    g->settings().lock_60 = false;
    g->settings().show_fps = false;
    g->settings().table_size_idx = 1;
    g->settings().slowmo_enabled = false;
    g->settings().tv_safe = true;
    g->settings().language = "nl";
    // A dictionary inside a dictionary, with a comma inside a string, checks that nesting and
    // quoting survive the text form.
    g->pads().pad_maps.set(
        "03000000de2800000112000001000000",
        eng::Dictionary{{"name", "Pad, Deluxe"}, {"raw", eng::Dictionary{{"a", 1}, {"b", 17}}}});
    g->pads().pad_keys.set("a", 13);
    g->pads().pad_skip.set("0300aaaa", true);
    ASSERT_TRUE(g->save_settings());
    ConfigFile f = read_cfg(g.fake->dir / "settings.cfg");
    // Seven settings and three pad tables are assigned above. A newly saved key changes these
    // counts and needs its own check below.
    EXPECT_EQ(f.get_section_keys("gfx").size(), 7u);
    EXPECT_EQ(f.get_section_keys("pads").size(), 3u);

    GameBox h;
    h.fake->dir = g.fake->dir;
    h->load_settings();
    EXPECT_EQ(h->settings().quality, 2);
    EXPECT_FALSE(h->settings().lock_60);
    EXPECT_FALSE(h->settings().show_fps);
    EXPECT_EQ(h->settings().table_size_idx, 1);
    EXPECT_FALSE(h->settings().slowmo_enabled);
    EXPECT_TRUE(h->settings().tv_safe);
    EXPECT_EQ(h->settings().language, "nl");
    EXPECT_EQ(h->pads().pad_maps, g->pads().pad_maps);
    EXPECT_EQ(h->pads().pad_keys, g->pads().pad_keys);
    EXPECT_EQ(h->pads().pad_skip, g->pads().pad_skip);
}

// A missing file is not treated as a file of defaults: the 3 set beforehand stays.
TEST(SettingsFile, MissingFileKeepsCurrentValues) {
    GameBox g;
    g->settings().quality = 3;
    g->load_settings();
    EXPECT_EQ(g->settings().quality, 3);
}

// The file names one familiar counter and one the game does not list. Loading merges them with the
// other counters at 0, and saving must carry laps through unchanged.
TEST(ProgressFile, StatsMergeAndUnknownCountersSurvive) {
    GameBox g;
    write_text(g.fake->dir / "progress.cfg", "[progress]\nstats={\"wins\": 4, \"laps\": 9}\n");
    g->load_progress();
    EXPECT_EQ(g->record().stats["wins"], 4);
    for (const char* k : {"matches", "knockouts", "tables_won", "rounds_won", "falls"})
        EXPECT_EQ(g->record().stats[k], 0);
    EXPECT_EQ(g->record().stats["laps"], 9);
    ASSERT_TRUE(g->save_progress());
    ConfigFile f = read_cfg(g.fake->dir / "progress.cfg");
    EXPECT_EQ(f.get_value("progress", "stats").as_dict().get_int("laps"), 9);
    // The loaded file had only stats, yet a save writes all ten keys, the same ten that
    // EveryKeyRoundTripsWithColours fills in.
    EXPECT_EQ(f.get_section_keys("progress").size(), 10u);
}

// The list always ends with four slots. A value that is not a string empties its own slot without
// shifting the others, and a fifth name is dropped. Names are put in capitals and cut to 12
// characters, so the long one keeps its trailing space. A separate player_name wins over slot 0,
// which is why ZOE replaces ANNA.
TEST(ProgressFile, NamesAndSlots) {
    struct Case {
        const char* lines;
        std::array<std::string, 4> names;
    };
    const Case cases[] = {
        {"player_names=[\"ANNA\", \"BEN\"]", {"ANNA", "BEN", "", ""}},
        {"player_names=[\"ANNA\", \"BEN\"]\nplayer_name=\"ZOE\"", {"ZOE", "BEN", "", ""}},
        {"player_names=[\"ANNA\", 5, \"C\", \"D\", \"E\"]", {"ANNA", "", "C", "D"}},
        {"player_names=[\"a very long name indeed\"]", {"A VERY LONG ", "", "", ""}},
    };
    for (const Case& c : cases) {
        GameBox g;
        write_text(g.fake->dir / "progress.cfg", std::string("[progress]\n") + c.lines + "\n");
        g->load_progress();
        EXPECT_EQ(g->record().player_names, c.names) << c.lines;
    }
}

TEST(ProgressFile, ValuesThatIndexTablesAreRangeChecked) {
    GameBox g;
    write_text(g.fake->dir / "progress.cfg",
               "[progress]\n"
               "difficulty=9\n"
               "slot_paints=[3, 11, -7, \"x\"]\n"
               "multi_mode=\"chess\"\n"
               "name_asked=1\n"
               "challenge_stars={\"a\": 7, \"b\": 2, \"c\": \"x\"}\n"
               "custom={\"van\": {\"rims\": 9, \"sticker\": 3, \"finish\": \"mud\", \"paint\": \"red\", "
               "\"wheel_size\": 0}, \"taxi\": 4, \"buggy\": {\"spoiler\": 99}, \"../boat\": {\"rims\": 1}}\n"
               "tables_won=[\"desk\", 3, \"desk\", \"pool\"]\n");
    g->load_progress();
    EXPECT_EQ(g->record().difficulty, 2);
    // Unlike difficulty, a paint outside the range is not clamped to the nearest one: 11, -7 and
    // the string all become -1, and only 3 stays.
    EXPECT_EQ(g->record().slot_paints, (std::array<int, 4>{3, -1, -1, -1}));
    EXPECT_EQ(g->setup().multi_mode, "ffa");
    EXPECT_FALSE(g->record().name_asked);  // wrong type keeps the default for that key only
    // Too many stars are cut to 3, but an entry of the wrong type disappears.
    EXPECT_EQ(g->record().challenge_stars, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
    // Indices are clamped into their tables (rims 9 is the last rim), wrong kinds count as absent.
    EXPECT_EQ(g->record().custom.get_dict("van"),
              (eng::Dictionary{{"rims", 4}, {"sticker", 3}, {"wheel_size", 0}}));
    EXPECT_FALSE(g->record().custom.has("taxi"));
    EXPECT_EQ(g->record().custom.get_dict("buggy"), (eng::Dictionary{{"spoiler", 99}}))
        << "adds nothing, kept as read";
    EXPECT_FALSE(g->record().custom.has("../boat")) << "no record for a car outside the car list";
    // The number and the second desk are dropped; the order of first appearance is kept.
    EXPECT_EQ(g->record().tables_won, (std::vector<std::string>{"desk", "pool"}));
}

// The values sit on the edges of what a load accepts: paints 10 and -1, difficulty 0, an empty
// name between filled ones. player_name equals the first of player_names because a stored
// player_name replaces slot 0 on load.
TEST(ProgressFile, EveryKeyRoundTripsWithColours) {
    GameBox g;
    g->record().stats["wins"] = 5;
    g->record().tables_won = {"desk"};
    g->record().custom.set(
        "van", eng::Dictionary{{"paint", eng::Color::hex(0xff4fa3)}, {"finish", "gold"}, {"rims", 0}});
    g->record().player_name = "EVA";
    g->record().name_asked = true;
    g->record().difficulty = 0;
    g->setup().multi_mode = "bomb";
    g->record().challenge_stars = {{"eerste_rit", 3}};
    g->record().player_names = {"EVA", "B", "", "D"};
    g->record().slot_paints = {0, 10, -1, 4};
    ASSERT_TRUE(g->save_progress());
    GameBox h;
    h.fake->dir = g.fake->dir;
    h->load_progress();
    EXPECT_EQ(h->record().stats, g->record().stats);
    EXPECT_EQ(h->record().tables_won, g->record().tables_won);
    EXPECT_EQ(h->record().custom, g->record().custom);
    EXPECT_EQ(h->record().player_name, "EVA");
    EXPECT_TRUE(h->record().name_asked);
    EXPECT_EQ(h->record().difficulty, 0);
    EXPECT_EQ(h->setup().multi_mode, "bomb");
    EXPECT_EQ(h->record().challenge_stars, g->record().challenge_stars);
    EXPECT_EQ(h->record().player_names, g->record().player_names);
    EXPECT_EQ(h->record().slot_paints, g->record().slot_paints);
}

// The dictionary is never closed, so parsing fails. Nothing of it may be applied, not even the
// readable wins of 12, and the bytes must remain in the .bad file.
TEST(ProgressFile, CorruptFileIsKeptAsBackupAndDefaultsStay) {
    GameBox g;
    const std::string broken = "[progress]\nstats={\"wins\": 12,\n";
    write_text(g.fake->dir / "progress.cfg", broken);
    g->load_progress();
    EXPECT_EQ(g->record().stats["wins"], 0);
    ASSERT_TRUE(std::filesystem::exists(g.fake->dir / "progress.cfg.bad"));
    std::ifstream in(g.fake->dir / "progress.cfg.bad", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, broken);
    ASSERT_TRUE(g->save_progress());
    in = std::ifstream(g.fake->dir / "progress.cfg.bad", std::ios::binary);
    kept.assign((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, broken);  // the next save leaves the backup alone
}

// A progress save killed at any moment leaves a file that loads and holds one of the saved states.
TEST(ProgressFile, KillDuringSaveLosesNothing) {
    auto dir = pf::test::fresh_data_dir();
    {
        // A complete save with wins at 1 comes first, so a child killed before finishing its own
        // first save still leaves a state to load.
        GameBox g;
        g.fake->dir = dir;
        g->record().stats["wins"] = 1;
        ASSERT_TRUE(g->save_progress());
    }
    for (int round = 0; round < 6; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves the endless loop below, so it cannot run on into the rest of the
        // test program; SIGKILL ends it.
        if (child == 0) {
            GameBox g;
            g.fake->dir = dir;
            // Forty records make each save longer, which gives the kill more chance to land inside
            // one.
            for (int i = 0; i < 40; ++i)
                g->record().custom.set("car" + std::to_string(i), eng::Dictionary{{"rims", i % 5}});
            for (int64_t n = 2;; ++n) {
                g->record().stats["wins"] = n;
                g->save_progress();
            }
        }
        // The delay grows from 3 ms in round 0 to 15.5 ms in round 5, so the kills fall at
        // different points of the saving.
        usleep(3000 + round * 2500);
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and leaves no zombie
        // behind.
        waitpid(child, nullptr, 0);
        GameBox h;
        h.fake->dir = dir;
        ConfigFile f;
        // The file is parsed directly first, because load_progress falls back to defaults on a
        // corrupt file and would hide the damage.
        ASSERT_EQ(f.load(dir / "progress.cfg"), ConfigFile::LoadResult::Ok) << "round " << round;
        h->load_progress();
        // Each child counts from 2 again, so wins can drop between rounds. Only 0 is wrong, since
        // it would mean defaults and not a saved state.
        EXPECT_GE(h->record().stats["wins"], 1);
    }
}
