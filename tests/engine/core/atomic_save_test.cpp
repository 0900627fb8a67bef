// A save killed at any moment must leave a file that loads and equals one of the versions written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/config_file.h"
#include "engine/core/random.h"
#include "test_support.h"

using eng::ConfigFile;
using eng::Variant;

namespace {

// Big enough that a write takes a while, so kills land in the middle of one.
ConfigFile version(int64_t n) {
    ConfigFile c;
    c.set_value("progress", "version", n);
    eng::Array rows;
    for (int i = 0; i < 4000; ++i)
        rows.push_back("row " + std::to_string(i) + " of version " + std::to_string(n));
    c.set_value("progress", "rows", rows);
    c.set_value("progress", "tail", n * 7);
    return c;
}

TEST(AtomicSave, KillDuringSaveLosesNothing) {
    eng::test::TempDir dir;
    auto path = dir / "progress.cfg";
    ASSERT_TRUE(version(0).save(path));
    eng::Random rng(20261231);
    int64_t next = 1;
    int interrupted_children = 0;
    for (int round = 0; round < 8; ++round) {
        int64_t first = next;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int64_t n = first;; ++n) version(n).save(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(rng.randi_range(20, 150)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ConfigFile loaded;
        std::string err;
        ASSERT_EQ(loaded.load(path, &err), ConfigFile::LoadResult::Ok) << "round " << round << ": " << err;
        int64_t n = loaded.get_value("progress", "version", -1).as_int();
        ASSERT_GE(n, 0);
        EXPECT_EQ(loaded, version(n)) << "round " << round << " version " << n;
        if (n >= first) ++interrupted_children;
        next = first + 1000000;  // each child writes versions of its own range
    }
    // Most children must have finished saves before the kill, or the test proved nothing.
    EXPECT_GE(interrupted_children, 4);
}

}  // namespace
