// Renders the big-screen view headless at 1280x720 with the service started and writes a PNG; prints the
// page address, so a check can read the QR code back with zbarimg. Needs the ports 8080/8081 free: run it
// inside tools/netns_run.sh.   remote_screen_screenshot [out.png [phones|none [width height]]]
// With "phones", five phones join first (one without a name), so the list shows its slot colours. The
// picture is 1280x720 unless a size is given (844 390 for a phone-sized screen).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/net/net_context.h"
#include "engine/net/websocket.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/remote/remote.h"
#include "game/remote/remote_screen.h"

namespace {

struct ShotPlatform : pf::GamePlatform {
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override {
        auto d = std::filesystem::temp_directory_path() / "pf_remote_screen_screenshot";
        std::filesystem::create_directories(d);
        return d.string();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string out =
        argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots/remote_screen.png";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int width = argc > 4 ? std::atoi(argv[3]) : 1280, height = argc > 4 ? std::atoi(argv[4]) : 720;
    if (width < 16 || height < 16 || width > 8192 || height > 8192) return 2;
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;
    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    game->record().player_name = "JAN";
    auto* remote = static_cast<pf::Remote*>(tree.add_service(std::make_unique<pf::Remote>()));
    pf::UiKit::attach(tree);
    pf::register_remote_screen(tree);
    game->goto_screen(pf::RemoteScreen::SCREEN);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));
    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    for (int i = 0; i < 3; ++i) frame();
    auto* screen = dynamic_cast<pf::RemoteScreen*>(tree.current_screen());
    eng::ui::Button* big = screen ? screen->button("DIT IS HET GROTE SCHERM") : nullptr;
    if (!big) {
        std::fprintf(stderr, "no role choice\n");
        return 1;
    }
    big->pressed.emit();
    for (int i = 0; i < 10; ++i) frame();
    if (!remote->running()) {
        std::fprintf(stderr, "the service did not start\n");
        return 1;
    }
    std::vector<eng::WebSocketClient> phones;
    if (argc > 2 && std::string(argv[2]) == "phones") {
        // One after another, so each takes the next slot; every wait is bounded.
        const char* names[] = {"jan", "", "piet", "anna", "klaas"};
        for (const char* name : names) {
            phones.emplace_back(tree.ext<eng::NetContext>());
            eng::WebSocketClient& phone = phones.back();
            if (phone.connect("ws://127.0.0.1:8081/")) return 1;
            for (int i = 0; i < 500 && !phone.is_open(); ++i) frame();
            phone.send_text(std::string(R"({"t":"hello","kind":"web","id":"shot)") +
                            std::to_string(phones.size()) + R"(","name":")" + name + "\"}");
            for (int i = 0; i < 500 && remote->controllers().size() < phones.size(); ++i) frame();
        }
        if (remote->controllers().size() != phones.size()) {
            std::fprintf(stderr, "the phones did not join\n");
            return 1;
        }
        for (int i = 0; i < 5; ++i) frame();
    }
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    if (!eng::save_frame_png(*renderer, width, height, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", remote->page_url().c_str());
    remote->stop();
    return 0;
}
