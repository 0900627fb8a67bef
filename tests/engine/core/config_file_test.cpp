/*
 * Puts settings through text and files and compares what comes back, either as values or as the
 * raw bytes on disk. Cases start from sample() or from a hand-written string and pass it to parse,
 * load or save. A refused parse leaves the object as it was, while loading an absent file empties
 * it. The later cases follow a broken file: load_or_backup moves it to the ".bad" name, and save
 * will not replace it unless an identical backup exists.
 */
#include "engine/core/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "test_support.h"

using eng::Array;
using eng::Color;
using eng::ConfigFile;
using eng::Dictionary;
using eng::Variant;

namespace {

// The temporary stream is destroyed at the end of the statement, so the file is closed and
// complete before the next call looks at it.
void write_raw(const std::filesystem::path& p, const std::string& data) {
    std::ofstream(p, std::ios::binary) << data;
}
std::string read_raw(const std::filesystem::path& p) {
    return eng::read_file(p).data;
}

// Every kind of value a settings or progress file holds.
ConfigFile sample() {
    ConfigFile c;
    c.set_value("gfx", "quality4", 3);
    c.set_value("gfx", "lock_60", true);
    c.set_value("gfx", "show_fps", false);
    c.set_value("gfx", "language", "nl");
    // A whole number stored as a real: the text has to keep it apart from the integer 1.
    c.set_value("gfx", "scale", 1.0);
    c.set_value("gfx", "nothing", Variant());
    c.set_value("pads", "maps", Dictionary{{"030000005e0400008e02000014010000", Dictionary{{"a", 0}}}});
    c.set_value("pads", "keys", Dictionary{{"a", 32}, {"b", 4194309}});
    c.set_value("progress", "tables_won", Array{"keuken", "zolder"});
    c.set_value(
        "progress", "custom",
        Dictionary{{"bolt", Dictionary{{"paint", Color::hex(0x2e86e6)}, {"wheel", eng::Vec3(1, 2, 3)}}}});
    // Quotes, a backslash, a line break and non-ASCII letters in one value. The line break has to
    // be escaped in the text, because a string left open at the end of its line is refused.
    c.set_value("progress", "player_name", "JAN \"DE\" \\ BOER\nÉÉN");
    c.set_value("progress", "offset", eng::Vec2(-0.5f, 0.25f));
    // The brackets, the equals sign and the spaces would be read as syntax if these names were
    // written without quotes.
    c.set_value("odd section [x]", "key with = and spaces", "v");
    // The unnamed section cannot be written as "[]", which parse refuses; keys that stand before
    // any header belong to it.
    c.set_value("", "", 0);
    // Setting a key and erasing it again leaves a section without keys, which must survive the
    // round trip too.
    c.set_value("empty", "x", 1);
    c.erase_section_key("empty", "x");
    return c;
}

TEST(ConfigFile, TextRoundTripKeepsEveryValueAndType) {
    ConfigFile a = sample();
    ConfigFile b;
    std::string err;
    ASSERT_TRUE(b.parse(a.to_text(), err)) << err << "\n" << a.to_text();
    EXPECT_EQ(a, b);
    // Comparing the texts as well pins the order and the spelling of the output, whatever == takes
    // into account.
    EXPECT_EQ(b.to_text(), a.to_text());
    // The types are checked by name, so the result does not hang on how == treats an integer and a
    // real of equal value.
    EXPECT_EQ(b.get_value("gfx", "quality4").type(), Variant::Type::Int);
    EXPECT_EQ(b.get_value("gfx", "scale").type(), Variant::Type::Real);
    EXPECT_TRUE(b.has_section("empty"));
    EXPECT_TRUE(b.get_section_keys("empty").empty());
}

TEST(ConfigFile, FileRoundTripAndLoadResults) {
    eng::test::TempDir dir;
    ConfigFile a = sample();
    ASSERT_TRUE(a.save(dir / "settings.cfg"));
    ConfigFile b;
    EXPECT_EQ(b.load(dir / "settings.cfg"), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(a, b);
    // b still holds the sample here, so the empty section list below proves that a missing file
    // clears earlier content.
    EXPECT_EQ(b.load(dir / "absent.cfg"), ConfigFile::LoadResult::Missing);
    EXPECT_TRUE(b.get_sections().empty());
    // Nothing but the new file is left in the folder.
    size_t files = 0;
    // is_regular_file gives a bool, which adds 1 for each file and 0 for anything else.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(ConfigFile, IntStaysIntAndRealStaysReal) {
    ConfigFile c;
    std::string err;
    ASSERT_TRUE(c.parse("[s]\nint=3\nreal=3.0\n", err));
    EXPECT_EQ(c.get_value("s", "int"), Variant(3));
    EXPECT_EQ(c.get_value("s", "real"), Variant(3.0));
    // The written form decides the type on the next load: 3 reads as Int and 3.0 as Real, so
    // dropping the ".0" would change the type.
    EXPECT_NE(c.to_text().find("int=3\n"), std::string::npos);
    EXPECT_NE(c.to_text().find("real=3.0\n"), std::string::npos);
}

TEST(ConfigFile, SectionsAndKeysKeepOrderAndAnswerDefaults) {
    ConfigFile c;
    c.set_value("b", "z", 1);
    c.set_value("a", "y", 2);
    c.set_value("b", "x", 3);
    c.set_value("b", "z", 4);  // replacing keeps the place
    // Order is that of first use. Section b came before a, and within b the key z keeps its first
    // place although its value went from 1 to 4.
    EXPECT_EQ(c.get_sections(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(c.get_section_keys("b"), (std::vector<std::string>{"z", "x"}));
    EXPECT_EQ(c.get_value("b", "z"), Variant(4));
    EXPECT_EQ(c.get_value("b", "missing", "def"), Variant("def"));
    EXPECT_EQ(c.get_value("nope", "z", 9), Variant(9));
    EXPECT_TRUE(c.has_section_key("b", "x"));
    c.erase_section_key("b", "z");
    EXPECT_FALSE(c.has_section_key("b", "z"));
    EXPECT_EQ(c.get_value("b", "x"), Variant(3));  // the index still finds the keys after an erase
    c.erase_section("b");
    EXPECT_FALSE(c.has_section("b"));
    EXPECT_EQ(c.get_sections(), (std::vector<std::string>{"a"}));
}

TEST(ConfigFile, HandEditedFilesAreRead) {
    ConfigFile c;
    std::string err;
    // Packs the tolerated forms into one text: a byte order mark, both comment signs, CRLF ends,
    // spaces around names and values, quoted names, a repeated header and a last line without a
    // line break.
    const std::string text =
        "\xEF\xBB\xBF; written by hand\n"
        "# another comment\n"
        "top=1\n"
        "\r\n"
        "  [gfx]  \r\n"
        "  quality4 = 2  \r\n"
        "language=\"en\"\n"
        "[\"with space\"]\n"
        "\"a=b\"=true\n"
        "[gfx]\n"
        "slowmo=false";
    ASSERT_TRUE(c.parse(text, err)) << err;
    // The key stands before the first header, so it is found under the empty section name.
    EXPECT_EQ(c.get_value("", "top"), Variant(1));
    EXPECT_EQ(c.get_value("gfx", "quality4"), Variant(2));
    EXPECT_EQ(c.get_value("gfx", "language"), Variant("en"));
    // The second [gfx] header reopens the section: slowmo joins quality4 and language instead of
    // replacing them.
    EXPECT_EQ(c.get_value("gfx", "slowmo"), Variant(false));
    // The equals sign inside the quotes belongs to the key; only the one after the closing quote
    // separates it from the value.
    EXPECT_EQ(c.get_value("with space", "a=b"), Variant(true));
}

TEST(ConfigFile, BrokenTextIsRefusedWithTheLineAndChangesNothing) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"[gfx\nx=1", "line 1"},
        {"[]\n", "line 1"},
        {"[gfx] extra\n", "line 1"},
        {"[gfx]\nquality4\n", "line 2"},
        {"[gfx]\nx=\n", "line 2"},
        {"[gfx]\nx=1 2\n", "line 2"},
        {"[gfx]\nx=\"unterminated\n", "line 2"},
        {"[gfx]\nok=1\nx=99999999999999999999\n", "line 3"},
        {"[gfx]\n=1\n", "line 2"},
    };
    for (const auto& c : cases) {
        ConfigFile cfg;
        // Put in before the parse, so that a refused text can be shown to leave existing values
        // alone.
        cfg.set_value("keep", "me", 1);
        std::string err;
        EXPECT_FALSE(cfg.parse(c.text, err)) << c.text;
        // rfind with position 0 only matches at the start, so the message must begin with the line
        // number.
        EXPECT_EQ(err.rfind(c.where, 0), 0u) << c.text << " -> " << err;
        EXPECT_EQ(cfg.get_value("keep", "me"), Variant(1)) << c.text;
    }
    ConfigFile cfg;
    std::string err;
    // The 65 opening and 65 closing brackets balance, so it is the depth of nesting that gets this
    // refused.
    EXPECT_FALSE(cfg.parse("[s]\nx=" + std::string(65, '[') + std::string(65, ']') + "\n", err));
    EXPECT_EQ(err.rfind("line 2", 0), 0u) << err;
}

TEST(ConfigFile, OversizedFileIsCorruptNotRead) {
    eng::test::TempDir dir;
    {
        std::ofstream out(dir / "big.cfg", std::ios::binary);
        // Seeking past the end and writing one byte at offset MAX_READ_BYTES + 1 gives a file two
        // bytes over the limit without writing all the bytes before it. The block then closes the
        // stream, so the full size is there when load runs.
        out.seekp(std::streamoff(eng::MAX_READ_BYTES) + 1);
        out.put('x');
    }
    ConfigFile c;
    std::string err;
    EXPECT_EQ(c.load(dir / "big.cfg", &err), ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(err, "file too large");
}

TEST(ConfigFile, UnreadableFileIsKeptAsBackup) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    auto bad = dir / "progress.cfg.bad";
    const std::string broken = "[progress]\nplayer_name=\"JAN\nstats={\"wins\": 4}\n";
    write_raw(path, broken);

    // Must exist before the load, since it collects only what is logged while it is alive.
    eng::Log::Capture log;
    ConfigFile c;
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    // The broken file is moved rather than copied: the original name is free and the backup holds
    // the same bytes.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(read_raw(bad), broken);
    ASSERT_EQ(log.texts(eng::Log::Channel::Warning).size(), 1u);
    EXPECT_TRUE(log.contains("progress.cfg.bad"));

    // The caller now writes defaults; that does not touch the backup.
    c.set_value("progress", "player_name", "SPELER");
    ASSERT_TRUE(c.save(path));
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(read_raw(bad), broken);

    // A newer broken file replaces the older backup...
    write_raw(path, "garbage 2");
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(read_raw(bad), "garbage 2");

    // ...but a wreck holding nothing (NUL bytes after a crash) never replaces a real backup.
    write_raw(path, std::string(64, '\0'));
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(read_raw(bad), "garbage 2");
}

TEST(ConfigFile, KeepCopyLeavesTheFileAndKeepsEachVersionOnce) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    write_raw(path, "[p]\nflag=1\n");
    ASSERT_TRUE(ConfigFile::keep_copy(path));
    EXPECT_EQ(read_raw(path), "[p]\nflag=1\n");
    EXPECT_EQ(read_raw(ConfigFile::backup_path(path, 0)), "[p]\nflag=1\n");
    ASSERT_TRUE(ConfigFile::keep_copy(path));  // already kept: no second copy
    EXPECT_FALSE(std::filesystem::exists(ConfigFile::backup_path(path, 1)));
    write_raw(path, "[p]\nflag=2\n");
    ASSERT_TRUE(ConfigFile::keep_copy(path));  // the newer version takes "<name>.bad", the older moves up
    EXPECT_EQ(read_raw(ConfigFile::backup_path(path, 0)), "[p]\nflag=2\n");
    EXPECT_EQ(read_raw(ConfigFile::backup_path(path, 1)), "[p]\nflag=1\n");
    std::string why;
    // With no file to copy the call fails and gives its reason through the second argument.
    EXPECT_FALSE(ConfigFile::keep_copy(dir / "none.cfg", &why));
    EXPECT_FALSE(why.empty());
}

TEST(ConfigFile, MissingFileMakesNoBackup) {
    eng::test::TempDir dir;
    ConfigFile c;
    eng::Log::Capture log;
    EXPECT_EQ(c.load_or_backup(dir / "settings.cfg"), ConfigFile::LoadResult::Missing);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.cfg.bad"));
    // No lines on either channel: a first start without a settings file is normal and not worth a
    // warning.
    EXPECT_TRUE(log.lines().empty());
}

TEST(ConfigFile, SaveKeepsPermissionsAndFailsCleanlyWhereItCannotWrite) {
    eng::test::TempDir dir;
    auto path = dir / "settings.cfg";
    ConfigFile c = sample();
    ASSERT_TRUE(c.save(path));
    ::chmod(path.c_str(), 0600);
    // The second save replaces a file whose mode is now 0600. A new file put in its place would
    // get default permissions unless save carries the old mode over.
    ASSERT_TRUE(c.save(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Save does not create missing parent folders; it reports failure.
    EXPECT_FALSE(c.save(dir / "no_such_folder" / "settings.cfg"));
}

}  // namespace

namespace {

TEST(WriteFileAtomic, ReplacesTheTargetOfALinkAndRefusesNoName) {
    eng::test::TempDir dir;
    std::filesystem::create_directories(dir / "real");
    write_raw(dir / "real" / "settings.cfg", "old");
    std::filesystem::create_symlink(dir / "real" / "settings.cfg", dir / "settings.cfg");
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the real one old, so the link has to be followed first.
    ASSERT_TRUE(eng::write_file_atomic(dir / "settings.cfg", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "settings.cfg"));
    EXPECT_EQ(read_raw(dir / "real" / "settings.cfg"), "new");
    EXPECT_FALSE(eng::write_file_atomic("", "x"));
    // Appending an empty name leaves a path that ends in a slash, which names a folder and no
    // file.
    EXPECT_FALSE(eng::write_file_atomic(dir.path() / "", "x"));
}

TEST(ReadFile, TellsMissingFromUnreadable) {
    eng::test::TempDir dir;
    EXPECT_EQ(eng::read_file(dir / "absent").status, eng::FileRead::Status::Missing);
    // A missing parent folder counts as missing too, not as an error.
    EXPECT_EQ(eng::read_file(dir / "absent" / "deeper").status, eng::FileRead::Status::Missing);
    EXPECT_EQ(eng::read_file(dir.path()).status, eng::FileRead::Status::Error) << "a folder is not a file";
    write_raw(dir / "small", "12345");
    // The second argument is the largest size accepted: five bytes against a limit of 4 is
    // refused, while the default limit below lets them through.
    EXPECT_EQ(eng::read_file(dir / "small", 4).status, eng::FileRead::Status::TooLarge);
    EXPECT_EQ(eng::read_file(dir / "small").data, "12345");
}

}  // namespace

namespace {

TEST(ConfigFile, SaveRefusesWhatWouldNotLoadAndKeepsTheOldFile) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    ConfigFile good = sample();
    ASSERT_TRUE(good.save(path));
    Variant deep = 1;
    // Each turn wraps the value in one more array, giving 70 levels. That is more than the 65 that
    // parse refuses, so the written file could not be read back.
    for (int i = 0; i < 70; ++i) deep = Array{deep};
    ConfigFile bad;
    bad.set_value("progress", "deep", deep);
    eng::Log::Capture log;
    EXPECT_FALSE(bad.save(path));
    EXPECT_EQ(log.texts(eng::Log::Channel::Warning).size(), 1u);
    ConfigFile loaded;
    EXPECT_EQ(loaded.load(path), ConfigFile::LoadResult::Ok);
    // Equality with good shows that the refused save left the earlier file whole.
    EXPECT_EQ(loaded, good);
}

}  // namespace

namespace {

TEST(ConfigFile, BrokenFileThatCannotBeSetAsideIsNeverSavedOver) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    auto bad = dir / "progress.cfg.bad";
    const std::string broken = "[progress]\nplayer_name=\"JAN\n";
    write_raw(path, broken);
    // A folder holding the backup name: the file can be neither renamed nor copied there.
    std::filesystem::create_directories(bad / "something");

    eng::Log::Capture log;
    ConfigFile c;
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(read_raw(path), broken);
    EXPECT_TRUE(log.contains("not be saved over"));

    // The caller writes defaults, as after any failed load: the only copy of the player's file stays.
    c.set_value("progress", "player_name", "SPELER");
    EXPECT_FALSE(c.save(path));
    // This object never loaded anything, so the refusal cannot rest on a result remembered inside
    // c.
    EXPECT_FALSE(ConfigFile().save(path)) << "a fresh object must refuse too";
    EXPECT_EQ(read_raw(path), broken);

    // Once the backup name is free again, the next start sets the file aside and saves work.
    std::filesystem::remove_all(bad);
    EXPECT_EQ(c.load_or_backup(path), ConfigFile::LoadResult::Corrupt);
    EXPECT_EQ(read_raw(bad), broken);
    // The broken file has moved to the backup name, so there is nothing left at path to protect.
    EXPECT_TRUE(c.save(path));
}

TEST(ConfigFile, SaveOverABrokenFileNeedsABackupOfExactlyIt) {
    // Here old_file is what stands at path before the save, backup is the content of the ".bad"
    // file or nullopt for none, and saved is the expected answer. A broken old file may be
    // replaced only when the backup equals it byte for byte; "y=" in place of "x=" is enough to
    // refuse. A file of NULs holds nothing to lose and needs no backup.
    struct Case {
        const char* name;
        std::string old_file;
        std::optional<std::string> backup;
        bool saved;
    } cases[] = {
        {"valid old file", "[s]\nx=1\n", std::nullopt, true},
        {"nothing but NULs", std::string(32, '\0'), std::nullopt, true},
        {"broken, no backup", "[s]\nx=\n", std::nullopt, false},
        {"broken, other backup", "[s]\nx=\n", "[s]\ny=\n", false},
        {"broken, same backup", "[s]\nx=\n", "[s]\nx=\n", true},
    };
    for (const auto& k : cases) {
        eng::test::TempDir dir;
        auto path = dir / "settings.cfg";
        write_raw(path, k.old_file);
        if (k.backup) write_raw(dir / "settings.cfg.bad", *k.backup);
        eng::Log::Capture log;
        // Nothing is loaded first, so save itself has to judge the file already on disk.
        ConfigFile c = sample();
        EXPECT_EQ(c.save(path), k.saved) << k.name;
        if (!k.saved) {
            EXPECT_EQ(read_raw(path), k.old_file) << k.name;
        }
    }
}

}  // namespace

namespace {

// Many sections and a map of many keys, as a runaway or hostile file holds them, read back whole.
TEST(ConfigFile, ManySectionsAndKeysReadBackWhole) {
    std::string text;
    // Gives sections s0 to s2999. The repeated s7 adds none and big adds one, which makes the 3001
    // expected below.
    for (int i = 0; i < 3000; ++i) text += "[s" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
    text += "[s7]\nlate=1\n[big]\nmap={";
    for (int i = 0; i < 20000; ++i)
        text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    // k5 is already in the map, so the count stays at 20000 and only its value changes from 5 to
    // -5.
    text += ", \"k5\": -5}\n";
    ConfigFile c;
    std::string err;
    ASSERT_TRUE(c.parse(text, err)) << err;
    EXPECT_EQ(c.get_sections().size(), 3001u);
    EXPECT_EQ(c.get_value("s2999", "v"), Variant(2999));
    EXPECT_EQ(c.get_section_keys("s7"), (std::vector<std::string>{"v", "late"}))
        << "a repeated header adds on";
    // Kept in a named local so that a reference taken into it stays valid for the checks that
    // follow.
    const Variant map_value = c.get_value("big", "map");
    const Dictionary& map = map_value.as_dict();
    EXPECT_EQ(map.size(), 20000u);
    EXPECT_EQ(map.get_int("k5"), -5) << "a repeated key keeps the last value";
    EXPECT_EQ(map.get_int("k19999"), 19999);
    // Taking out the first section moves the place of those after it, so a lookup by remembered
    // position would now miss.
    c.erase_section("s0");
    EXPECT_FALSE(c.has_section("s0"));
    EXPECT_EQ(c.get_value("s1", "v"), Variant(1)) << "sections are still found after an erase";
    ConfigFile back;
    ASSERT_TRUE(back.parse(c.to_text(), err)) << err;
    EXPECT_EQ(back, c);
}

}  // namespace
