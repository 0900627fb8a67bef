// A match of one of the special modes on the plain table, every car the computer's, seeded.
#pragma once

#include <string>

#include "engine/scene/scene_tree.h"
#include "game/match/match_display.h"
#include "game/match/modes/mode_base.h"
#include "match_fixture.h"

namespace pf::test {

struct ModeWorld : MatchWorld {
    explicit ModeWorld(const std::string& multi_mode, uint64_t seed = 20261231, int table_size = 0)
        : MatchWorld(options(seed)) {
        // The plain table: nothing on it but the cars and the mode's own objects.
        MatchBuilders::of(run.tree).table = [](const std::string&) { return nullptr; };
        game->setup().mode = "multi";
        game->setup().multi_mode = multi_mode;
        game->settings().table_size_idx = table_size;
        game->reset_match();
        game->goto_screen(Arena::SCREEN);
        run.step(1);
    }
    static ArenaOptions options(uint64_t seed) {
        ArenaOptions o;
        o.computer_only = true;
        o.seed = seed;
        return o;
    }
    template <class T>
    T* mode() {
        return arena() ? dynamic_cast<T*>(arena()->mode_ctrl) : nullptr;
    }
    // Every car stands still where it is (no driving, no physics).
    void freeze_cars() {
        for (Car* c : arena()->cars) c->controls_enabled = false;
    }
    // Drops a car below the table: it is eliminated on its next physics step.
    static void drop(Car* c) {
        c->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(c->global_position().x, -3.0f, 0)});
    }
};

}  // namespace pf::test
