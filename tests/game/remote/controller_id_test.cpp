// The controller id file: what counts as an id, and the new one made when there is none.
#include "game/remote/controller_id.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pf {
namespace {

namespace fs = std::filesystem;

class ControllerIdTest : public ::testing::Test {
  protected:
    // The process id in the folder's name keeps test runs at the same time from sharing a file.
    fs::path dir = fs::temp_directory_path() / ("pf_remote_id_" + std::to_string(::getpid()));
    fs::path file = dir / CONTROLLER_ID_FILE;
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner full rights back before the removal, which could otherwise fail. The
        // error code overloads report failure without throwing out of the teardown.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before anything reads it. Opening it this way also drops the earlier content.
    void write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string contents() {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // With the random source fixed at 42 and the last argument at 1234, a newly made id is known
    // beforehand: app-42-1234.
    std::string id() {
        return controller_id(
            file.string(), [] { return 42u; }, 1234);
    }
};

// White space is trimmed at both ends only. Text that is then empty, holds a control or non-ASCII
// byte, or comes from a file of more than 1024 bytes is replaced by a new id.
TEST_F(ControllerIdTest, TheFilesTrimmedTextOrANewId) {
    struct Case {
        const char* what;
        // A std::string, since the binary case starts with a zero byte that would end a C string;
        // its length of 5 is given explicitly.
        std::string content;
        std::string id;
    } cases[] = {
        {"blank, abc and a line end", " abc\n", "abc"},
        {"an id of the page", "p-7-99", "p-7-99"},
        {"blanks inside stay", "a b", "a b"},
        {"only white space", " \t\r\n", "app-42-1234"},
        {"empty", "", "app-42-1234"},
        {"a control character",
         "ab\x01"
         "c",
         "app-42-1234"},
        {"UTF-8", "caf\xc3\xa9", "app-42-1234"},
        {"binary", std::string("\x00\xff\x10zz", 5), "app-42-1234"},
        {"1 KiB", std::string(1024, 'k'), std::string(1024, 'k')},
        {"1 KiB and one", std::string(1025, 'k'), "app-42-1234"},
        {"1 MiB", std::string(1 << 20, 'm'), "app-42-1234"},
    };
    for (const Case& c : cases) {
        write(c.content);
        EXPECT_EQ(id(), c.id) << c.what;
        if (c.id == "app-42-1234") {
            EXPECT_EQ(contents(), "app-42-1234") << c.what << ": written without a line end";
        }
    }
}

TEST_F(ControllerIdTest, AMissingFileGetsTheNewIdWhichIsKept) {
    EXPECT_EQ(id(), "app-42-1234");
    EXPECT_EQ(contents(), "app-42-1234");
    // Other inputs, which would make app-7-1, so getting the first id back proves that it was read
    // from the file.
    EXPECT_EQ(controller_id(
                  file.string(), [] { return 7u; }, 1),
              "app-42-1234")
        << "read back next time";
}

TEST_F(ControllerIdTest, AnUnwritableFileGivesANewIdEachTime) {
    // A folder in the file's place can be neither read as text nor written, whoever runs the test.
    fs::create_directories(file);
    // Counts the calls to the random source: each attempt draws once, so the second id has 2 in it
    // and the first was not remembered.
    uint32_t r = 0;
    auto next = [&r] { return ++r; };
    EXPECT_EQ(controller_id(file.string(), next, 5), "app-1-5");
    EXPECT_EQ(controller_id(file.string(), next, 6), "app-2-6");
}

}  // namespace
}  // namespace pf
