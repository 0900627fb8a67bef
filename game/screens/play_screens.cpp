/*
 * Registers the table choice and the victory screen, each with a factory that fills a Links struct
 * of callbacks. The screens thus reach the game only through those links. The factories and
 * callbacks keep plain pointers to the game and the tree, so both must outlive them.
 */
#include "game/screens/play_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/services.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/match_render.h"
#include "game/screens/table_select.h"
#include "game/screens/victory.h"

namespace pf {

namespace {

constexpr const char* LOBBY = "lobby";
constexpr const char* CAR_SELECT = "car_select";
constexpr const char* ONLINE = "online";

// Null when the root has no "Net" node or when that node is not a NetService.
NetService* net_of(eng::SceneTree& tree) {
    return dynamic_cast<NetService*>(tree.root()->get_node(std::string("Net")));
}

}  // namespace

void register_play_screens(eng::SceneTree& tree, Game& game) {
    Game* g = &game;
    eng::SceneTree* t = &tree;
    tree.register_screen(TableSelect::SCREEN, [g, t] {
        // Filled by position, so the order here must match the members of TableSelect::Links.
        TableSelect::Links links{
            g->setup().selected_table,
            g->settings().table_size_idx,
            [g] { return g->settings().table_size_text(); },
            [g] { g->save_settings(); },
            [g] { g->reset_match(); },
            [g] { g->play_ui_click(); },
            [g] { return std::string(g->setup().mode == "multi" ? LOBBY : CAR_SELECT); },
            [g](const std::string& s) { g->goto_screen(s); },
            {},
            MatchRender::of(*t).renderer,
        };
        return std::make_unique<TableSelect>(std::move(links));
    });
    tree.register_screen(Victory::SCREEN, [g, t] {
        Victory::Links links;
        links.view = make_victory_view(*g);
        links.lan_game = [g] { return g->setup().net_online; };
        links.car = [g](const std::string& id) { return UiKit::car_model_race(id, *g); };
        // Looked up each time the screen is made, not once at registration.
        links.renderer = MatchRender::of(*t).renderer;
        links.menu = [g, t] {
            // A LAN game is left before the menu shows, so the local line-up and modes come back.
            if (g->setup().net_online)
                if (NetService* net = net_of(*t)) net->leave();
            g->goto_screen(Game::MAIN_MENU);
        };
        // Reads the mode when called. A LAN game goes back to the online screen with nothing reset
        // here; a local one is set up afresh before the arena opens.
        links.again = [g] {
            if (g->setup().net_online) {
                g->goto_screen(ONLINE);
                return;
            }
            if (g->setup().mode == "tournament")
                g->start_tournament();
            else
                g->reset_match();
            g->goto_screen(Arena::SCREEN);
        };
        links.cancel = [g] { g->goto_screen(g->setup().net_online ? ONLINE : Game::MAIN_MENU); };
        links.sound = [g](const std::string& name) { g->event(name); };
        links.unlocks_shown = [g] { g->match().new_unlocks.clear(); };
        return std::make_unique<Victory>(std::move(links));
    });
}

}  // namespace pf
