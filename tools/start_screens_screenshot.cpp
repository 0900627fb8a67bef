// Renders the start screens headless and writes PNGs to docs/screenshots/: the splash, the name entry
// without and with its on-screen keys, and the notification column over a screen, each at 1280x720 and
// at a phone-shaped 844x390, in Dutch unless "en" is asked for. Later screens can add their shots here.
//   start_screens_screenshot [out_dir] [nl|en]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "game/core/frame_counter.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/progress/toast_column.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"
#include "game/screens/start_screens.h"

namespace {

enum class Shot { Splash, Name, NameKeys, Toast };
const char* const NAMES[] = {"splash", "name_entry", "name_entry_keys", "toast"};

bool render(const std::string& out, int width, int height, Shot shot, const std::string& language) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& renderer = gl->renderer;

    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>()));
    pf::UiKit::attach(tree);
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
    pf::register_start_screens(tree, *game);
    game->settings().language = language;
    game->apply_language();
    // A headless run has no real frame rate to show; the counter would read "0 FPS" over the picture.
    if (game->frame_counter()) game->frame_counter()->set_shown(false);
    tree.advance(1.0 / 60);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));

    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    game->record().player_name = "SPELER";
    game->record().name_asked = false;
    if (shot == Shot::Splash) {
        tree.change_screen(pf::Splash::SCREEN);
        for (int i = 0; i < 90; ++i) frame();  // faded in, zooming
    } else {
        if (shot == Shot::NameKeys) {
            // The block of keys shows with a controller connected (or in a browser); this run has none.
            tree.register_screen("name_keys", [game] {
                pf::NameEntry::Links links{
                    game->record().player_name, game->record().name_asked, game->name_return, {}, {}, {}};
                links.pad_connected = true;
                return std::make_unique<pf::NameEntry>(std::move(links));
            });
            tree.change_screen("name_keys");
        } else {
            tree.change_screen(pf::NameEntry::SCREEN);
        }
        frame();
        if (auto* entry = dynamic_cast<pf::NameEntry*>(tree.current_screen()); entry && shot != Shot::Toast) {
            entry->field()->set_text("ANNA");
            entry->field()->set_caret_column(4);
            if (shot == Shot::NameKeys) entry->key("N")->grab_focus();
        }
        if (shot == Shot::Toast) {
            progress->toast(pf::UiKit::t("PRESTATIE") + ": " + pf::UiKit::t("EERSTE ZEGE"),
                            pf::UiKit::t("Win je eerste wedstrijd"), pf::COLOR_YELLOW, "star");
        }
        for (int i = 0; i < 30; ++i) frame();
    }
    if (!eng::save_frame_png(*renderer, width, height, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("wrote %s\n", out.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Settings and progress of this run stay out of the user's own files.
    const auto data = std::filesystem::temp_directory_path() / "pf_start_screens_screenshot";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::filesystem::create_directories(dir);
    constexpr int SHOTS = 4;
    const std::string language = argc > 2 && std::string(argv[2]) == "en" ? "en" : "nl";
    const std::string suffix = language == "nl" ? "" : "_" + language;
    if (argc == 6) {
        // One picture per process: the fonts' glyph pages belong to the first GL context of a run.
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]), shot = std::atoi(argv[5]);
        if (w < 16 || h < 16 || w > 8192 || h > 8192 || shot < 0 || shot >= SHOTS) return 2;
        const std::string tag = w == 1280 && h == 720 ? "1280" : std::to_string(w) + "x" + std::to_string(h);
        return render(dir + "/start_" + NAMES[shot] + "_" + tag + suffix + ".png", w, h, Shot(shot), language)
                   ? 0
                   : 1;
    }
    bool ok = true;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}})
        for (int shot = 0; shot < SHOTS; ++shot) {
            const std::string cmd = "\"" + std::string(argv[0]) + "\" \"" + dir + "\" " + language + " " +
                                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(shot);
            ok = std::system(cmd.c_str()) == 0 && ok;
        }
    return ok ? 0 : 1;
}
