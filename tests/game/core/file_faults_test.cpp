// The player's files under attack: broken, odd, huge or unwritable files and no data folder at all must
// never lose what the player had, never hang the start and never write outside the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "fake_platform.h"

using eng::ConfigFile;
using pf::test::GameBox;

namespace {

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the next line loads it. An existing file is replaced.
void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
// A file that cannot be opened reads as an empty text.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
size_t warnings(const eng::Log::Capture& log) {
    return log.texts(eng::Log::Channel::Warning).size();
}

TEST(ProgressCounters, ACounterAtTheLargestValueStaysThere) {
    GameBox g;
    // Wins start at the limit and matches one below it. The first match brings both to the limit,
    // and the second must leave them there: one more would overflow a signed number, which is
    // undefined in C++.
    g->record().stats["wins"] = INT64_MAX;
    g->record().stats["matches"] = INT64_MAX - 1;
    g->record_match(true, "kitchen");
    g->record_match(true, "desk");
    // The first call lands exactly on the limit, coming from 0; the second tries to go past it.
    g->record().add_stat("knockouts", INT64_MAX);
    g->record().add_stat("knockouts", 5);
    EXPECT_EQ(g->record().stats["wins"], INT64_MAX);
    EXPECT_EQ(g->record().stats["matches"], INT64_MAX);
    EXPECT_EQ(g->record().stats["knockouts"], INT64_MAX);

    GameBox h;
    // The second game looks in the first one's folder. No save is called here, so the load depends
    // on record_match having written the file.
    h.fake->dir = g.fake->dir;
    h->load_progress();
    EXPECT_EQ(h->record().stats["wins"], INT64_MAX) << "saved and read back unchanged";
}

TEST(ProgressCounters, StoredCountersAreWholeAndNeverNegative) {
    struct Case {
        const char* name;
        const char* stored;
        int64_t wins;
    } cases[] = {
        {"largest_whole_number", "9223372036854775807", INT64_MAX},
        {"whole_real", "12.0", 12},
        {"real_with_a_fraction", "4.9", 4},
        {"huge_real", "1e308", 9007199254740992},
        {"infinite", "inf", 9007199254740992},
        {"negative", "-5", 0},
        {"negative_real", "-1.5", 0},
        {"not_a_number", "nan", 0},
        {"text", "\"many\"", 0},
    };
    // Real numbers lose their fraction, so 4.9 becomes 4, and those too large stop at
    // 9007199254740992, while a whole number keeps its full value. Negative numbers, nan and text
    // all end at 0.
    for (const Case& c : cases) {
        GameBox g;
        write_text(g.fake->dir / "progress.cfg",
                   std::string("[progress]\nstats={\"wins\": ") + c.stored + ", \"falls\": 3}\n");
        g->load_progress();
        EXPECT_EQ(g->record().stats["wins"], c.wins) << c.name;
        // The counter after the odd one must still be read: a bad value costs only itself, not the
        // rest of the dictionary.
        EXPECT_EQ(g->record().stats["falls"], 3) << c.name;
    }
}

TEST(ProgressFile, NotANumberOrInfinitePaintsAreNoPaint) {
    GameBox g;
    // Each bad paint becomes -1 in its own place and the others do not move up, so 2.0 still
    // belongs to the fourth slot.
    write_text(g.fake->dir / "progress.cfg", "[progress]\nslot_paints=[nan, inf, -inf, 2.0]\n");
    g->load_progress();
    EXPECT_EQ(g->record().slot_paints, (std::array<int, 4>{-1, -1, -1, 2}));
}

// A file grown to 100,000 counters of other names (the old game kept and wrote back every one).
TEST(ProgressFile, AHugeFileIsCutToTheCapsAndTheNextSaveIsSmall) {
    GameBox g;
    std::string text = "[progress]\nstats={\"wins\": 7";
    // Each junk counter has its own number as its value, so the entries that survive can be
    // recognised: junk63 must hold 63.
    for (int i = 0; i < 100000; ++i) text += ", \"junk" + std::to_string(i) + "\": " + std::to_string(i);
    text += "}\ntables_won=[";
    for (int i = 0; i < 500; ++i) text += (i ? ", \"t" : "\"t") + std::to_string(i) + "\"";
    text += "]\nchallenge_stars={";
    for (int i = 0; i < 500; ++i) text += (i ? ", \"c" : "\"c") + std::to_string(i) + "\": 1";
    text += "}\n";
    write_text(g.fake->dir / "progress.cfg", text);

    eng::Log::Capture log;
    g->load_progress();
    EXPECT_EQ(g->record().stats["wins"], 7);
    // The 64 places are for names outside the default ones, which are not counted against the cap.
    // They go to the first in the file, junk0 to junk63, and 100000 less 64 gives the 99936 in the
    // message.
    EXPECT_EQ(g->record().stats.size(), pf::DEFAULT_STATS.size() + 64);
    EXPECT_EQ(g->record().stats["junk63"], 63);
    EXPECT_EQ(g->record().stats.count("junk64"), 0u);
    EXPECT_EQ(g->record().tables_won.size(), 64u);
    EXPECT_EQ(g->record().challenge_stars.size(), 64u);
    EXPECT_EQ(warnings(log), 3u) << "one line per collection";
    EXPECT_TRUE(log.contains("99936 counters of other names beyond the first 64 dropped"));

    // The save writes the record as it was cut at load, so the file shrinks from its 100,000
    // counters to less than 8000 bytes.
    ASSERT_TRUE(g->save_progress());
    EXPECT_LT(std::filesystem::file_size(g.fake->dir / "progress.cfg"), 8000u);
}

TEST(SettingsFile, ControllerTablesAreCapped) {
    GameBox g;
    std::string text = "[pads]\nskip={";
    for (int i = 0; i < 300; ++i) text += (i ? ", \"g" : "\"g") + std::to_string(i) + "\": true";
    text += "}\n";
    write_text(g.fake->dir / "settings.cfg", text);
    eng::Log::Capture log;
    g->load_settings();
    EXPECT_EQ(g->pads().pad_skip.size(), 64u);
    // 300 entries less the 64 that are kept.
    EXPECT_TRUE(log.contains("236 skipped controllers beyond the first 64 dropped"));
}

TEST(ProgressFile, ThreeBrokenFilesInARowAreAllKept) {
    auto dir = pf::test::fresh_data_dir();
    eng::Log::Capture log;
    // Each round is a new start of the game on the same folder: a broken file with its own number,
    // a load that cannot use it, and a save that puts a good file in its place. The next round
    // breaks that file again.
    for (int start = 1; start <= 3; ++start) {
        write_text(dir / "progress.cfg", "[progress]\nstats={\"wins\": " + std::to_string(start) + ",\n");
        GameBox g;
        // The box made a folder of its own, so the shared one must be set before the load.
        g.fake->dir = dir;
        g->load_progress();
        ASSERT_TRUE(g->save_progress());
    }
    // Age 0 is the newest copy. It holds the 3 of the last round, and age 2 holds the 1 of the
    // first.
    for (int age = 0; age < 3; ++age)
        EXPECT_EQ(read_text(ConfigFile::backup_path(dir / "progress.cfg", age)),
                  "[progress]\nstats={\"wins\": " + std::to_string(3 - age) + ",\n");
}

// A FIFO blocks open() for ever and a folder cannot be replaced: the start goes on with the defaults.
TEST(ProgressFile, AFifoOrAFolderInPlaceOfTheFilesDoesNotStopTheGame) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        GameBox g;
        for (const char* name : {"settings.cfg", "progress.cfg"}) {
            auto p = g.fake->dir / name;
            if (fifo)
                ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            else
                std::filesystem::create_directories(p);
        }
        // Made before the loads, because their warnings are part of the count below.
        eng::Log::Capture log;
        g->load_settings();
        g->load_progress();
        EXPECT_EQ(g->settings().quality, 1);
        EXPECT_EQ(g->record().stats["wins"], 0);
        EXPECT_FALSE(g->save_settings());
        EXPECT_FALSE(g->save_progress());
        EXPECT_FALSE(g->save_progress());
        // Two files with one warning at load and one at the first save make four; the second
        // save_progress fails without a new line.
        EXPECT_EQ(warnings(log), 4u) << "each file: once at load, once at the first failed save";
        // The odd file is still what it was, so neither the load nor the failed saves have removed
        // or replaced it.
        EXPECT_EQ(std::filesystem::is_fifo(g.fake->dir / "progress.cfg"), fifo);
        EXPECT_EQ(std::filesystem::is_directory(g.fake->dir / "progress.cfg"), !fifo);
    }
}

// The engine's own answer for the data folder, to show what Game does with an empty one.
struct EnginePathsPlatform : pf::test::FakePlatform {
    // Goes past the fake's fixed folder to the base class. The fake still makes its own folder,
    // which the test uses to hold the plain file.
    std::string data_dir() const override { return GamePlatform::data_dir(); }
};

TEST(DataFolder, WithoutOneNothingIsReadOrWrittenAndOneLineSaysSo) {
    // An empty folder name joined to "/progress.cfg" would point at the root of the disk. Files
    // that already stood there are noted first, so that they are not blamed on the game.
    const bool root_files_before =
        std::filesystem::exists("/progress.cfg") || std::filesystem::exists("/settings.cfg");
    auto p = std::make_unique<EnginePathsPlatform>();
    // XDG_DATA_HOME under a plain file: the data folder cannot be made.
    write_text(p->dir / "a_file", "x");
    ::setenv("XDG_DATA_HOME", (p->dir / "a_file").c_str(), 1);
    // p is empty after this move, so the lines that need its folder have to come first.
    pf::Game g(std::move(p));
    eng::Log::Capture log;
    g.load_settings();
    g.load_progress();
    g.record().stats["wins"] = 3;
    EXPECT_FALSE(g.save_settings());
    EXPECT_FALSE(g.save_progress());
    g.record_match(true, "kitchen");
    EXPECT_EQ(g.record().stats["wins"], 4) << "the game plays on";
    EXPECT_TRUE(g.settings_path().empty());
    EXPECT_TRUE(g.progress_path().empty());
    // Two loads, two saves and a recorded match together give a single line.
    EXPECT_EQ(warnings(log), 1u);
    EXPECT_TRUE(log.contains("no data folder"));
    if (!root_files_before) {
        EXPECT_FALSE(std::filesystem::exists("/progress.cfg"));
        EXPECT_FALSE(std::filesystem::exists("/settings.cfg"));
    }
    pf::test::fresh_data_dir();  // a usable XDG_DATA_HOME again for the tests that follow
}

// True when this process cannot create files in the folder (root can, whatever its permissions).
bool folder_refuses_writes(const std::filesystem::path& dir) {
    // Creates a real file, as the permission bits do not tell what the process may do. The probe
    // is removed again so that it does not stay among the player's files.
    std::ofstream probe(dir / "probe");
    if (!probe) return true;
    probe.close();
    std::filesystem::remove(dir / "probe");
    return false;
}

TEST(FailedSaves, AReadOnlyFolderIsToldOnceAndTheOldFileStays) {
    GameBox g;
    g->record().stats["wins"] = 2;
    // A good save first, so that there is an old file the failed ones could damage.
    ASSERT_TRUE(g->save_progress());
    const std::string before = read_text(g.fake->dir / "progress.cfg");
    ::chmod(g.fake->dir.c_str(), 0555);
    if (!folder_refuses_writes(g.fake->dir)) {
        ::chmod(g.fake->dir.c_str(), 0755);
        // The skip leaves the test at once, so the permissions are put back before it.
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    eng::Log::Capture log;
    g->record().stats["wins"] = 3;
    // The results are kept and checked later, so that the folder is writable again before a failed
    // ASSERT can end the test. Otherwise the clean-up could not empty it.
    bool first = g->save_progress();
    bool second = g->save_progress();
    ::chmod(g.fake->dir.c_str(), 0755);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    ASSERT_EQ(warnings(log), 1u);
    EXPECT_TRUE(log.contains((g.fake->dir / "progress.cfg").string()));
    EXPECT_TRUE(log.contains("Permission denied"));
    EXPECT_EQ(read_text(g.fake->dir / "progress.cfg"), before);
}

// Works with any rights: a folder that is a file, and a file size limit standing in for a full disk.
TEST(FailedSaves, EachCauseIsToldOnceUntilTheFileSavesAgain) {
    GameBox g;
    const auto good_dir = g.fake->dir;
    ASSERT_TRUE(g->save_progress());
    const std::string before = read_text(good_dir / "progress.cfg");
    write_text(good_dir / "a_file", "x");

    eng::Log::Capture log;
    // The path leads through a plain file, so nothing can be made below it. Five failures with
    // this one cause give one warning.
    g.fake->dir = good_dir / "a_file";  // the folder cannot exist
    for (int round = 0; round < 5; ++round) EXPECT_FALSE(g->save_progress());
    EXPECT_EQ(warnings(log), 1u);
    EXPECT_TRUE(log.contains("Not a directory"));

    // A full disk, shown by a file size limit (the write fails the same way, with EFBIG for ENOSPC).
    g.fake->dir = good_dir;
    // Lets one save run with files limited to 16 bytes. SIGXFSZ has to be ignored meanwhile,
    // because by default it ends the process; ignored, the write fails with an error the game can
    // report. Limit and handler are put back before returning, so later saves and tests are not
    // affected.
    auto full_disk_save = [&g] {
        rlimit limit{};
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = 16;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        bool saved = g->save_progress();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, old_handler);
        return saved;
    };
    EXPECT_FALSE(full_disk_save());
    EXPECT_FALSE(full_disk_save());
    // One for the folder and one for the full disk; the second full_disk_save has the same cause
    // and adds nothing.
    EXPECT_EQ(warnings(log), 2u) << "a new cause is told";
    EXPECT_TRUE(log.contains("File too large"));
    // The interrupted write has not touched the good file: its text is the same as before the
    // first failure.
    EXPECT_EQ(read_text(good_dir / "progress.cfg"), before);

    // This save succeeds and makes the game forget the cause it told last. The same full disk is
    // then reported again, which brings the count from two to three.
    ASSERT_TRUE(g->save_progress());
    EXPECT_FALSE(full_disk_save());
    EXPECT_EQ(warnings(log), 3u) << "after a good save the old cause is news again";
}

}  // namespace
