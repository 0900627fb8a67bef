// A save killed at any moment must leave a file that loads and equals one of the versions written.
#include <gtest/gtest.h>
#include <poll.h>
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
    for (int round = 0; round < 8; ++round) {
        int64_t first = next;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            version(first).save(path);
            // Tell the parent a whole save of this child's range is on disk, then keep saving until killed.
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (int64_t n = first + 1;; ++n) version(n).save(path);
        }
        ::close(ready[1]);
        // The kill must land after a finished save, however slow this machine is at the moment; the wait
        // is bounded so a child that never saves fails the test instead of hanging it.
        pollfd waiting{ready[0], POLLIN, 0};
        const bool saved = ::poll(&waiting, 1, 20000) == 1;
        ::close(ready[0]);
        if (saved) std::this_thread::sleep_for(std::chrono::milliseconds(rng.randi_range(0, 60)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(saved) << "round " << round << ": the child finished no save in 20 s";
        ASSERT_TRUE(WIFSIGNALED(status));

        ConfigFile loaded;
        std::string err;
        ASSERT_EQ(loaded.load(path, &err), ConfigFile::LoadResult::Ok) << "round " << round << ": " << err;
        int64_t n = loaded.get_value("progress", "version", -1).as_int();
        // The file holds one of this child's versions: never an older child's, never a torn one.
        EXPECT_GE(n, first) << "round " << round;
        EXPECT_EQ(loaded, version(n)) << "round " << round << " version " << n;
        next = first + 1000000;  // each child writes versions of its own range
    }
}

}  // namespace
