/*
 * Checks that fingers arrive as touch events with small indices and that one finger at a time also
 * drives an emulated mouse pointer. The tests feed hand-built SDL events, advance one frame and
 * look at what a handler at the Controls stage saw. SDL's own mouse events made from touch must be
 * dropped, or a tap would click twice, while events of a real mouse pass through.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

// Finger positions are fractions of the window, not pixels. With the 1000 x 500 view from SetUp,
// (0.5, 0.5) becomes (500, 250).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event sdl_mouse_from_touch(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL puts this id on mouse events it makes from touch, and it is the only thing that tells
    // them from a real mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

class Touch : public ::testing::Test {
  protected:
    void SetUp() override {
        in.set_view_size({1000.0f, 500.0f});
        // A control that clicks on primary presses, the way interface buttons do.
        in.add_handler(nullptr, InputStage::Controls, [this](const InputEvent& e) {
            // Keeps a copy for the test to examine after the frame.
            seen.push_back(e);
            if (e.is_primary_pointer_press()) ++clicks;
            return false;
        });
    }
    SceneTree tree;
    InputServer& in = InputServer::of(tree);
    std::vector<InputEvent> seen;
    int clicks = 0;
};

TEST_F(Touch, ATapActsOnce) {
    // SDL also reports the tap as its own mouse press; those must not make a second click.
    in.feed_sdl_event(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    in.feed_sdl_event(sdl_mouse_from_touch(true));
    in.feed_sdl_event(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    in.feed_sdl_event(sdl_mouse_from_touch(false));
    tree.advance(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    int touches = 0, mouse_presses = 0;
    for (const InputEvent& e : seen) {
        touches += e.type == InputEvent::Type::Touch;
        if (e.type == InputEvent::Type::MouseButton) {
            ++mouse_presses;
            EXPECT_TRUE(e.is_emulated_from_touch());
            EXPECT_EQ(e.position, Vec2(500.0f, 250.0f));
        }
    }
    // One for finger down, one for finger up.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(mouse_presses, 2) << "one press and one release";
    EXPECT_FALSE(in.is_mouse_button_pressed(MOUSE_BUTTON_LEFT));
}

TEST_F(Touch, FingersGetSmallIndicesAndOnlyTheFirstDrivesThePointer) {
    in.feed_sdl_event(finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
    in.feed_sdl_event(finger(SDL_FINGERDOWN, 901, 0.9f, 0.9f));
    in.feed_sdl_event(finger(SDL_FINGERMOTION, 901, 0.8f, 0.9f));
    in.feed_sdl_event(finger(SDL_FINGERUP, 900, 0.1f, 0.1f));
    in.feed_sdl_event(finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));  // takes the freed index 0
    tree.advance(1.0 / 60);
    std::vector<int> touch_indices;
    int pointer_presses = 0;
    for (const InputEvent& e : seen) {
        if (e.type == InputEvent::Type::Touch && e.pressed) touch_indices.push_back(e.index);
        if (e.type == InputEvent::Type::TouchDrag) {
            EXPECT_EQ(e.index, 1);
            // From 0.9 to 0.8 of a view 1000 wide is a move of -100.
            EXPECT_NEAR(e.relative.x, -100.0f, 1e-3);
        }
        pointer_presses += e.is_primary_pointer_press();
    }
    // Finger 901 keeps index 1 after the first finger leaves, so the third finger gets 0.
    EXPECT_EQ(touch_indices, (std::vector<int>{0, 1, 0}));
    // The presses come from fingers 900 and 902. The latter counts although 901 is still down.
    EXPECT_EQ(pointer_presses, 2) << "the second finger never presses the pointer";
}

TEST_F(Touch, ReleaseOfAnUnknownFingerIsIgnored) {
    // No finger 5 ever went down, so there is no index to release or to move.
    in.feed_sdl_event(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    in.feed_sdl_event(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
    tree.advance(1.0 / 60);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Touch, OutOfRangeCoordinatesStayOnTheView) {
    in.feed_sdl_event(finger(SDL_FINGERDOWN, 1, 1.5f, std::nanf("")));
    tree.advance(1.0 / 60);
    ASSERT_FALSE(seen.empty());
    // 1.5 is held to the right edge, 1000, and NaN becomes 0.
    EXPECT_EQ(seen.front().position, Vec2(1000.0f, 0.0f));
}

TEST_F(Touch, RealMouseStillWorks) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    // A click count of 2 is how SDL reports a double click.
    e.button.clicks = 2;
    in.feed_sdl_event(e);
    tree.advance(1.0 / 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].is_emulated_from_touch());
    EXPECT_TRUE(seen[0].double_click);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(in.is_mouse_button_pressed(MOUSE_BUTTON_LEFT));
}

TEST_F(Touch, MouseWithManyButtonsIsHarmless) {
    for (int button : {32, 40, 255}) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = Uint8(button);
            in.feed_sdl_event(e);
        }
    }
    tree.advance(1.0 / 60);
    // Three buttons, each pressed and released, give 6 events.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(clicks, 0);
    // Button n takes bit n - 1. Button 31 gets bit 30, the highest below the sign bit of an int;
    // from 32 on there is no bit left and the mask is 0.
    EXPECT_EQ(mouse_button_mask(31), int(1u << 30));
    EXPECT_EQ(mouse_button_mask(32), 0);
}

}  // namespace
}  // namespace eng
