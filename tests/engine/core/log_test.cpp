/*
 * Checks where log lines end up: in the innermost living Capture, or on stdout and stderr when
 * there is none.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureCollectsBothChannelsAndNests) {
    eng::Log::Capture outer;
    eng::Log::info("[pad] connected");
    {
        // While inner lives it takes the lines alone: outer later shows only "second" as a
        // warning. Leaving the block hands collecting back to outer.
        eng::Log::Capture inner;
        eng::Log::warning("Remote: ports busy (8080/8081)");
        EXPECT_EQ(
            inner.lines(),
            (std::vector<eng::Log::Line>{{eng::Log::Channel::Warning, "Remote: ports busy (8080/8081)"}}));
    }
    eng::Log::warning("second");
    EXPECT_EQ(outer.texts(eng::Log::Channel::Info), (std::vector<std::string>{"[pad] connected"}));
    EXPECT_EQ(outer.texts(eng::Log::Channel::Warning), (std::vector<std::string>{"second"}));
    EXPECT_TRUE(outer.contains("[pad]"));
}

TEST(Log, WarningsGoToStderrWithTheirMark) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    eng::Log::warning("probe port busy");
    eng::Log::info("[remote] hello");
    // Both streams are taken back before the checks, so a failure message is not swallowed by the
    // capture.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "WARNING: probe port busy\n");
    EXPECT_EQ(out, "[remote] hello\n");
}

}  // namespace
