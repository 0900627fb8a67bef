// The file "progress_extra.cfg": written at start-up, read back exactly, and never lost to a bad load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/file_io.h"
#include "tests/game/progress/progress_fixture.h"

namespace pf {
namespace {

using test::ProgressBox;
using test::report;

// A file that cannot be opened reads as an empty text, so a comparison with expected content still
// fails.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProgressFileTest, TheFirstStartWritesTodaysState) {
    ProgressBox box;
    box.start();
    ASSERT_TRUE(std::filesystem::exists(box.file));
    eng::ConfigFile f;
    ASSERT_EQ(f.load(box.file), eng::ConfigFile::LoadResult::Ok);
    EXPECT_EQ(f.get_section_keys("p"),
              (std::vector<std::string>{"counters", "cars_played", "tables_won", "unlocked", "tutorial_seen",
                                        "daily", "daily_done_dates"}));
    const eng::Dictionary daily = f.get_value("p", "daily").as_dict();
    EXPECT_EQ(daily.get_string("date"), "2025-01-01");
    EXPECT_EQ(daily.get_string("id"), "d_win2");
    // The fallbacks -1 and true differ from the expected values, so a missing key cannot pass for
    // a stored one.
    EXPECT_EQ(daily.get_int("progress", -1), 0);
    EXPECT_FALSE(daily.get_bool("done", true));
}

TEST(ProgressFileTest, CountersReadBackAsReals) {
    ProgressBox box;
    box.start();
    for (int i = 0; i < 3; ++i) box->on_match_end(report(false));
    // Counters are written as reals even when whole, hence 3.0 in the text.
    EXPECT_NE(read_text(box.file).find("\"matches\": 3.0"), std::string::npos) << read_text(box.file);
    ProgressBox again;
    again.file = box.file;
    again.start();
    EXPECT_EQ(again->counter("matches"), 3.0);
    EXPECT_EQ(again->counter("nothing_like_it"), 0.0);
    EXPECT_EQ(again->record(), box->record());
    // Slot 0 is where a copy would appear; a file that loads without trouble gets none.
    EXPECT_FALSE(std::filesystem::exists(eng::ConfigFile::backup_path(box.file, 0)));  // nothing to keep
}

TEST(ProgressFileTest, ACorruptFileIsKeptAsideAndTheGameStarts) {
    ProgressBox box;
    // The dictionary is never closed. Although 12.0 stands before the break, the whole load is
    // dropped and matches starts at 0.
    const std::string broken = "[p]\ncounters={\"matches\": 12.0\n this is not a value";
    ASSERT_TRUE(eng::write_file_atomic(box.file, broken));
    box.start();
    EXPECT_EQ(box->last_load().result, eng::ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(box->counter("matches"), 0.0);
    const auto bad = eng::ConfigFile::backup_path(box.file, 0);
    ASSERT_TRUE(std::filesystem::exists(bad));
    EXPECT_EQ(read_text(bad), broken);  // the start-up save did not touch the player's copy
    EXPECT_TRUE(std::filesystem::exists(box.file));
}

TEST(ProgressFileTest, WrongTypesAndBadItemsFallBackOneByOne) {
    ProgressBox box;
    const std::string text =
        "[p]\n"
        "counters={\"matches\": 4.0, \"wins\": nan, \"falls\": \"two\", \"goals\": 2}\n"
        "cars_played=[\"rally\", 7, \"rally\", \"buggy\"]\n"
        "tables_won=\"kitchen\"\n"
        "unlocked={\"first_win\": 100, \"wins10\": \"soon\"}\n"
        "tutorial_seen=1\n"
        "daily={\"date\": \"2025-01-01\", \"id\": \"d_win2\"}\n"
        "daily_done_dates=[\"2024-12-30\", \"2024-12-30\", \"yesterday\", \"2024-12-31\"]\n"
        "future_key=[1, 2]\n"
        "[later]\n"
        "thing=true\n";
    // The text has to be in place before start(), which loads the file and then saves over it.
    ASSERT_TRUE(eng::write_file_atomic(box.file, text));
    box.start();
    const ProgressRecord& r = box->record();
    // Bad items go one by one: nan and a text are dropped from the counters, while the integer 2
    // is taken as 2.0. In the lists the number, the repeated entries and the text that is no date
    // fall out, and the rest keep their order.
    EXPECT_EQ(r.counters, (std::map<std::string, double>{{"goals", 2.0}, {"matches", 4.0}}));
    EXPECT_EQ(r.cars_played, (std::vector<std::string>{"rally", "buggy"}));
    EXPECT_TRUE(r.tables_won.empty());
    EXPECT_EQ(r.unlocked, (std::map<std::string, int64_t>{{"first_win", 100}}));
    // The stored 1 is a number and not a bool, so it is not converted and the default stays.
    EXPECT_FALSE(r.tutorial_seen);
    EXPECT_EQ(r.daily, (DailyState{"2025-01-01", "d_win2", 0, false}));
    EXPECT_EQ(r.daily_done_dates, (std::vector<std::string>{"2024-12-30", "2024-12-31"}));
    // Lists only the keys whose whole value had the wrong type. Keys that merely lost some items,
    // such as counters, are not named.
    EXPECT_EQ(box->last_load().replaced, (std::vector<std::string>{"tables_won", "tutorial_seen"}));
    // Today is 2025-01-01, so the 31st and 30th of December count as 2, across the change of year.
    EXPECT_EQ(box->streak(), 2);
    // The start-up save wrote over the unusable values; the file as the player had it is kept.
    EXPECT_EQ(read_text(eng::ConfigFile::backup_path(box.file, 0)), text);

    // What this build does not know survives its saves.
    box->on_match_end(report(false));
    eng::ConfigFile f;
    ASSERT_EQ(f.load(box.file), eng::ConfigFile::LoadResult::Ok);
    EXPECT_EQ(f.get_value("p", "future_key"), eng::Variant(eng::Array{1, 2}));
    EXPECT_TRUE(f.get_value("later", "thing").as_bool());
    // Keys that the service does not know are written after its own.
    EXPECT_EQ(f.get_section_keys("p").back(), "future_key");
}

TEST(ProgressFileTest, WithoutADataFolderNothingIsWritten) {
    ProgressBox box;
    // Cleared before start(), because the path is copied into the service there. Counting goes on
    // in memory, and save_data reports false.
    box.file.clear();
    box.start();
    box->on_match_end(report(true));
    EXPECT_EQ(box->counter("wins"), 1.0);
    EXPECT_FALSE(box->save_data());
}

}  // namespace
}  // namespace pf
