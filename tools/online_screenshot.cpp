// Renders the online screen's views headless and writes PNGs to docs/screenshots/ at 1280x720 and 844x390:
// online_browse (games listed: joinable, full, running, another version), online_browse_many (more games
// than fit, scrolled), online_browse_empty, online_connecting, online_ip, online_create, online_create_busy
// (the game port taken), online_room_host and online_room_client (a teams game of two devices in this
// process, on 127.0.0.1) and online_error (a refused join's text). Nothing is sent beyond 127.0.0.1.
//   online_screenshot [out_dir]      (one process per picture: online_screenshot DIR VIEW WIDTH HEIGHT)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/net/net_context.h"
#include "engine/net/udp_socket.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "game/net/online_menu.h"
#include "shot_support.h"
#include "tools/lan_device.h"

namespace {

// Draws the online menu in its different states, with a process of its own for each picture.
// Without a view name main runs itself once per view and size; with one it calls shoot, which
// builds the tree, game, network service and menu. shoot then brings the menu into the wanted
// state with made-up listings, direct calls on the menu or a real second device, runs some frames
// and saves the picture. The names here serve both as the command-line argument and as part of the
// file name.
constexpr const char* VIEWS[] = {"browse", "browse_many", "browse_empty", "connecting",  "ip",
                                 "create", "create_busy", "room_host",    "room_client", "error"};

// Keeps its data in a folder of its own under the temporary directory. data_dir may be called
// repeatedly, as create_directories accepts a folder that exists.
struct ShotPlatform : pf::GamePlatform {
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override {
        auto d = std::filesystem::temp_directory_path() / "pf_online_screenshot";
        std::filesystem::create_directories(d);
        return d.string();
    }
};

// Finders and hosts that touch nothing but the loopback and never broadcast.
void keep_to_loopback(pf::Net& net) {
    net.browser()->options = {"", 9, {}, 0, [] { return uint64_t(100000); }};
    // Port 0 lets the system choose a free port, so whoever joins must ask the host's link for the
    // real one.
    net.host_options.port = 0;
    net.host_options.discovery.reset();
}

// Encodes each game as a LAN message and hands it to the browser as if it had come in from the
// network, then emits games_changed once with the complete list.
void list_games(pf::Net& net, int count) {
    struct Row {
        const char* name;
        const char* mode;
        const char* table;
        int n, max;
        const char* status;
        int proto;
    };
    const Row rows[] = {
        {"KEES'S TAFEL", "ffa", "kitchen", 1, 4, "wait", pf::NetProto::PROTOCOL},
        {"ANOUK'S TAFEL", "teams", "pool", 4, 4, "wait", pf::NetProto::PROTOCOL},
        {"BRAM'S TAFEL", "duel", "carousel", 2, 2, "play", pf::NetProto::PROTOCOL},
        {"OUDE VERSIE", "ffa", "desk", 1, 4, "wait", pf::NetProto::PROTOCOL + 1},
        {"DE ALLERLANGSTE NAAM OOIT", "teams", "bathroom", 3, 4, "wait", pf::NetProto::PROTOCOL}};
    for (int i = 0; i < count; ++i) {
        // The rows repeat after five. For i = 7 the third row supplies mode, table and players,
        // while the name becomes TAFEL 8 and the sender's address ends in 27.
        const Row& r = rows[size_t(i) % std::size(rows)];
        eng::Dictionary g =
            pf::LanMessages::game_info(i < int(std::size(rows)) ? r.name : "TAFEL " + std::to_string(i + 1),
                                       r.mode, r.table, r.n, r.max, r.status, pf::NetProto::GAME_PORT);
        // Set after game_info, so that the row's own protocol number is the one encoded; one row
        // uses a different number to look like another version.
        g.set("proto", r.proto);
        net.browser()->take(pf::NetProto::encode(g), "192.168.1." + std::to_string(20 + i));
    }
    net.browser()->games_changed.emit(net.browser()->list());
}

bool shoot(const std::string& dir, const std::string& view, int width, int height) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    eng::ui::install_ui(stage->tree);
    auto* game = static_cast<pf::Game*>(
        stage->tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    game->record().player_name = "KEES";
    auto* net = static_cast<pf::Net*>(stage->tree.add_service(std::make_unique<pf::Net>()));
    keep_to_loopback(*net);
    pf::UiKit::attach(stage->tree);
    pf::register_online_screen(stage->tree);
    stage->tree.register_screen("mode_select", [] { return std::make_unique<eng::Node>("ModeSelect"); });
    // Must come before goto_screen, so that the message is already there when the menu opens.
    if (view == "error") game->net_message = "version";
    game->goto_screen(pf::OnlineMenu::SCREEN);
    stage->fit();
    stage->frame();
    auto* menu = dynamic_cast<pf::OnlineMenu*>(stage->tree.current_screen());
    if (!menu) {
        std::fprintf(stderr, "no online screen\n");
        return false;
    }
    // The other device of the room pictures, stepped with this one.
    std::unique_ptr<pf::lan_tool::LanDevice> other;
    // Steps this device first and then the other one. While there is no other device it simply
    // runs frames, so every view can use it.
    auto both = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            stage->frame();
            if (other) other->run.step(1);
        }
    };
    // Declared out here rather than in the branch that binds it, so the port stays taken until the
    // picture is saved.
    eng::UdpSocket squatter(stage->tree.ext<eng::NetContext>());
    if (view == "browse") list_games(*net, 5);
    if (view == "browse_many") {
        list_games(*net, 20);
        // Two frames run before the scroll, to let the menu take in the twenty games.
        both(2);
        menu->scroll_list(3);
    }
    if (view == "connecting") menu->join("127.0.0.1", 9);
    if (view == "ip") menu->show_ip();
    if (view == "create") menu->show_create();
    if (view == "create_busy") {
        // Binds any free port and then gives that same number to the host options, so make_game
        // meets a port that is in use.
        squatter.bind(0);
        net->host_options.port = squatter.local_port();
        menu->show_create();
        menu->make_game("KEES'S TAFEL");
    }
    if (view == "room_host" || view == "room_client") {
        other = std::make_unique<pf::lan_tool::LanDevice>("online_shot_other",
                                                          view == "room_host" ? "ANOUK" : "BRAM");
        // The menu in the picture belongs to net, so the view decides which side net plays: host
        // in room_host, client in room_client.
        pf::Net& host = view == "room_host" ? *net : *other->net;
        pf::Net& client = view == "room_host" ? *other->net : *net;
        if (view == "room_client") keep_to_loopback(host);
        // A true result means that hosting failed. Both cases pass net's options, which already
        // hold port 0 and no discovery.
        if (host.host_game(view == "room_host" ? "KEES'S TAFEL" : "BRAM'S TAFEL", "teams", "pool", 1,
                           net->host_options)) {
            std::fprintf(stderr, "cannot host\n");
            return false;
        }
        if (view == "room_host") menu->show_room();
        client.join("127.0.0.1", host.host_node()->link()->local_port());
        // my_pid stays negative until the host has let the client in. The loop steps both devices
        // one frame at a time, at most 300 times, and stops as soon as the number arrives.
        for (int i = 0; i < 300 && client.my_pid < 0; ++i) both(1);
        if (client.my_pid < 0) {
            std::fprintf(stderr, "the client did not join\n");
            return false;
        }
    }
    both(40);
    // If the game has moved on to another screen, the picture would show the wrong thing, so none
    // is saved.
    if (menu != stage->tree.current_screen()) return false;
    return stage->save(dir + "/online_" + view + "_" + shot::size_tag(width, height) + ".png");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    shot::private_data_dir("online_screenshot");
    if (argc == 5) return shoot(dir, argv[2], std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    bool ok = true;
    // run_self stands before ok in the condition, so the remaining pictures are still made after
    // one has failed.
    for (const char* view : VIEWS)
        for (auto [w, h] : shot::SIZES)
            ok = shot::run_self({dir, view, std::to_string(w), std::to_string(h)}) && ok;
    return ok ? 0 : 1;
}
