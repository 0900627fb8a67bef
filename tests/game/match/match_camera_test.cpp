// The match camera frames the whole table top and every start position in the part of the view below the
// display's top cluster (round title and score chips), on every table and table size, at the game's own
// 16:9 window and at a phone's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera_3d.h"
#include "engine/ui/container.h"
#include "engine/ui/ui_root.h"
#include "game/core/catalog.h"
#include "game/match/hud.h"
#include "game/world/props.h"
#include "match_fixture.h"

namespace ui = eng::ui;
using eng::Vec2;
using eng::Vec3;

namespace {

struct Window {
    const char* name;
    Vec2 pixels;
};
constexpr Window WINDOWS[] = {{"1280x720", {1280, 720}}, {"844x390", {844, 390}}};

// Where the top cluster ends, in window pixels from the top, once laid out for `window`.
float cluster_bottom(eng::SceneTree& tree, pf::Hud& hud, Vec2 window) {
    ui::UiRoot& root = tree.ext<ui::UiRoot>();
    root.fit_to_window(window);
    for (int i = 0; i < 3; ++i) {
        tree.advance(1.0 / 60);
        root.layout();
    }
    float bottom = 0.0f;
    for (const auto& n : hud.top_column()->children()) {
        auto* c = dynamic_cast<ui::Control*>(n.get());
        if (!c || !c->is_visible_in_tree()) continue;
        bottom = std::max(bottom, c->global_rect().end().y);
    }
    return bottom;
}

}  // namespace

TEST(MatchCamera, TableAndStartPositionsLieBelowTheTopCluster) {
    for (size_t table = 0; table < pf::TABLES.size(); ++table)
        for (int size = 0; size < int(pf::TABLE_SIZES.size()); ++size) {
            pf::test::MatchWorld w;
            pf::Hud::install(w.run.tree);
            w.game->setup().selected_table = int(table);
            w.game->settings().table_size_idx = size;
            w.start();
            pf::Arena* arena = w.arena();
            ASSERT_NE(arena, nullptr);
            auto* hud = dynamic_cast<pf::Hud*>(arena->hud);
            ASSERT_NE(hud, nullptr);
            const float s = float(pf::TABLE_SIZES[size]);
            std::vector<std::pair<std::string, Vec3>> points;
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    points.push_back({"corner " + std::to_string(int(x)) + "," + std::to_string(int(z)),
                                      Vec3(x * pf::Props::TABLE_W / 2, 0, z * pf::Props::TABLE_D / 2) * s});
            for (pf::Car* car : arena->cars)
                points.push_back({"start of " + car->car_id, car->global_position()});
            for (const Window& win : WINDOWS) {
                const float top = cluster_bottom(w.run.tree, *hud, win.pixels);
                ASSERT_GT(top, 0.0f);
                for (const auto& [what, p] : points) {
                    SCOPED_TRACE(std::string(pf::TABLES[table].id) + " size " + std::to_string(s) + " at " +
                                 win.name + ": " + what);
                    bool behind = false;
                    const Vec2 at = arena->camera->unproject_position(p, win.pixels, &behind);
                    EXPECT_FALSE(behind);
                    EXPECT_GT(at.y, top) << "under the top cluster";
                    EXPECT_LT(at.y, win.pixels.y) << "below the screen";
                    EXPECT_GT(at.x, 0.0f);
                    EXPECT_LT(at.x, win.pixels.x);
                }
            }
        }
}
