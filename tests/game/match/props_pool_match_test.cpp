// The pool table's pockets inside a match: what enters them falls out of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/area_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "game/core/catalog.h"
#include "game/world/props_merge.h"
#include "match_fixture.h"

namespace pf {
namespace {

using test::MatchWorld;

// A running match on the pool table with all cars standing still. The table has to be chosen
// before start(), because the scene is built from the setup at that point.
struct PoolMatch {
    MatchWorld w;
    Arena* a = nullptr;
    PoolMatch() : w(options()) {
        // Searching by id keeps the test independent of the table's place in TABLES.
        const auto it = std::find_if(TABLES.begin(), TABLES.end(),
                                     [](const TableInfo& t) { return std::string(t.id) == "pool"; });
        w.game->setup().selected_table = int(it - TABLES.begin());
        w.start();
        a = w.arena();
        // Everyone stands still so that only what a case does moves anything.
        for (Car* c : a->cars) c->set_physics_process(false);
    }
    static ArenaOptions options() {
        ArenaOptions o;
        o.computer_only = true;
        o.seed = 77;
        return o;
    }
    // Gives null when the pocket is missing or is not an area, so a test can assert on it. The
    // indices run from 0 to 5.
    eng::Area3D* pocket(int i) {
        return dynamic_cast<eng::Area3D*>(a->table()->find_child("Pocket" + std::to_string(i), false));
    }
};

TEST(PoolMatch, PocketsAreSwitchedOnAndFoundByTheirGroup) {
    PoolMatch m;
    ASSERT_NE(m.a, nullptr);
    ASSERT_EQ(m.a->table()->name(), "Table_pool");
    EXPECT_EQ(m.w.run.tree.nodes_in_group("pocket").size(), 6u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(m.pocket(i), nullptr);
        EXPECT_TRUE(m.pocket(i)->monitoring());
    }
}

TEST(PoolMatch, ACarPushedIntoAPocketFallsInAndIsOut) {
    // A corner pocket and a side pocket.
    for (int index : {0, 5}) {
        // Each pocket gets its own match, since the first car is out for good after its fall.
        PoolMatch m;
        Car* car = m.a->cars[0];
        const eng::Vec3 p = m.pocket(index)->global_position();
        // Points from the pocket to the table's middle with the height left out. The car starts 3
        // units along it and drives back the other way at 8 units a second.
        const eng::Vec3 toward = eng::safe_normalize(eng::Vec3(-p.x, 0.0f, -p.z));
        // The fixture froze all cars; this one has to run again to react to the pocket.
        car->set_physics_process(true);
        const eng::Vec3 start = p + toward * 3.0f + eng::Vec3(0.0f, 0.6f, 0.0f);
        car->teleport(eng::Transform{MergedMesh::facing(-toward), start});
        car->set_linear_velocity(-toward * 8.0f);
        // The fall has two stages. First the car is marked, loses its collision layer and its
        // controls; only later, after dropping, does it count as out.
        ASSERT_TRUE(m.w.run.step_until([&] { return car->_in_pocket; }, 120)) << index;
        EXPECT_EQ(car->collision_layer(), 0u) << index;
        EXPECT_FALSE(car->controls_enabled) << index;
        ASSERT_TRUE(m.w.run.step_until([&] { return !car->alive; }, 240)) << index;
        EXPECT_TRUE(car->_in_pocket) << "a pocketed car stays marked after it is out";
        for (size_t i = 1; i < m.a->cars.size(); ++i) EXPECT_TRUE(m.a->cars[i]->alive);
    }
}

TEST(PoolMatch, ABallRolledIntoAPocketLosesItsCollisionAndIsRemoved) {
    PoolMatch m;
    auto* ball = dynamic_cast<eng::RigidBody3D*>(m.a->table()->find_child("Ball7"));
    ASSERT_NE(ball, nullptr);
    eng::Node* obstacles = m.a->table()->find_child("Obstacles", false);
    // Counted before the ball moves, so that exactly one missing child can be shown later.
    const int before = int(obstacles->child_count());
    const eng::Vec3 p = m.pocket(5)->global_position();
    // The ball starts 2.5 units short of the pocket and rolls towards +z at 6 units a second, well
    // within the 120 steps allowed.
    ball->teleport(eng::Transform{eng::Mat3(1.0f), p + eng::Vec3(0.0f, 0.5f, -2.5f)});
    ball->set_linear_velocity({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(m.w.run.step_until([&] { return ball->collision_layer() == 0; }, 120));
    EXPECT_EQ(ball->collision_mask(), 0u);
    // It drops past the floor and leaves the table for good.
    ASSERT_TRUE(m.w.run.step_until([&] { return obstacles->child_count() == before - 1; }, 600));
    // The ball is looked up by name again, because the old pointer may no longer be valid once the
    // node has left the tree.
    EXPECT_EQ(m.a->table()->find_child("Ball7"), nullptr);
    EXPECT_NE(m.a->table()->find_child("Ball6"), nullptr) << "the other balls stay";
}

}  // namespace
}  // namespace pf
