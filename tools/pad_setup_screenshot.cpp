// Renders the controller set-up overlay headless over a small menu and writes PNGs to docs/screenshots/:
// pad_setup.png (asking for confirm, after a D-pad press), pad_setup_back.png (asking for back) and
// pad_setup_done.png.   pad_setup_screenshot [out_dir]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/input/input_server.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/pad_setup_overlay.h"
#include "game/core/ui_kit.h"
#include "shot_support.h"

namespace {

// One pretend controller and a clock that follows the frames, so the presses below are taken.
struct ShotPlatform : pf::GamePlatform {
    // Milliseconds, moved on only by the frame step in render. No real time enters, so waits take
    // the same number of frames on any machine.
    int64_t now = 0;
    std::string system_language() const override { return "nl"; }
    int64_t ticks_ms() const override { return now; }
    std::vector<pf::ControllerInfo> controllers() const override { return {controller_info(0)}; }
    bool controller_connected(int device) const override { return device == 0; }
    pf::ControllerInfo controller_info(int device) const override {
        return {device, "030000004c050000cc09000000010000", "Wireless Controller"};
    }
    // Has to name the same folder that render empties before it builds the game; otherwise stored
    // tables would survive from one picture to the next.
    std::string data_dir() const override {
        auto d = std::filesystem::temp_directory_path() / "pf_pad_setup_screenshot";
        std::filesystem::create_directories(d);
        return d.string();
    }
};

// Builds the screen behind the overlay. It is registered as a factory, so each call returns a new
// tree that the caller owns; the pointers from add stay owned by their parents. The buttons get no
// handlers, as they are only there to be seen.
std::unique_ptr<eng::Node> menu() {
    auto root = std::make_unique<eng::ui::Control>("MainMenu");
    root->set_anchors_and_offsets_preset(eng::ui::LayoutPreset::FullRect);
    auto back = pf::UiKit::backdrop();
    back->set_anchors_and_offsets_preset(eng::ui::LayoutPreset::FullRect);
    root->add_child(std::move(back));
    auto* centre = root->add<eng::ui::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(eng::ui::LayoutPreset::FullRect);
    auto* column = centre->add<eng::ui::VBoxContainer>("Column");
    column->separation = 22;
    column->add_child(pf::UiKit::banner("PLOFRAND", 90));
    for (const char* text : {"SNEL SPEL", "MULTIPLAYER", "INSTELLINGEN"})
        column->add_child(pf::UiKit::button(text));
    return root;
}

// Brings the overlay to the given step, 0 to 2, with pretend button presses and saves the last
// frame drawn. It returns false without writing a picture if the overlay is missing or at another
// step.
bool render(const std::string& out, int step) {
    const int width = 1280, height = 720;
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // A reference into gl, so gl must live as long as anything is drawn.
    auto& renderer = gl->renderer;
    // Each picture starts with no stored tables, or the overlay would not open.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "pf_pad_setup_screenshot");
    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto platform = std::make_unique<ShotPlatform>();
    // Taken before the platform is moved into the game, because frame has to move its clock on.
    // The game owns the object from then on, so the pointer holds only while the tree lives.
    ShotPlatform* shot = platform.get();
    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>(std::move(platform))));
    pf::install_pad_setup(*game);
    pf::UiKit::attach(tree);
    tree.register_screen("main_menu", menu);
    game->goto_screen("main_menu");
    ui.fit_to_window(eng::Vec2(float(width), float(height)));

    auto frame = [&] {
        // The clock counts whole milliseconds, so a frame of 16.67 ms is rounded up to 17.
        shot->now += 17;
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    eng::InputServer& input = eng::InputServer::of(tree);
    // The controller is used: the automatic check opens the overlay for it.
    for (int i = 0; i < 3; ++i) frame();
    input.parse_input_event(eng::InputEvent::joy_button(0, eng::JOY_BUTTON_START, true));
    input.parse_input_event(eng::InputEvent::joy_button(0, eng::JOY_BUTTON_START, false));
    // Seventy frames put 70 x 17 = 1190 ms on the platform's clock, time for the check to notice
    // the controller and open the overlay.
    for (int i = 0; i < 70; ++i) frame();
    // Sends press and release together, then runs 25 frames, or 425 ms on the clock, so that the
    // next press comes clearly apart from this one.
    auto press = [&](int button) {
        input.parse_input_event(eng::InputEvent::joy_button(0, button, true));
        input.parse_input_event(eng::InputEvent::joy_button(0, button, false));
        for (int i = 0; i < 25; ++i) frame();
    };
    if (step == 0) press(eng::JOY_BUTTON_DPAD_DOWN);
    // The presses build on each other: step 1 needs the first answer only, step 2 needs both. The
    // D-pad press for step 0 must leave the overlay where it is, which the check below confirms.
    if (step >= 1) press(1);
    if (step >= 2) press(17);
    for (int i = 0; i < 3; ++i) frame();
    auto* overlay =
        dynamic_cast<pf::PadSetupOverlay*>(tree.root()->find_child(pf::PadSetupOverlay::NODE_NAME, false));
    if (!overlay || overlay->step() != step) {
        std::fprintf(stderr, "the overlay is not at step %d\n", step);
        return false;
    }
    return shot::save(*renderer, width, height, out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    std::filesystem::create_directories(dir);
    // Indexed by step, so the order must follow the steps of the overlay.
    const char* names[] = {"pad_setup", "pad_setup_back", "pad_setup_done"};
    // One argument after the folder marks a child process that draws a single step. It ends with 2
    // for a step out of range and 1 for a failed picture.
    if (argc == 3) {
        const int step = std::atoi(argv[2]);
        if (step < 0 || step > 2) return 2;
        return render(dir + "/" + names[step] + ".png", step) ? 0 : 1;
    }
    bool ok = true;
    // Each step runs in a new process, and run_self comes before ok so that a failure does not
    // skip the later steps.
    for (int step = 0; step < 3; ++step) ok = shot::run_self({dir, std::to_string(step)}) && ok;
    return ok ? 0 : 1;
}
