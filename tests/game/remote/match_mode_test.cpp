// Which panel phones are told to show: "drive" only while a match is on screen with its pause menu closed.
#include <gtest/gtest.h>

#include "../core/fake_platform.h"
#include "engine/scene/headless_runner.h"
#include "game/match/hud.h"
#include "game/remote/remote_defaults.h"

namespace {

// Stands in for the game's screens with bare nodes of the same names. Only the arena carries a
// real Hud, whose pause state is what the tests switch.
struct MatchMode : ::testing::Test {
    eng::HeadlessRunner run;
    pf::Hud* hud = nullptr;
    void SetUp() override {
        run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::test::FakePlatform>()));
        run.tree.register_screen("arena", [this] {
            auto screen = std::make_unique<eng::Node>("Arena");
            auto h = std::make_unique<pf::Hud>();
            // Both flags are set before the Hud joins the tree, so it does not start with touch
            // controls whatever machine runs the test.
            h->mobile = h->touch_screen = false;
            // The screen owns the Hud; this pointer is set when the arena is built, so a test must
            // go there before using it.
            hud = h.get();
            screen->add_child(std::move(h));
            return screen;
        });
        run.tree.register_screen("net_arena", [] { return std::make_unique<eng::Node>("NetArena"); });
        run.tree.register_screen("lobby", [] { return std::make_unique<eng::Node>("Lobby"); });
    }
    // The step lets the change of screen take effect before the test asks about it.
    void go(const std::string& screen) {
        run.tree.change_screen(screen);
        run.step();
    }
};

TEST_F(MatchMode, DriveOnlyInAMatchWhoseMenuIsClosed) {
    go("lobby");
    EXPECT_FALSE(pf::match_is_driving(&run.tree));
    go("arena");
    EXPECT_TRUE(pf::match_is_driving(&run.tree));
    hud->set_paused(true);
    EXPECT_FALSE(pf::match_is_driving(&run.tree));
    hud->set_paused(false);
    EXPECT_TRUE(pf::match_is_driving(&run.tree));
    go("net_arena");
    EXPECT_TRUE(pf::match_is_driving(&run.tree)) << "a view without a display counts as not paused";
    // Without a tree there is no match, so the answer is false and not a crash.
    EXPECT_FALSE(pf::match_is_driving(nullptr));
}

}  // namespace
