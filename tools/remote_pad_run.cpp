// Runs the controller role in real time without a window, for the two-process test against
// tools/remote_serve: prints one JSON line per change of what the controller shows, and takes commands
// on stdin: "pick N" (the Nth listed screen), "down ID FINGER", "up FINGER", "steer FINGER FRACTION"
// (moves a finger on the slider, -1..1 of its half), "swap", "quit". The surface is 1280x720.
//   remote_pad_run DATA_DIR [player name]
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/remote/remote_pad.h"

namespace {

// Lets another program work the remote controller through pipes. Each pass of main's loop advances
// the screen by one frame, prints a JSON snapshot if it differs from the last one, and carries out
// the commands that have arrived on stdin. Finger commands go through the UI root as touch events,
// aimed at positions looked up in the pad's current controls. The loop ends with 0 on quit or when
// input closes, and with 1 when the controller screen is no longer the current one.
struct RunPlatform : pf::GamePlatform {
    explicit RunPlatform(std::string dir) : dir_(std::move(dir)) {}
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override { return dir_; }
    std::string dir_;
};

// Invalid UTF-8 in a name is replaced, because dump would throw on it by default. The flush
// matters because stdout is buffered in blocks when it is a pipe, and the reader would wait for
// lines that had not left yet.
void say(const nlohmann::json& j) {
    std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

// Expects channels from 0 to 1 and rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128,
// written 80. The buffer holds exactly the seven characters and the closing zero.
std::string hex(eng::Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                  int(c.b * 255 + 0.5f));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::filesystem::create_directories(argv[1]);
    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<RunPlatform>(argv[1]))));
    game->record().player_name = argc > 2 ? argv[2] : "SPELER";
    pf::UiKit::attach(tree);
    pf::register_remote_pad(tree);
    // A bare node under this name; if the game goes there, the cast in the loop fails and the
    // process ends with 1.
    tree.register_screen("remote_screen", [] { return std::make_unique<eng::Node>("RemoteScreen"); });
    game->goto_screen(pf::RemotePad::SCREEN);
    ui.fit_to_window(eng::Vec2(1280, 720));
    nlohmann::json last;
    std::string line;
    for (;;) {
        tree.advance(1.0 / 60);
        auto* pad = dynamic_cast<pf::RemotePad*>(tree.current_screen());
        if (!pad) return 1;
        ui.layout();
        const pf::PadLook& look = pad->look();
        nlohmann::json now = {{"list", pad->screen_lines()},
                              {"pad", pad->showing_pad()},
                              {"connected", pad->link().connected()},
                              {"slot", look.slot},
                              {"label", look.label},
                              {"colour", hex(look.colour)},
                              {"driving", pad->pad().driving()},
                              {"name", game->record().player_name},
                              {"toast", pad->toast()}};
        // last starts as JSON null, which never equals an object, so the first pass always prints.
        if (now != last) {
            say(now);
            last = now;
        }
        pollfd in{0, POLLIN, 0};
        // A timeout of 0 makes poll return at once, so waiting for commands never holds up the
        // frames.
        if (::poll(&in, 1, 0) > 0) {
            char buf[256];
            ssize_t n = ::read(0, buf, sizeof buf);
            // Zero bytes mean that the other side closed the pipe, which ends the run like quit
            // does.
            if (n <= 0) break;
            line.append(buf, size_t(n));
            // A read may hold several commands or part of one. Complete lines are handled and cut
            // off, and the rest waits in line: "pi" followed by "ck 0" and a newline still makes
            // one pick.
            for (size_t nl; (nl = line.find('\n')) != std::string::npos; line.erase(0, nl + 1)) {
                std::istringstream cmd(line.substr(0, nl));
                std::string verb;
                cmd >> verb;
                // Finds a control by id and can also copy it out. An unknown id gives a point far
                // outside the surface, so the touch lands on nothing.
                auto centre = [&](const std::string& id, pf::PadControl* out = nullptr) {
                    for (const pf::PadControl& c : pad->pad().controls())
                        if (c.id == id) {
                            if (out) *out = c;
                            return c.centre;
                        }
                    return eng::Vec2(-1000);
                };
                if (verb == "quit") return 0;
                if (verb == "pick") {
                    size_t index = 0;
                    cmd >> index;
                    std::vector<std::string> lines = pad->screen_lines();
                    // N counts from 0 in the list printed under "list". A number past the end, or
                    // a line without a button, does nothing.
                    if (index < lines.size())
                        if (eng::ui::Button* b = pad->button(lines[index])) b->pressed.emit();
                } else if (verb == "down") {
                    std::string id;
                    int finger = 0;
                    cmd >> id >> finger;
                    ui.handle_event(eng::InputEvent::touch(finger, true, centre(id)));
                } else if (verb == "up") {
                    int finger = 0;
                    cmd >> finger;
                    ui.handle_event(eng::InputEvent::touch(finger, false, eng::Vec2(0)));
                } else if (verb == "steer") {
                    int finger = 0;
                    float fraction = 0;
                    cmd >> finger >> fraction;
                    pf::PadControl slider;
                    centre("steer", &slider);
                    // Stays 60 short of each end of the slider. With a width of 520, a fraction of
                    // 0.5 lands 0.5 x (260 - 60) = 100 to the right of the centre.
                    const eng::Vec2 at = slider.centre + eng::Vec2(fraction * (slider.size.x / 2 - 60), 0);
                    ui.handle_event(eng::InputEvent::touch_drag(finger, at, eng::Vec2(1, 0)));
                } else if (verb == "swap") {
                    // Uses finger 9 for a complete tap within one pass, so that number should not
                    // be held down by another command.
                    ui.handle_event(eng::InputEvent::touch(9, true, centre("swap")));
                    ui.handle_event(eng::InputEvent::touch(9, false, centre("swap")));
                }
                // Sent for unknown verbs as well, so it says that the line was read, not that it
                // had an effect. quit returns before reaching it.
                say({{"ack", verb}});
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
}
