// One device of a LAN game in real time without a window or sound: the real Game, Progress and Net with
// every screen the program registers, driven by a few commands, printing one JSON line per change of what
// the device shows (screen, online view and status, room, games found, toasts, the victory screen's
// buttons, and on a host the cars of the match once a second). For the multi-process scenario tests.
//   lan_peer DATA_DIR [--name NAME] [--lang en] [--speed N] [--loopback PORT] [COMMAND]...
// Commands (from the arguments first, then stdin, one a line):
//   host [NAME]            the online screen's SPEL MAKEN, then MAKEN (with NAME typed when given)
//   join [ADDRESS[:PORT]]  the first joinable game of the list as it appears, or a typed address
//   options MODE TABLE [SIZE]  the room's options (host); start MODE TABLE [SIZE]: the same, then START
//   drive STEER THROTTLE [BOOST]   held from now on (drive 0 0 lets go)
//   press TEXT             a visible, enabled button whose text is TEXT or its translation
//   wait SCREEN [SECONDS]  later commands wait until SCREEN shows (default 30 s; "timeout" when not)
//   sleep SECONDS, swap (TEAM WISSELEN), cancel (the back input), stop (STOPPEN in a match, else leaving
//   the game), quit
// --loopback PORT keeps everything on 127.0.0.1 and the given ports (game PORT, announcements PORT+1, probes
// PORT+2) and never broadcasts: for a run outside a network namespace of its own. --speed N plays N frames
// of the game per frame of real time (a host that gets through its match sooner; the network runs in real
// time whatever the speed).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/net/net.h"
#include "game/net/online_menu.h"
#include "game/net/online_rules.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/game_screens.h"
#include "game/screens/victory.h"
#if __has_include("game/net/net_arena.h")
#include "game/net/net_arena.h"
#define PF_HAS_NET_ARENA 1
#endif

namespace {

using nlohmann::json;

struct PeerPlatform : pf::GamePlatform {
    PeerPlatform(std::string dir, std::string lang) : dir_(std::move(dir)), lang_(std::move(lang)) {}
    bool is_web() const override { return false; }
    bool is_desktop() const override { return true; }
    std::string system_language() const override { return lang_; }
    std::string data_dir() const override { return dir_; }
    void set_frame_cap(int) override {}
    std::vector<pf::ControllerInfo> controllers() const override { return {}; }
    bool controller_connected(int) const override { return false; }
    void install_mapping(const std::string&) override {}
    void start_vibration(int, double, double, double) override {}
    void vibrate_handheld(int) override {}
    void make_ui_sound_players() override {}
    void play_click() override {}
    void play_focus() override {}
    std::string dir_, lang_;
};

void say(const json& j) {
    std::printf("%s\n", j.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

std::vector<eng::ui::Button*> visible_buttons(eng::Node* root) {
    std::vector<eng::ui::Button*> out;
    if (!root) return out;
    root->visit_descendants(true, [&](eng::Node* n) {
        if (auto* b = dynamic_cast<eng::ui::Button*>(n); b && b->is_visible_in_tree()) out.push_back(b);
        return true;
    });
    return out;
}

struct Peer {
    eng::SceneTree tree;
    pf::Game* game = nullptr;
    pf::Net* net = nullptr;
    std::deque<std::string> queue;
    // What later commands wait for: a screen by a deadline, or a time.
    std::string wait_screen;
    double wait_until = -1.0;
    double clock = 0.0;
    double steer = 0.0;
    int throttle = 0;
    bool boost = false;
    bool join_from_list = false;
    double next_cars = 0.0;
    json last_screen, last_online, last_room, last_games, last_victory;
    eng::ui::Label* toast_label = nullptr;
    std::string toast_text;
    bool toast_shown = false;

    pf::OnlineMenu* online() { return dynamic_cast<pf::OnlineMenu*>(tree.current_screen()); }

    bool press(const std::string& text) {
        const std::string shown = pf::UiKit::t(text);
        for (eng::ui::Button* b : visible_buttons(tree.current_screen()))
            if ((b->text() == text || b->text() == shown) && !b->is_disabled()) {
                b->pressed.emit();
                return true;
            }
        json names = json::array();
        for (eng::ui::Button* b : visible_buttons(tree.current_screen())) names.push_back(b->text());
        say({{"error", "no button " + text}, {"buttons", names}});
        return false;
    }

    void to_online() {
        if (!online()) {
            game->goto_screen(pf::OnlineMenu::SCREEN);
            tree.advance(1.0 / 60);
        }
    }

    // Whether the command is done (false: it stays at the front of the queue and is tried next frame).
    bool run(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (verb.empty() || verb[0] == '#') return true;
        if (verb == "quit") {
            net->leave();
            std::exit(0);
        }
        if (verb == "host") {
            to_online();
            if (pf::OnlineMenu* m = online()) {
                m->show_create();
                if (rest.empty())
                    press("MAKEN");
                else
                    m->make_game(rest);
            }
        } else if (verb == "join") {
            to_online();
            if (pf::OnlineMenu* m = online()) {
                if (rest.empty()) {
                    m->show_browse();
                    join_from_list = true;
                } else {
                    m->connect_typed(rest);
                }
            }
        } else if (verb == "start" || verb == "options") {
            std::istringstream a(rest);
            std::string mode, table;
            int size = 0;
            a >> mode >> table >> size;
            net->set_room_options({{"mode", mode}, {"table", table}, {"size", size}});
            tree.advance(1.0 / 60);
            if (verb == "start") press("START");
        } else if (verb == "drive") {
            std::istringstream a(rest);
            int b = 0;
            a >> steer >> throttle >> b;
            boost = b != 0;
        } else if (verb == "press") {
            press(rest);
        } else if (verb == "cancel") {
            // The keyboard's escape, the back input of every screen.
            auto& input = eng::InputServer::of(tree);
            input.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_ESCAPE, true, SDLK_ESCAPE));
            tree.advance(1.0 / 60);
            input.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_ESCAPE, false, SDLK_ESCAPE));
        } else if (verb == "swap") {
            press("TEAM WISSELEN");
        } else if (verb == "stop") {
            if (auto* hud =
                    tree.current_screen() ? tree.current_screen()->find_child_of_type<pf::Hud>() : nullptr) {
                hud->set_paused(true);
                press("STOPPEN");
            } else {
                net->leave();
                game->goto_screen(pf::OnlineMenu::SCREEN);
            }
        } else if (verb == "wait") {
            std::istringstream a(rest);
            double seconds = 30.0;
            a >> wait_screen >> seconds;
            wait_until = clock + seconds;
        } else if (verb == "sleep") {
            wait_screen.clear();
            wait_until = clock + std::atof(rest.c_str());
        } else {
            say({{"error", "unknown command " + verb}});
        }
        say({{"ack", verb}});
        return true;
    }

    void run_queue() {
        while (!queue.empty()) {
            if (wait_until >= 0.0) {
                const bool reached = !wait_screen.empty() && tree.current_screen_name() == wait_screen;
                if (!reached && clock < wait_until) return;
                if (!wait_screen.empty()) say({{reached ? "waited" : "timeout", wait_screen}});
                wait_until = -1.0;
                wait_screen.clear();
            }
            const std::string line = queue.front();
            queue.pop_front();
            run(line);
        }
    }

    void join_first_listed() {
        if (!join_from_list) return;
        pf::OnlineMenu* m = online();
        if (!m || m->view() != "browse") return;
        for (const eng::Variant& g : net->browser()->list()) {
            const eng::Dictionary& d = g.as_dict();
            if (!pf::OnlineRules::joinable(d)) continue;
            join_from_list = false;
            m->join(d.get_string("ip"), int(d.get_int("port", pf::NetProto::GAME_PORT)));
            return;
        }
    }

    void report() {
        eng::Node* screen = tree.current_screen();
        json s = {{"screen", tree.current_screen_name()}, {"online", game->setup().net_online}};
        if (s != last_screen) say(last_screen = s);

        if (pf::OnlineMenu* m = online()) {
            json buttons = json::array();
            for (eng::ui::Button* b : m->buttons())
                if (b->is_visible_in_tree()) buttons.push_back(b->text());
            json o = {{"view", m->view()},
                      {"status", m->status_text()},
                      {"rows", m->content_texts()},
                      {"buttons", buttons}};
            if (o != last_online) say(last_online = o);
        } else {
            last_online = nullptr;
        }

        json players = json::array();
        for (const eng::Variant& v : net->room.get_array("players")) {
            const eng::Dictionary& p = v.as_dict();
            players.push_back({{"pid", p.get_int("pid", -1)},
                               {"name", p.get_string("name")},
                               {"car", p.get_string("car")},
                               {"team", p.get_int("team")}});
        }
        json r = {{"room", players},
                  {"room_status", net->room.get_string("status")},
                  {"mode", net->room.get_string("mode")},
                  {"me", net->my_pid}};
        if (r != last_room) say(last_room = r);

        json games = json::array();
        for (const eng::Variant& v : net->browser()->list()) {
            const eng::Dictionary& g = v.as_dict();
            games.push_back(
                {{"name", g.get_string("name")}, {"ip", g.get_string("ip")}, {"port", g.get_int("port")}});
        }
        if (json gl = {{"games", games}}; gl != last_games) say(last_games = gl);

        auto* hud = screen ? screen->find_child_of_type<pf::Hud>() : nullptr;
        eng::ui::Label* label = hud ? hud->toast() : nullptr;
        const bool shown = label && label->is_visible_in_tree() && !label->text().empty();
        if (shown && (!toast_shown || label != toast_label || label->text() != toast_text))
            say({{"toast", label->text()}});
        toast_label = label;
        toast_text = label ? label->text() : "";
        toast_shown = shown;

        if (auto* v = dynamic_cast<pf::Victory*>(screen)) {
            json vj = {{"victory", game->match().match_winner},
                       {"buttons",
                        {v->menu_button() ? v->menu_button()->text() : "",
                         v->second_button() ? v->second_button()->text() : ""}}};
            if (vj != last_victory) say(last_victory = vj);
        } else {
            last_victory = nullptr;
        }

        if (auto* a = dynamic_cast<pf::Arena*>(screen); a && clock >= next_cars) {
            next_cars = clock + 1.0;
            json cars = json::array();
            for (pf::Car* c : a->cars) {
                const eng::Vec3 p = c->global_position();
                cars.push_back({{"pid", c->player_index},
                                {"x", std::round(p.x * 100) / 100},
                                {"z", std::round(p.z * 100) / 100},
                                {"alive", c->alive},
                                {"ai", c->find_child("NetAi", false) != nullptr}});
            }
            say({{"cars", cars}, {"round", game->match().round_number}});
        }
    }

    void frame(double dt) {
        clock += dt;
        game->touch().touch_steer = steer;
        game->touch().touch_throttle = throttle;
        game->touch().touch_boost = boost;
        tree.advance(dt);
        join_first_listed();
        run_queue();
        report();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: lan_peer DATA_DIR [--name NAME] [--lang en] [--loopback PORT] [COMMAND]...\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    std::string name = "SPELER", lang = "nl";
    int loopback_port = 0;
    int speed = 1;
    std::deque<std::string> commands;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (a == "--lang" && i + 1 < argc)
            lang = argv[++i];
        else if (a == "--speed" && i + 1 < argc)
            speed = std::max(1, std::atoi(argv[++i]));
        else if (a == "--loopback" && i + 1 < argc)
            loopback_port = std::atoi(argv[++i]);
        else
            commands.push_back(a);
    }

    Peer peer;
    eng::ui::install_ui(peer.tree);
    pf::Hud::install(peer.tree);
    peer.game = static_cast<pf::Game*>(
        peer.tree.add_service(std::make_unique<pf::Game>(std::make_unique<PeerPlatform>(argv[1], lang))));
    peer.game->record().player_name = name;
    peer.game->record().name_asked = true;
    auto* progress = static_cast<pf::Progress*>(
        peer.tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*peer.game))));
    peer.net = static_cast<pf::Net*>(peer.tree.add_service(std::make_unique<pf::Net>()));
    if (loopback_port > 0) {
        const auto port = uint16_t(loopback_port);
        peer.net->host_options.port = port;
        peer.net->host_options.discovery =
            pf::DiscoveryOptions{uint16_t(port + 2), "127.0.0.1", uint16_t(port + 1)};
        peer.net->browser()->options = {"", uint16_t(port + 2), {"127.0.0.1"}, 0, {}};
    }
    pf::register_game_screens(peer.tree, *peer.game, *progress);
    pf::register_online_screen(peer.tree);
#ifdef PF_HAS_NET_ARENA
    pf::register_net_arena_screen(peer.tree);
#endif
    peer.tree.ext<eng::ui::UiRoot>().fit_to_window(eng::Vec2(1280, 720));
    peer.game->goto_screen(pf::Game::MAIN_MENU);
    peer.queue = std::move(commands);

    using clock = std::chrono::steady_clock;
    const auto frame_time = std::chrono::microseconds(16667);
    auto next = clock::now();
    std::string pending;
    bool stdin_open = true;
    for (;;) {
        if (stdin_open) {
            pollfd in{0, POLLIN, 0};
            while (::poll(&in, 1, 0) > 0) {
                char buf[512];
                const ssize_t n = ::read(0, buf, sizeof buf);
                if (n <= 0) {
                    stdin_open = false;
                    break;
                }
                pending.append(buf, size_t(n));
                for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                    peer.queue.push_back(pending.substr(0, nl));
            }
        }
        for (int i = 0; i < speed; ++i) peer.frame(1.0 / 60);
        next += frame_time;
        const auto now = clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > std::chrono::milliseconds(200))
            next = now;  // a slow stretch is not made up in a burst
    }
}
