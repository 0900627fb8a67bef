// A scene tree with its interface root, and helpers that send pointer and key events like a player would.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"

namespace eng::ui::testing_support {

class UiFixture : public ::testing::Test {
  protected:
    HeadlessRunner runner;
    UiRoot& ui = runner.tree.ext<UiRoot>();
    Node* root = runner.tree.root();

    void SetUp() override {
        ui.bind(&runner.tree);
        ui.viewport_size = Vec2(800, 600);
    }
    // Nodes go before the derived fixture's members, which their signal handlers may still touch.
    void TearDown() override {
        while (root->child_count() > 0) root->remove_child(root->child(0));
    }
    void layout() { ui.layout(); }
    bool move_to(Vec2 p) { return ui.handle_event(InputEvent::mouse_motion(p, Vec2(0.0f))); }
    bool press(Vec2 p) { return ui.handle_event(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, p)); }
    bool release(Vec2 p) { return ui.handle_event(InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, p)); }
    void click(Vec2 p) {
        move_to(p);
        press(p);
        release(p);
    }
    bool key(int scancode) {
        bool used = ui.handle_event(InputEvent::key(scancode, true));
        ui.handle_event(InputEvent::key(scancode, false));
        return used;
    }
    bool type(const std::string& text) { return ui.handle_event(InputEvent::text_input(text)); }
};

}  // namespace eng::ui::testing_support
