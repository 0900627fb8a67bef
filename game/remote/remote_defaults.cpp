/*
 * Supplies the live answers for hooks left empty: a name for this screen, and whether a match is
 * being driven right now. Both accept a null tree.
 */
#include "game/remote/remote_defaults.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/os.h"
#include "engine/core/utf8.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/core/match_context.h"
#include "game/match/arena.h"
#include "game/match/hud.h"
#include "game/remote/phone_text.h"

namespace pf {

std::string default_screen_name(eng::SceneTree* tree) {
    Game* game = tree ? tree->ext<MatchContext>().game() : nullptr;
    // "SPELER" counts as no name, so the device's model is used instead.
    if (game && !game->record().player_name.empty() && game->record().player_name != "SPELER") {
        std::string format = game->platform().translate("%s'S SCHERM");
        size_t at = format.find("%s");
        if (at == std::string::npos) return format;
        // The name is spliced in by hand, so other percent signs in a translation stay plain text.
        // "ANNA" gives "ANNA'S SCHERM".
        return format.substr(0, at) + game->record().player_name + format.substr(at + 2);
    }
    std::string model = eng::Os::model_name();
    if (model.empty() || model == "GenericDevice") model = eng::Os::os_name();
    return eng::utf8_upper(model);
}

bool match_is_driving(eng::SceneTree* tree) {
    if (!tree) return false;
    std::string screen = tree->current_screen_name();
    if (screen != "arena" && screen != "net_arena") return false;
    eng::Node* root = tree->current_screen();
    if (!root) return false;
    Hud* hud = nullptr;
    if (auto* arena = dynamic_cast<Arena*>(root)) hud = dynamic_cast<Hud*>(arena->hud);
    if (!hud) hud = root->find_child_of_type<Hud>();
    // An arena without a HUD counts as driving, since nothing can be paused there.
    return !(hud && hud->is_paused());
}

}  // namespace pf
