// The size a window opens at on displays of every size.
#include "engine/render/window_fit.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(WindowFit, ShrinksToTheUsableAreaKeepingTheAspect) {
    struct Case {
        const char* name;
        FrameSize usable, expected;
    };
    const Case cases[] = {
        {"a large display keeps the size", {1920, 1080}, {1280, 720}},
        {"exactly the size", {1280, 720}, {1280, 720}},
        {"a phone held sideways: the height decides", {844, 390}, {693, 390}},
        {"a tall display: the width decides", {800, 1280}, {800, 450}},
        {"a small frame-sized area", {842, 369}, {656, 369}},
        {"an unknown display keeps the size", {0, 0}, {1280, 720}},
        {"a nonsense display keeps the size", {-5, 300}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameSize got = fit_window_size({1280, 720}, c.usable);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_LE(got.width, std::max(c.usable.width, 1280));
    }
    // A tiny area never gives a window of no size at all.
    const FrameSize tiny = fit_window_size({1280, 720}, {1, 1});
    EXPECT_GE(tiny.width, 1);
    EXPECT_GE(tiny.height, 1);
}

}  // namespace
}  // namespace eng
