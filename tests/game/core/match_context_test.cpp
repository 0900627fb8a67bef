// The match's car list must read like the group it replaces: cars in the order they entered the scene, a
// car gone from the scene gone from the list, the game known only while it is in the tree.
#include "game/core/match_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"

namespace pf {
namespace {

// Joins and leaves the list the way a car does.
struct StandInCar : eng::Node {
    explicit StandInCar(const std::string& name) : eng::Node(name) {}
    void _enter_tree() override { MatchContext::of(*this)->car_entered(this); }
    void _exit_tree() override { MatchContext::of(*this)->car_left(this); }
};

std::vector<std::string> names(const MatchContext& c) {
    std::vector<std::string> out;
    for (eng::Node* n : c.cars()) out.push_back(n->name());
    return out;
}

TEST(MatchContext, CarsStayInTheOrderTheyEnteredAndLeaveWithTheScene) {
    eng::SceneTree tree;
    auto* scene = tree.root()->add<eng::Node>("Scene");
    auto* a = scene->add<StandInCar>("a");
    scene->add<StandInCar>("b");
    scene->add<StandInCar>("c");
    MatchContext& ctx = *MatchContext::of(*scene);
    EXPECT_EQ(names(ctx), (std::vector<std::string>{"a", "b", "c"}));

    std::unique_ptr<eng::Node> taken = scene->remove_child(a);
    EXPECT_EQ(names(ctx), (std::vector<std::string>{"b", "c"}));
    scene->add_child(std::move(taken));
    EXPECT_EQ(names(ctx), (std::vector<std::string>{"b", "c", "a"}));

    tree.root()->remove_child(scene);
    EXPECT_FALSE(ctx.has_cars());
}

TEST(MatchContext, KnowsTheGameOnlyWhileItIsInTheTree) {
    eng::SceneTree tree;
    auto* probe = tree.root()->add<eng::Node>("Probe");
    EXPECT_EQ(MatchContext::game_of(*probe), nullptr);
    auto* game = static_cast<Game*>(
        tree.add_service(std::make_unique<Game>(std::make_unique<ScratchPlatform>("match_context_test"))));
    EXPECT_EQ(MatchContext::game_of(*probe), game);
    std::unique_ptr<eng::Node> gone = tree.root()->remove_child(game);
    EXPECT_EQ(MatchContext::game_of(*probe), nullptr);
}

TEST(MatchContext, ANodeOutsideATreeHasNone) {
    StandInCar loose("loose");
    EXPECT_EQ(MatchContext::of(loose), nullptr);
    EXPECT_EQ(MatchContext::game_of(loose), nullptr);
}

}  // namespace
}  // namespace pf
