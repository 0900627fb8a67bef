/*
 * Checks where the program keeps its user files and how it finds its assets, using temporary
 * folders and environment variables. The user data folder follows XDG_DATA_HOME, then HOME, and is
 * made on demand; when that fails, the empty path is passed on through user_file. Asset lookups
 * take relative names only and go through several folders.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/paths.h"
#include "test_support.h"

using eng::test::ScopedEnv;
using eng::test::TempDir;

namespace {

TEST(Paths, UserDataFolderIsMadeWhereXdgSays) {
    TempDir dir;
    {
        // The xdg folder does not exist yet, so its parent has to be made along with plofrand.
        ScopedEnv x("XDG_DATA_HOME", (dir / "xdg").string());
        EXPECT_EQ(eng::Paths::user_data_dir(), dir / "xdg" / "plofrand");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "plofrand"));
        EXPECT_EQ(eng::Paths::user_file("settings.cfg"), dir / "xdg" / "plofrand" / "settings.cfg");
        // Anything but a plain file name gives an empty path, so a caller cannot end up outside
        // the data folder.
        for (const char* outside : {"/etc/passwd", "../settings.cfg", "", "a/b"})
            EXPECT_TRUE(eng::Paths::user_file(outside).empty()) << outside;
    }
    {
        // The XDG rules call for an absolute path; a relative one is ignored and HOME is used
        // instead.
        ScopedEnv x("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv h("HOME", (dir / "home").string());
        EXPECT_EQ(eng::Paths::user_data_dir(), dir / "home" / ".local" / "share" / "plofrand");
    }
    EXPECT_FALSE(eng::Paths::executable_dir().empty());
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(eng::Paths::is_plain_file_name(bad)) << bad;
    EXPECT_TRUE(eng::Paths::is_plain_file_name("progress.cfg"));
}

TEST(Assets, FindsByNameInTheSearchedFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir / "models");
    // The name is meant to exist nowhere else, so a hit must come from the folder set in
    // PF_ASSET_DIR.
    std::ofstream(dir / "models" / "only_here.glb") << "x";
    ScopedEnv a("PF_ASSET_DIR", dir.path().string());
    EXPECT_EQ(eng::Assets::find("models/only_here.glb"), dir / "models" / "only_here.glb");
    EXPECT_TRUE(eng::Assets::exists("i18n/en.po")) << "the source tree is searched too";
    EXPECT_FALSE(eng::Assets::exists("models/absent.glb"));
    EXPECT_FALSE(eng::Assets::exists("models")) << "a folder is not an asset";
    // A ".." is refused in the middle of a name too, not just at its start.
    for (const char* bad : {"", "/etc/passwd", "../CMakeLists.txt", "models/../../CMakeLists.txt", "a\\b"})
        EXPECT_FALSE(eng::Assets::find(bad)) << bad;
}

}  // namespace

namespace {

// Longer than a whole path may be, made of names that each may be.
std::string deep_path(const std::filesystem::path& base) {
    std::filesystem::path p = base;
    // Twenty names of 250 characters make over 5000, above the 4096 Linux allows for a path, while
    // each stays under the 255 allowed for one name.
    for (int i = 0; i < 20; ++i) p /= std::string(250, char('a' + i));
    return p.string();
}

TEST(Paths, NoUserDataFolderWhenItCannotBeMade) {
    TempDir dir;
    std::ofstream(dir / "a_file") << "x";
    // Each row makes creating the folder fail in another way: the parent is a file, one name has
    // 300 characters where 255 is the limit, or the whole path is too long. The answer must be an
    // empty path, not an exception.
    struct Case {
        const char* name;
        std::string xdg;
    } cases[] = {
        {"under a file", (dir / "a_file").string()},
        {"name too long", (dir / std::string(300, 'n')).string()},
        {"path too long", deep_path(dir.path())},
    };
    for (const Case& c : cases) {
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        EXPECT_TRUE(eng::Paths::user_data_dir().empty()) << c.name;
        EXPECT_TRUE(eng::Paths::user_file("progress.cfg").empty()) << c.name;
    }
    ScopedEnv x("XDG_DATA_HOME", std::nullopt);
    ScopedEnv h("HOME", "relative/home");
    std::filesystem::path fallback = eng::Paths::user_data_dir();
    // What remains to fall back on depends on the machine, so only the rule is checked: never a
    // relative folder.
    EXPECT_TRUE(fallback.empty() || fallback.is_absolute()) << fallback;
}

}  // namespace
