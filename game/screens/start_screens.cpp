/*
 * Hands the tree a factory for each of the two screens, which ties their links to the game's own
 * fields. The factories run later and hold a plain pointer to the game, so the game must outlive
 * their use.
 */
#include "game/screens/start_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"

namespace pf {

void register_start_screens(eng::SceneTree& tree, Game& game) {
    Game* g = &game;
    auto go = [g](const std::string& screen) { g->goto_screen(screen); };
    tree.register_screen(Splash::SCREEN, [g, go] {
        return std::make_unique<Splash>(
            Splash::Links{g->record().name_asked, g->name_return, Game::MAIN_MENU, NameEntry::SCREEN, go});
    });
    tree.register_screen(NameEntry::SCREEN, [g, go] {
        // The lobby's first slot shows player 1's name too; it follows the new name at once.
        auto save = [g] {
            // The default name is not copied, so the slot keeps what it had. The copy comes before
            // save_progress(), so the slot is up to date when that runs.
            if (g->record().player_name != "SPELER") g->record().player_names[0] = g->record().player_name;
            g->save_progress();
        };
        NameEntry::Links links{g->record().player_name,
                               g->record().name_asked,
                               g->name_return,
                               save,
                               [g] { g->play_ui_click(); },
                               go};
        links.web = g->platform().is_web();
        // Read when the screen is made, not at registration.
        links.pad_connected = !g->platform().controllers().empty();
        return std::make_unique<NameEntry>(std::move(links));
    });
}

}  // namespace pf
