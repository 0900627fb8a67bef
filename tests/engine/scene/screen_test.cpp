/*
 * Tests how the scene tree swaps one screen for another. Screens are registered as factories by
 * name, change_screen just records a request, and the swap happens near the end of the next
 * stepped frame, so each test steps once before looking at the result. The fixture counts factory
 * calls, which shows when a screen is really built. Services are also children of the root, but
 * they stay through screen changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/headless_runner.h"

namespace eng {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name is captured by value because the loop variable is gone by the time the factory
        // runs. The splash and main_menu screens both build a node named Screen, so tests tell
        // them apart by the registered name.
        for (std::string name : {"splash", "main_menu", "arena"})
            r.tree.register_screen(name, [this, name] {
                ++built[name];
                return std::make_unique<Node>(name == "arena" ? "Arena" : "Screen");
            });
        // A factory may return null, and the tree must then treat the change as failed.
        r.tree.register_screen("broken", [] { return std::unique_ptr<Node>(); });
    }
    std::vector<std::string> root_children() {
        std::vector<std::string> out;
        for (const auto& c : r.tree.root()->children()) out.push_back(c->name());
        return out;
    }
    HeadlessRunner r;
    std::map<std::string, int> built;
};

TEST_F(ScreenTest, ChangeHappensAfterTheFrame) {
    r.tree.change_screen("splash");
    r.step(1);
    Node* splash = r.tree.current_screen();
    ASSERT_NE(splash, nullptr);
    std::vector<std::string> seen_during_frame;
    r.tree.add_hook(SceneTree::Hook::Process, [&](double) {
        // The first step was frame 1, so the request is made inside the second step, while splash
        // is still current. The two values recorded next show that the request alone changes
        // nothing.
        if (r.tree.frame() == 2) {
            r.tree.change_screen("main_menu");
            seen_during_frame.push_back(r.tree.current_screen_name());
            seen_during_frame.push_back(r.tree.current_screen() == splash ? "same node" : "other node");
        }
    });
    std::string at_frame_end;
    r.tree.add_hook(SceneTree::Hook::FrameEnd, [&](double) { at_frame_end = r.tree.current_screen_name(); });
    r.step(1);
    EXPECT_EQ(seen_during_frame, (std::vector<std::string>{"splash", "same node"}));
    EXPECT_EQ(at_frame_end, "main_menu") << "before drawing, the new screen is in";
    EXPECT_EQ(r.tree.current_screen_name(), "main_menu");
    // A single child proves that splash was taken out and not just covered by the new screen.
    EXPECT_EQ(root_children(), (std::vector<std::string>{"Screen"}));
}

TEST_F(ScreenTest, LastRequestOfAFrameWins) {
    r.tree.change_screen("splash");
    r.tree.change_screen("arena");
    r.step(1);
    EXPECT_EQ(r.tree.current_screen_name(), "arena");
    // The overwritten request never reaches its factory. Reading a missing key of the map inserts
    // zero, so this holds without any setup.
    EXPECT_EQ(built["splash"], 0);
}

TEST_F(ScreenTest, UnknownOrEmptyScreenKeepsTheCurrentOne) {
    r.tree.change_screen("arena");
    r.step(1);
    Node* arena = r.tree.current_screen();
    // The two failures differ: nowhere has no factory, while broken has one that returns null.
    // Both must leave the old screen alive, so it may not be removed before the new one exists.
    for (std::string bad : {"nowhere", "broken"}) {
        r.tree.change_screen(bad);
        r.step(1);
        EXPECT_EQ(r.tree.current_screen(), arena) << bad;
        EXPECT_EQ(r.tree.current_screen_name(), "arena");
    }
}

TEST_F(ScreenTest, ServicesOutliveScreensAndComeFirst) {
    r.tree.add_service(std::make_unique<Node>("Game"));
    r.tree.change_screen("splash");
    r.step(1);
    // Added while splash is showing. The change then drops splash and appends arena, so both
    // services end up ahead of the screen.
    r.tree.add_service(std::make_unique<Node>("Progress"));
    r.tree.change_screen("arena");
    r.step(1);
    EXPECT_EQ(root_children(), (std::vector<std::string>{"Game", "Progress", "Arena"}));
    EXPECT_EQ(r.tree.service("Progress"), r.tree.root()->get_node("Progress"));
    EXPECT_EQ(r.tree.service("Arena"), nullptr) << "a screen is no service";
    r.tree.service("Progress")->queue_free();
    r.step(1);
    EXPECT_EQ(r.tree.service("Progress"), nullptr);
}

TEST_F(ScreenTest, ReenteringTheSameScreenBuildsItAgain) {
    r.tree.change_screen("arena");
    r.step(1);
    // A weak handle to the node's lifetime. It expires when the node is destroyed, which a raw
    // pointer could not show, as a new node may get the same address.
    std::weak_ptr<void> first = r.tree.current_screen()->lifetime();
    r.tree.change_screen("arena");
    r.step(1);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(built["arena"], 2);
    // Had both been under the root together, the name rule for siblings would have made the new
    // one Arena2.
    EXPECT_EQ(r.tree.current_screen()->name(), "Arena") << "the old one left before the new one came in";
}

TEST_F(ScreenTest, FreedScreenIsNoLongerCurrent) {
    r.tree.change_screen("arena");
    r.step(1);
    r.tree.current_screen()->queue_free();
    r.step(1);
    // The pointer to the current screen is cleared when its node is freed, not left dangling.
    EXPECT_EQ(r.tree.current_screen(), nullptr);
}

TEST_F(ScreenTest, NodeAddedHookSeesTheBuiltScreenInTheSameFrame) {
    std::vector<std::string> looked_at;
    // The screen enters near the end of the frame, yet a call deferred at that moment must still
    // run within it. The inner lambda copies n, as the outer parameter is gone by then.
    r.tree.node_added.connect(
        [&](Node* n) { n->call_deferred([&looked_at, n] { looked_at.push_back(n->name()); }); });
    r.tree.change_screen("arena");
    r.step(1);
    EXPECT_EQ(looked_at, (std::vector<std::string>{"Arena"}));
}

}  // namespace
}  // namespace eng
