/*
 * Registers the two progress screens as factories, so a screen is built when its factory is
 * called, not at registration. The factories hold plain pointers to the game and the progress
 * node, so both must outlive every use of them.
 */
#include "game/progress/progress_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/progress/achievements_screen.h"
#include "game/progress/daily_screen.h"
#include "game/progress/progress.h"

namespace pf {

void register_progress_screens(eng::SceneTree& tree, Game& game, Progress& progress) {
    Game* g = &game;
    Progress* p = &progress;
    auto click = [g] { g->play_ui_click(); };
    auto go = [g](const std::string& s) { g->goto_screen(s); };
    tree.register_screen(DailyScreen::SCREEN, [p, click, go] {
        return std::make_unique<DailyScreen>(DailyScreen::Links{*p, click, go});
    });
    tree.register_screen(AchievementsScreen::SCREEN, [p, click, go] {
        return std::make_unique<AchievementsScreen>(AchievementsScreen::Links{*p, click, go});
    });
}

}  // namespace pf
