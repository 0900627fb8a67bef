#include "game/screens/menu_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/screens/car_select.h"
#include "game/screens/main_menu.h"
#include "game/screens/menu_game.h"
#include "game/screens/mode_select.h"
#include "game/screens/screen_names.h"
#include "game/screens/tutorial.h"

namespace pf {

namespace {

constexpr const char* ARENA = "arena";

// Stands in for the table choice: the match starts on the table chosen last.
class TableStandIn : public eng::Node {
  public:
    explicit TableStandIn(Game& game) : eng::Node("TableSelect"), game_(game) {}

  protected:
    void _ready() override {
        if (!tree() || !tree()->has_screen(ARENA)) return;
        game_.reset_match();
        game_.goto_screen(ARENA);
    }

  private:
    Game& game_;
};

}  // namespace

void register_menu_screens(eng::SceneTree& tree, Game& game) {
    // The menus put translated pieces together themselves (a label and its value, a rule and a count).
    UiKit::attach(tree);
    Game* g = &game;
    tree.register_screen(MainMenu::SCREEN, [g] { return std::make_unique<MainMenu>(MenuGame(*g)); });
    tree.register_screen(ModeSelect::SCREEN, [g] { return std::make_unique<ModeSelect>(MenuGame(*g)); });
    tree.register_screen(CarSelect::SCREEN, [g] { return std::make_unique<CarSelect>(MenuGame(*g)); });
    tree.register_screen(Tutorial::SCREEN, [g] { return std::make_unique<Tutorial>(MenuGame(*g)); });
    if (!tree.has_screen(screen::TABLE_SELECT))
        tree.register_screen(screen::TABLE_SELECT, [g] { return std::make_unique<TableStandIn>(*g); });
}

}  // namespace pf
