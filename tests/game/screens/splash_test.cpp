// The splash: its timings without a press, a press cutting it short, and where it leads.
#include "game/screens/splash.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "engine/ui/ui_texture.h"

namespace pf {
namespace {

// Runs a splash on its own clock and notes each request to leave with its time. The time moves
// only in run(), so an event given to feed() falls between two frames and costs no time itself.
struct SplashBox {
    bool name_asked = false;
    std::string name_return = "somewhere";
    std::vector<std::pair<double, std::string>> gone;  // time of the request, screen
    double time = 0.0;
    Splash* splash = nullptr;
    eng::SceneTree tree;  // last: its nodes call back into the fields above while it ends
    static constexpr double DT = 1.0 / 60;

    // Without a picture the factory hands the splash a null pointer, which it must accept. The
    // texture is shared, so the copy held by the factory and the one in the screen keep it alive
    // together.
    explicit SplashBox(bool with_picture = true) {
        eng::ui::install_ui(tree);
        auto picture = with_picture ? std::make_shared<eng::ui::UiTexture>(32, 18, 4) : nullptr;
        tree.register_screen("splash", [this, picture] {
            return std::make_unique<Splash>(
                Splash::Links{name_asked, name_return, "main_menu", "name_entry",
                              [this](const std::string& s) { gone.emplace_back(time, s); }},
                picture);
        });
        tree.change_screen("splash");
        tree.advance(0.0);  // the screen enters at the end of this frame
        splash = dynamic_cast<Splash*>(tree.current_screen());
    }
    void run(double seconds) {
        // The small margin stops rounding from adding a frame: 0.05 seconds is three steps of
        // 1/60, and a sum that lands just under 0.05 would otherwise start a fourth. The time is
        // raised after the step, so a request is noted with the time at which its frame began.
        for (double t = 0; t < seconds - 1e-9; t += DT) {
            tree.advance(DT);
            time += DT;
        }
    }
    void feed(eng::InputEvent ev) { eng::InputServer::of(tree).parse_input_event(std::move(ev)); }
};

TEST(SplashTest, WithoutAPressItLeavesAfterAbout3_35Seconds) {
    for (bool picture : {true, false}) {
        SplashBox box(picture);
        ASSERT_NE(box.splash, nullptr);
        EXPECT_EQ(box.splash->name(), "Splash");
        EXPECT_FLOAT_EQ(box.splash->cover_alpha(), 1.0f);
        // The two runs close in on the moment: nothing may have happened by 3.3 seconds, and
        // exactly one request must exist by 3.45. Both hold with and without a picture.
        box.run(3.3);
        EXPECT_TRUE(box.gone.empty()) << picture;
        box.run(0.15);
        ASSERT_EQ(box.gone.size(), 1u) << picture;
        EXPECT_NEAR(box.gone[0].first, 3.35, 0.05) << picture;
        if (picture) {  // the zoom is still running
            EXPECT_GT(box.splash->zoom(), 1.0f);
            EXPECT_LT(box.splash->zoom(), 1.06f);
        }
    }
}

TEST(SplashTest, APressInTheFadeInStartsTheShortFadeOut) {
    SplashBox box;
    box.run(0.2);
    const float alpha = box.splash->cover_alpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    box.feed(eng::InputEvent::key(SDL_SCANCODE_SPACE, true));
    // The press comes at 0.2 seconds and the fade-out takes 0.3, so at 0.45 the splash is leaving
    // but has not asked for a screen yet. The mouse press then falls inside the fade; if it
    // started the fade again, the request would come near 0.75 and the check at 0.55 would find
    // none.
    box.run(0.25);
    EXPECT_TRUE(box.splash->leaving());
    EXPECT_TRUE(box.gone.empty());
    box.feed(eng::InputEvent::mouse_button(1, true, eng::Vec2(10, 10)));  // a second press changes nothing
    box.run(0.1);
    ASSERT_EQ(box.gone.size(), 1u);
    EXPECT_NEAR(box.gone[0].first, 0.2 + 0.3, 0.05);
}

TEST(SplashTest, WhatCountsAsAPress) {
    struct Case {
        const char* name;
        eng::InputEvent ev;
        bool counts;
    };
    const Case cases[] = {
        {"key down", eng::InputEvent::key(SDL_SCANCODE_A, true), true},
        {"key up", eng::InputEvent::key(SDL_SCANCODE_A, false), false},
        {"key repeat", eng::InputEvent::key(SDL_SCANCODE_A, true, 0, true), false},
        {"mouse down", eng::InputEvent::mouse_button(1, true, eng::Vec2(5, 5)), true},
        {"mouse motion", eng::InputEvent::mouse_motion(eng::Vec2(5, 5), eng::Vec2(1, 1)), false},
        {"touch down", eng::InputEvent::touch(0, true, eng::Vec2(5, 5)), true},
        {"pad button", eng::InputEvent::joy_button(0, 0, true), true},
        {"stick", eng::InputEvent::joy_axis(0, 0, 1.0f), false},
    };
    for (const Case& c : cases) {
        SplashBox box;
        // One second in, the splash is still far from leaving by itself, so leaving() can only be
        // true here because of the event. The short run afterwards gives it a few frames to act.
        box.run(1.0);
        box.feed(c.ev);
        box.run(0.05);
        EXPECT_EQ(box.splash->leaving(), c.counts) << c.name;
    }
}

TEST(SplashTest, AHeldKeyCountsOnce) {
    SplashBox box;
    box.run(1.0);
    box.feed(eng::InputEvent::key(SDL_SCANCODE_A, true));
    // The repeats go on for half a second, past the end of the fade. If each of them started it
    // again, no request would have been made by 1.5 seconds; the first key down alone gives the
    // one at about 1.3.
    for (int i = 0; i < 10; ++i) {
        box.feed(eng::InputEvent::key(SDL_SCANCODE_A, true, 0, true));
        box.run(0.05);
    }
    ASSERT_EQ(box.gone.size(), 1u);
    EXPECT_NEAR(box.gone[0].first, 1.3, 0.05);
}

TEST(SplashTest, ItLeadsToTheNameQuestionOnlyOnce) {
    SplashBox ask;
    ask.run(3.5);
    ASSERT_EQ(ask.gone.size(), 1u);
    EXPECT_EQ(ask.gone[0].second, "name_entry");
    // The splash fills in where the name entry should return to only when it sends the player
    // there. In the second half the name was already asked, so "somewhere" stays as it was.
    EXPECT_EQ(ask.name_return, "main_menu");

    SplashBox asked;
    asked.name_asked = true;
    asked.run(3.5);
    ASSERT_EQ(asked.gone.size(), 1u);
    EXPECT_EQ(asked.gone[0].second, "main_menu");
    EXPECT_EQ(asked.name_return, "somewhere");
}

}  // namespace
}  // namespace pf
