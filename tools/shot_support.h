// What the screenshot tools share: the headless set-up, writing the picture, the size in a file name, and
// one process per picture.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/match/match_render.h"
#include "game/world/world_builders.h"

extern char** environ;

namespace shot {

// Off-screen software GL and no sound device, unless the caller chose a driver of their own.
inline void headless_env() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// Settings and progress written during a run stay out of the player's own files.
inline void private_data_dir(const char* tool) {
    const auto data = std::filesystem::temp_directory_path() / ("pf_" + std::string(tool));
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
}

// The two canvases every screen is shown at: the desktop one and a phone held sideways.
inline constexpr std::pair<int, int> SIZES[] = {{1280, 720}, {844, 390}};

inline bool valid_size(int w, int h) {
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

// "1280" for the desktop canvas, "844x390" for any other.
inline std::string size_tag(int w, int h) {
    return w == 1280 && h == 720 ? "1280" : std::to_string(w) + "x" + std::to_string(h);
}

// Writes the last frame, making its folder; says what it wrote or why it could not.
inline bool save(eng::GlRenderer& renderer, int width, int height, const std::string& out) {
    if (auto dir = std::filesystem::path(out).parent_path(); !dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    if (!eng::save_frame_png(renderer, width, height, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("wrote %s\n", out.c_str());
    std::fflush(stdout);
    return true;
}

// An off-screen context of the picture's size and a scene tree whose tables, cars and interface draw into it.
// The tree goes before the context that its nodes' meshes and textures live in.
struct Stage {
    eng::GlContext gl;
    int width, height;
    eng::SceneTree tree;
    eng::ui::UiRoot& ui;

    Stage(eng::GlContext context, int w, int h)
        : gl(std::move(context)), width(w), height(h), ui(tree.ext<eng::ui::UiRoot>()) {
        pf::MatchRender::of(tree).renderer = gl.renderer.get();
        pf::install_world_builders(gl.renderer.get());
        ui.bind(&tree);
    }
    eng::GlRenderer& renderer() { return *gl.renderer; }
    // Once the screens are registered: a first step, and the interface laid out for the picture's size.
    void fit() {
        tree.advance(1.0 / 60);
        ui.fit_to_window(eng::Vec2(float(width), float(height)));
    }
    // One step of the game and its picture.
    void frame() {
        tree.advance(1.0 / 60);
        gl.renderer->begin_frame({width, height});
        gl.renderer->render_world(tree.ext<eng::RenderWorld>());
        gl.renderer->draw_canvas(ui.build_batches(gl.renderer.get()));
        gl.renderer->end_frame();
    }
    bool save(const std::string& out) { return shot::save(*gl.renderer, width, height, out); }
};

// Nothing, and the reason on stderr, when no context can be made.
inline std::unique_ptr<Stage> open_stage(int width, int height) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<Stage>(std::move(*gl), width, height);
}

// Runs this program again with the given arguments and waits for it. The fonts' glyph pages belong to the
// first GL context of a process, so each picture gets a process of its own. The arguments reach it as
// they are, never through a shell, so an output folder with spaces or quotes in its name is just a name.
inline bool run_self(const std::vector<std::string>& args) {
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace shot
