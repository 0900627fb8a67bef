// Runs the phone-controller service in real time without a window, for browser tests of the controller
// page: prints one JSON line per change of the phones and of the pads 100-107, and takes commands on
// stdin: "drive", "menu", "stop", "start", "name SLOT TEXT" (the lobby renames a phone), "quit". Needs the
// ports 8080/8081: run it in tools/netns_run.sh.
//   remote_serve [screen name]
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/remote/remote.h"

namespace {

// Steps the game about sixty times a second and, between steps, reports changes as JSON lines and
// reads commands without blocking. The signal handler reports the phones, while the loop compares
// the pads with the last printed state. The flag drive is shared by the command code and the
// service's hook, so a command changes what the service is told at its next question. The loop
// ends on "quit" or when stdin closes.
struct ServePlatform : pf::GamePlatform {
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override {
        auto d = std::filesystem::temp_directory_path() / "pf_remote_serve";
        std::filesystem::create_directories(d);
        return d.string();
    }
};

// Without indentation the dump stays on one line, as line breaks inside strings are escaped.
// Invalid UTF-8 in a phone's name is replaced instead of throwing, and the flush gets each line
// through a pipe at once.
void say(const nlohmann::json& j) {
    std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    eng::SceneTree tree;
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ServePlatform>())));
    game->record().player_name = argc > 1 ? argv[1] : "JAN";
    bool drive = false;
    pf::RemoteHooks hooks;
    hooks.driving = [&drive] { return drive; };
    auto* remote = static_cast<pf::Remote*>(tree.add_service(std::make_unique<pf::Remote>(hooks)));
    // Connected before start, so no change after the start is missed.
    remote->controllers_changed.connect([remote] {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& c : remote->controllers())
            list.push_back({{"slot", c.slot}, {"name", c.name}, {"kind", c.kind}});
        say({{"controllers", list}});
    });
    if (!remote->start()) return 1;
    say({{"url", remote->page_url()}, {"screen", remote->screen_name()}});
    eng::InputServer& input = eng::InputServer::of(tree);
    // Empty, while pads has eight keys from the first pass on, so the starting state is printed
    // once even with no phone.
    nlohmann::json last = nlohmann::json::object();
    std::string line;
    for (;;) {
        tree.advance(1.0 / 60);
        nlohmann::json pads = nlohmann::json::object();
        for (int d = 100; d < 108; ++d) {
            const auto& s = input.state();
            nlohmann::json p = {{"rt", s.get_joy_axis(d, eng::JOY_AXIS_TRIGGER_RIGHT)},
                                {"lt", s.get_joy_axis(d, eng::JOY_AXIS_TRIGGER_LEFT)},
                                {"x", s.get_joy_axis(d, eng::JOY_AXIS_LEFT_X)}};
            nlohmann::json held = nlohmann::json::array();
            for (int b = 0; b < eng::JOY_BUTTON_COUNT; ++b)
                if (s.is_joy_button_pressed(d, b)) held.push_back(b);
            p["held"] = held;
            pads[std::to_string(d)] = p;
        }
        // A new last_joy_device alone prints nothing; it only goes along with a change in the
        // pads.
        if (pads != last) {
            say({{"pads", pads}, {"last_joy_device", game->pads().last_joy_device}});
            last = pads;
        }
        pollfd in{0, POLLIN, 0};
        if (::poll(&in, 1, 0) > 0) {
            char buf[256];
            ssize_t n = ::read(0, buf, sizeof buf);
            // Zero means the other end closed stdin, so the tool ends with its caller.
            if (n <= 0) break;
            line.append(buf, size_t(n));
            // Bytes without a newline stay in line for the next read: "dri" followed by "ve\n"
            // still makes one "drive".
            for (size_t nl; (nl = line.find('\n')) != std::string::npos; line.erase(0, nl + 1)) {
                std::string cmd = line.substr(0, nl);
                if (cmd == "quit") return 0;
                if (cmd == "drive") drive = true;
                if (cmd == "menu") drive = false;
                if (cmd == "stop") remote->stop();
                if (cmd == "start") remote->start();
                // "name 2 PIET" has its slot digit at index 5 and its text from index 7; a size
                // above 7 means at least one letter of text.
                if (cmd.rfind("name ", 0) == 0 && cmd.size() > 7)
                    remote->set_name_of_device(pf::Remote::DEVICE_BASE + (cmd[5] - '0'), cmd.substr(7));
                // Sent after the command has run, and for unknown commands too; "quit" returns
                // without one.
                say({{"ack", cmd}});
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
}
