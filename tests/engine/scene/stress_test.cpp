/*
 * Runs a long random soak over the scene tree. Each Chaos node adds, frees, moves and destroys
 * nodes from inside its own callbacks, from timers, from tweens and from a signal shared by all of
 * them. After each frame the tree's links, names and group are checked. The run is done twice from
 * the same seed and must end in the same state, so all randomness has to come from the one
 * generator passed around.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/scene/headless_runner.h"

namespace eng {
namespace {

// A node whose callbacks do random damage to the tree, for a seeded soak under the sanitizers.
class Chaos : public Node {
  public:
    Chaos(std::mt19937* rng, Signal<int>* bus) : Node("Chaos"), rng_(rng), bus_(bus) {}

  protected:
    void _ready() override {
        add_to_group("chaos");
        // Connected with this as owner, so the handler goes silent when the node is freed. A value
        // such as 45 passes the test and becomes act(9), while values not divisible by five do
        // nothing.
        bus_->connect(this, [this](int v) {
            if (v % 5 == 0) act(v / 5);
        });
    }
    void _process(double) override { act(int((*rng_)() % 1000)); }
    void _physics_process(double) override {
        if ((*rng_)() % 7 == 0) bus_->emit(int((*rng_)() % 1000));
    }
    void _exit_tree() override {
        // Emits during removal to disturb the tree at its most delicate moment. The value 1 is not
        // divisible by five, so the handlers run without starting more damage.
        if ((*rng_)() % 5 == 0) bus_->emit(1);
    }

  private:
    Node* random_node() {
        auto all = tree()->nodes_in_group("chaos");
        return all.empty() ? nullptr : all[(*rng_)() % all.size()];
    }
    void act(int v) {
        // Earlier damage may have taken this node out of the tree, and random_node needs a tree to
        // pick from.
        if (!tree()) return;
        SceneTree& t = *tree();
        switch (v % 9) {
            case 0:
            case 6:
            case 7:
                // Three of the nine cases add nodes, so this limit keeps growth in check. The
                // additions made through the tween below do not look at it.
                if (t.nodes_in_group("chaos").size() < 60) t.root()->add<Chaos>(rng_, bus_);
                break;
            case 1:
                if (Node* n = random_node()) n->queue_free();
                break;
            case 2:
                // Removal destroys n immediately. If n were this node or one of its ancestors, the
                // object whose callback is running would be deleted under it.
                if (Node* n = random_node(); n && n->parent() && n != this && !n->is_ancestor_of(this))
                    n->parent()->remove_child(n);  // destroyed at once
                break;
            case 3:
                t.create_timer(this, 0.05 * (v % 4), SceneTree::TimerKind(v % 3), [this, &t] {
                    if (Node* n = random_node()) n->queue_free();
                    t.paused = !t.paused;
                });
                break;
            case 4:
                // The new child is added by a deferred call made from a tween callback, so two
                // kinds of delayed work are chained and both have to cope with the owner dying in
                // between.
                t.create_tween(this).tween_callback(
                    [this] { call_deferred([this] { add<Chaos>(rng_, bus_); }); });
                break;
            case 5:
                // Moves n below this node. Excluding this node and its ancestors prevents a cycle,
                // and remove_child may return null, in which case nothing is added.
                if (Node* n = random_node(); n && n != this && !n->is_ancestor_of(this) && n->parent())
                    if (auto owned = n->parent()->remove_child(n)) add_child(std::move(owned));
                break;
            default:
                break;
        }
    }
    std::mt19937* rng_;
    Signal<int>* bus_;
};

// Checks that each descendant is found again from its parent both by index and by name, and that
// the group lists no node that has left the tree.
void check_consistent(SceneTree& tree) {
    tree.root()->visit_descendants(true, [&](Node* n) {
        EXPECT_TRUE(n->is_inside_tree());
        EXPECT_EQ(n->parent()->child(n->index_in_parent()), n);
        EXPECT_EQ(n->parent()->get_node(n->name()), n);
        return true;
    });
    for (Node* n : tree.nodes_in_group("chaos")) EXPECT_EQ(n->tree(), &tree);
}

TEST(SceneStress, RandomDamageStaysConsistentAndDeterministic) {
    std::vector<size_t> counts;
    for (int run = 0; run < 2; ++run) {
        std::mt19937 rng(1234);
        Signal<int> bus;
        // Declared after the generator and the signal, so the tree is destroyed before them, while
        // its nodes still hold pointers to both.
        HeadlessRunner r;
        for (int i = 0; i < 10; ++i) r.tree.root()->add<Chaos>(&rng, &bus);
        for (int f = 0; f < 1500; ++f) {
            // The frame length cycles through 1/60, 2/60 and 3/60 s, so timers and physics steps
            // do not always line up with frames.
            r.step(1, (f % 3 + 1) / 60.0);
            check_consistent(r.tree);
            // Without members nothing would happen any more, so an empty group gets a new node.
            if (r.tree.nodes_in_group("chaos").empty()) r.tree.root()->add<Chaos>(&rng, &bus);
            // Timers flip the pause flag at random. Clearing it every tenth frame keeps the soak
            // from standing still.
            if (f % 10 == 0) r.tree.paused = false;
        }
        // Packs two counts into one number for the comparison: 12 members and 3 timers give 12003.
        counts.push_back(r.tree.nodes_in_group("chaos").size() * 1000 + size_t(r.tree.timer_count()));
    }
    EXPECT_EQ(counts[0], counts[1]);
}

}  // namespace
}  // namespace eng
