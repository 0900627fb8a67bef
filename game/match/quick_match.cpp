#include "game/match/quick_match.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/ui_kit.h"
#include "game/match/match_display.h"
#include "game/match/match_render.h"
#include "game/match/modes/mode_controllers.h"

namespace pf {

namespace {

// Stands in for a screen the menus will build: it names the match winner (an empty screen would leave the
// player wondering whether the game hung) and after a pause starts a new quick match.
class MatchRestart : public eng::ui::CanvasLayer {
  public:
    MatchRestart(std::string name, double seconds)
        : eng::ui::CanvasLayer(std::move(name)), seconds_(seconds) {
        process_mode = eng::ProcessMode::Always;
    }

  protected:
    void _enter_tree() override {
        eng::ui::CanvasLayer::_enter_tree();
        // Entering the tree again must not add a second label or start a second timer.
        if (started_) return;
        started_ = true;
        if (auto* g = MatchContext::game_of(*this); g && !g->match().match_winner.empty()) {
            UiKit::attach(*tree());
            // Added before the label so that the winner's name is drawn over it.
            auto* back = add<eng::ui::ColorRect>(COLOR_NAVY, "Backdrop");
            back->set_anchors_and_offsets_preset(eng::ui::LayoutPreset::FullRect);
            auto winner = UiKit::label(g->car_title(g->match().match_winner), 120, COLOR_YELLOW, 24);
            winner->set_name("Winner");
            winner->set_anchors_and_offsets_preset(eng::ui::LayoutPreset::FullRect);
            winner->horizontal_alignment = eng::ui::HAlign::Center;
            winner->vertical_alignment = eng::ui::VAlign::Center;
            add_child(std::move(winner));
        }
        tree()->create_timer(this, seconds_, eng::SceneTree::TimerKind::WhilePaused, [this] {
            auto* g = MatchContext::game_of(*this);
            if (!g) return;
            // An unfinished tournament moves on through next_tournament_table; every other case, a
            // finished tournament included, resets the match here.
            if (g->setup().mode == "tournament" && !g->tournament().tour_finished) {
                g->next_tournament_table();
            } else {
                // Until there is a table choice, each new quick match moves on to the next table.
                if (g->setup().mode == "quick")
                    g->setup().selected_table = (g->setup().selected_table + 1) % int(TABLES.size());
                g->reset_match();
            }
            g->goto_screen(Arena::SCREEN);
        });
    }

  private:
    double seconds_;
    bool started_ = false;
};

}  // namespace

void register_match_screens(eng::SceneTree& tree, ArenaOptions options) {
    // The options are captured by value because the factory runs later, each time the screen is
    // built.
    tree.register_screen(Arena::SCREEN, [options] { return std::make_unique<Arena>(options); });
    if (!MatchBuilders::of(tree).mode) install_mode_controllers(tree);
    if (!tree.has_screen("victory"))
        tree.register_screen("victory", [] { return std::make_unique<MatchRestart>("Victory", 3.0); });
    if (!tree.has_screen("standings"))
        tree.register_screen("standings", [] { return std::make_unique<MatchRestart>("Standings", 3.0); });
    if (!tree.has_screen(Game::MAIN_MENU))
        tree.register_screen(Game::MAIN_MENU, [] { return std::make_unique<MatchRestart>("MainMenu", 0.5); });
}

void start_quick_match(Game& game, eng::Renderer* renderer) {
    eng::SceneTree* tree = game.tree();
    if (!tree) return;
    // Set before the screen change, so that the arena finds the renderer when it is built; a null
    // argument leaves an earlier one in place.
    if (renderer) MatchRender::of(*tree).renderer = renderer;
    if (!tree->has_screen(Arena::SCREEN)) register_match_screens(*tree);
    game.set_quick_game();
    game.reset_match();
    game.goto_screen(Arena::SCREEN);
}

bool is_match_mode(std::string_view mode) {
    return std::find(MATCH_MODES.begin(), MATCH_MODES.end(), mode) != MATCH_MODES.end();
}

std::optional<int> table_index(std::string_view id) {
    auto it = std::find_if(TABLES.begin(), TABLES.end(), [&](const TableInfo& t) { return t.id == id; });
    if (it == TABLES.end()) return std::nullopt;
    return int(it - TABLES.begin());
}

bool start_mode_match(Game& game, const std::string& mode, eng::Renderer* renderer) {
    eng::SceneTree* tree = game.tree();
    // Checked before anything is changed, so a refused call leaves the setup and the current
    // screen as they were.
    if (!tree || !is_match_mode(mode)) return false;
    if (renderer) MatchRender::of(*tree).renderer = renderer;
    if (!tree->has_screen(Arena::SCREEN)) register_match_screens(*tree);
    // The setup's mode is "multi" and the chosen one goes into multi_mode. MatchRestart therefore
    // takes neither its tournament nor its quick branch, and the same mode repeats on the same
    // table.
    game.setup().mode = "multi";
    game.setup().multi_mode = mode;
    game.setup().players.clear();
    game.setup().challenge_id.clear();
    game.reset_match();
    game.goto_screen(Arena::SCREEN);
    return true;
}

}  // namespace pf
