// Broken, odd and unwritable player files: every distinct broken file is kept, nothing that is not a file
// is opened or replaced, and a save that cannot happen says why and leaves the old file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/config_file.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "test_support.h"

using eng::ConfigFile;

namespace {

void write_raw(const std::filesystem::path& p, const std::string& data) {
    // The temporary stream is destroyed at the end of the statement, so the data is written and
    // the file closed before the function returns.
    std::ofstream(p, std::ios::binary) << data;
}
// The read status is dropped, so a missing file and an empty one both give "".
std::string read_raw(const std::filesystem::path& p) {
    return eng::read_file(p).data;
}

// What each backup name holds, newest first; "" for a free name.
std::vector<std::string> backups(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (int age = 0; age < ConfigFile::BACKUP_LIMIT; ++age)
        out.push_back(read_raw(ConfigFile::backup_path(path, age)));
    return out;
}

// A small valid file whose text differs from the broken ones, so a test can tell which of them is
// on disk.
ConfigFile defaults() {
    ConfigFile c;
    c.set_value("progress", "player_name", "SPELER");
    return c;
}

// A start that finds the file broken, then the save of the defaults that follows it.
void start_and_save(const std::filesystem::path& path) {
    ConfigFile c;
    // Loading must come first: it is the step that puts the broken text under a backup name before
    // the save replaces it.
    c.load_or_backup(path);
    defaults().save(path);
}

TEST(BrokenFiles, ThreeBrokenFilesInARowAreAllKeptNewestFirst) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    eng::Log::Capture log;
    for (const char* broken : {"broken 1", "broken 2", "broken 3"}) {
        // The section header is well formed and only the value cannot be parsed, so one bad line
        // is enough to make the file count as broken.
        write_raw(path, std::string("[progress]\nwins=") + broken + "\n");
        start_and_save(path);
    }
    // Each round moves the older backups up by one age: "broken 1" starts at age 0 and is at age 2
    // after the third round.
    EXPECT_EQ(backups(path),
              (std::vector<std::string>{"[progress]\nwins=broken 3\n", "[progress]\nwins=broken 2\n",
                                        "[progress]\nwins=broken 1\n", "", ""}));
    EXPECT_EQ(ConfigFile::backup_path(path, 2), dir / "progress.cfg.bad.2");
    ConfigFile loaded;
    EXPECT_EQ(loaded.load(path), ConfigFile::LoadResult::Ok) << "the defaults were saved each time";
    // One warning for each broken file; the saves that follow add none.
    EXPECT_EQ(log.texts(eng::Log::Channel::Warning).size(), 3u);
}

TEST(BrokenFiles, BeyondTheLimitTheOldestIsDropped) {
    eng::test::TempDir dir;
    auto path = dir / "settings.cfg";
    eng::Log::Capture log;
    // Two more than fit, so the two oldest must go: with five places and seven files, 7 down to 3
    // remain.
    const int count = ConfigFile::BACKUP_LIMIT + 2;
    for (int i = 1; i <= count; ++i) {
        write_raw(path, "broken " + std::to_string(i));
        start_and_save(path);
    }
    std::vector<std::string> expected;
    for (int i = count; i > count - ConfigFile::BACKUP_LIMIT; --i)
        expected.push_back("broken " + std::to_string(i));
    EXPECT_EQ(backups(path), expected);
    // Ages run from 0 to the limit minus one, so this is the first name past the end. A file here
    // would mean that the oldest was moved on instead of dropped.
    EXPECT_FALSE(std::filesystem::exists(ConfigFile::backup_path(path, ConfigFile::BACKUP_LIMIT)));
}

TEST(BrokenFiles, TheSameBrokenFileIsNotKeptTwice) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    eng::Log::Capture log;
    write_raw(path, "broken A");
    start_and_save(path);
    write_raw(path, "broken B");
    start_and_save(path);
    // A player who puts the first broken file back (or a tool that keeps writing it).
    write_raw(path, "broken A");
    ConfigFile c;
    // The result is still Corrupt, although no new backup is made for this text.
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    EXPECT_TRUE(log.contains("already kept as " + (dir / "progress.cfg.bad.1").string()));
    EXPECT_TRUE(defaults().save(path)) << "a backup holds exactly it, so it may be replaced";
    // The order is unchanged: finding a known text again does not move it to the front.
    EXPECT_EQ(backups(path), (std::vector<std::string>{"broken B", "broken A", "", "", ""}));
}

TEST(BrokenFiles, BackupsAreMovedOnlyAsFarAsTheFirstFreeName) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    // Ages 0 and 2 are taken and 1 is free. "older" moves from 0 to 1 and fills the gap, so
    // "oldest" can stay at 2 and nothing is pushed towards the limit.
    write_raw(ConfigFile::backup_path(path, 0), "older");
    write_raw(ConfigFile::backup_path(path, 2), "oldest");
    write_raw(path, "newest");
    eng::Log::Capture log;
    start_and_save(path);
    EXPECT_EQ(backups(path), (std::vector<std::string>{"newest", "older", "oldest", "", ""}));
}

// A FIFO would block open() for ever; a folder or a FIFO of that name is someone's on purpose.
TEST(BrokenFiles, AFifoOrAFolderInPlaceOfTheFileIsLeftAloneAndNotSavedOver) {
    struct Case {
        const char* name;
        // ASSERT_EQ may be used in these because they return void; when it fails it leaves the
        // lambda only, not the test.
        void (*make)(const std::filesystem::path&);
        std::filesystem::file_type kind;
    } cases[] = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
         std::filesystem::file_type::directory},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng::test::TempDir dir;
        auto path = dir / "settings.cfg";
        k.make(path);
        // This has to return at once with an error, where a plain open of a FIFO for reading would
        // wait for a writer.
        eng::FileRead r = eng::read_file(path);
        EXPECT_EQ(r.status, eng::FileRead::Status::Error);
        EXPECT_TRUE(r.not_a_file);

        eng::Log::Capture log;
        ConfigFile c;
        EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
        EXPECT_TRUE(log.contains("left as it is"));
        std::string why;
        // The save goes through a new ConfigFile, not the one that did the loading, so the refusal
        // does not hang on that object's state.
        EXPECT_FALSE(defaults().save(path, &why));
        EXPECT_NE(why.find("not a file"), std::string::npos) << why;
        EXPECT_FALSE(eng::write_file_atomic(path, "x")) << "the writer refuses on its own too";
        // symlink_status looks at the entry itself without following links, so something put in
        // its place would show up as another type.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), k.kind);
        EXPECT_FALSE(std::filesystem::exists(ConfigFile::backup_path(path, 0)));
    }
}

// True when this process can create files in a folder without write permission (root can).
bool permissions_bind_us(const std::filesystem::path& locked) {
    std::string probe = (locked / "probe").string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // A refused create means that the folder's permissions do bind this process, so the answer is
    // true. A probe that could be created is removed again and the answer is false.
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

TEST(FailedSaves, AReadOnlyFolderGivesTheReasonAndKeepsTheOldFile) {
    eng::test::TempDir dir;
    auto path = dir / "settings.cfg";
    write_raw(path, "[gfx]\nquality4=2\n");
    ::chmod(dir.path().c_str(), 0555);
    if (!permissions_bind_us(dir.path())) {
        ::chmod(dir.path().c_str(), 0755);
        // Root would write into the folder regardless, and the save would succeed for a reason
        // that has nothing to do with the code tested.
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    std::string why;
    // The result is stored rather than checked here, so that the folder is writable again before a
    // check can fail; its contents could not be deleted otherwise.
    bool saved = defaults().save(path, &why);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(saved);
    EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
    EXPECT_EQ(read_raw(path), "[gfx]\nquality4=2\n");
}

TEST(FailedSaves, AFolderThatCannotExistGivesTheReason) {
    eng::test::TempDir dir;
    // A plain file where the path needs a folder fails for root as well, so this test needs no
    // skip.
    write_raw(dir / "plain_file", "x");
    std::string why;
    EXPECT_FALSE(defaults().save(dir / "plain_file" / "settings.cfg", &why));
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
}

// A full disk: the file size limit fails writes the same way (EFBIG instead of ENOSPC), also for root.
TEST(FailedSaves, AWriteThatStopsHalfWayKeepsTheOldFile) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    ConfigFile big;
    big.set_value("progress", "rows", std::string(4096, 'x'));
    // The old file has to be written before the limit is lowered, since it is what must survive.
    ASSERT_TRUE(defaults().save(path));
    const std::string old = read_raw(path);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that the save can report.
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    // The value of 4096 characters cannot fit in 1024 bytes. Limit and handler apply to the whole
    // process, so both are put back before the checks write any output.
    bool saved = big.save(path, &why);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    // rfind with position 0 matches at the very start only, so the reason must begin with the step
    // that failed.
    EXPECT_EQ(why.rfind("write: ", 0), 0u) << why;
    EXPECT_EQ(read_raw(path), old);
    size_t files = 0;
    // Each regular file adds one, and the old progress.cfg is the one expected.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "the half-written temporary file is gone";
}

TEST(FailedSaves, WithoutAPlaceForTheReasonItIsLogged) {
    eng::test::TempDir dir;
    write_raw(dir / "plain_file", "x");
    eng::Log::Capture log;
    // With no string passed for the reason, the failure must show up as exactly one warning that
    // names the file.
    EXPECT_FALSE(defaults().save(dir / "plain_file" / "settings.cfg"));
    ASSERT_EQ(log.texts(eng::Log::Channel::Warning).size(), 1u);
    EXPECT_TRUE(log.contains("settings.cfg: not saved"));
}

}  // namespace
