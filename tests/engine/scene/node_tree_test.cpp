/*
 * Exercises the node tree without any rendering: sibling names, path lookups, the order of enter,
 * ready and exit callbacks, child order, groups, metadata and the headless frame loop. Parents own
 * their children through unique_ptr, so tests keep raw pointers for comparison, and a remove_child
 * whose result is ignored destroys the node on the spot. queue_free instead waits for a frame,
 * which is why tree.advance follows it. The group tests change membership while the group is being
 * walked or called, and check both who is still met and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/headless_runner.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "tests/shared/case_names.h"

namespace eng {
namespace {

// Writes every notification it receives into a shared log.
class LoggingNode : public Node {
  public:
    LoggingNode(std::string name, std::vector<std::string>* log) : Node(std::move(name)), log_(log) {}

  protected:
    void _enter_tree() override { log_->push_back("enter " + name()); }
    void _ready() override { log_->push_back("ready " + name()); }
    void _exit_tree() override { log_->push_back("exit " + name()); }

  private:
    // Not owned. The log has to outlive the node, so the test declares it before the tree that
    // holds the nodes.
    std::vector<std::string>* log_;
};

// One row of the naming table: names in the order they are added, and the names the children end
// up with in that same order.
struct NameCase {
    std::vector<std::string> added;
    std::vector<std::string> expected;
};

// The names added, in order: "Car Car Car".
std::string added_names(const NameCase& c) {
    std::string all;
    // An empty name would vanish from the joined text, so it is spelled out as (empty).
    for (const std::string& n : c.added) all += (all.empty() ? "" : " ") + (n.empty() ? "(empty)" : n);
    return all;
}
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as NameCase.
inline void PrintTo(const NameCase& c, std::ostream* os) {
    *os << added_names(c);
}

class SiblingNames : public ::testing::TestWithParam<NameCase> {};

// A clash continues from the number the name already ends in: a second Car2 becomes Car3, not
// Car22. An empty name turns into Node, slash and colon turn into underscores, and a name made of
// digits alone takes Node as its stem, so a second 7 becomes Node8.
TEST_P(SiblingNames, ClashesGetTheNextFreeNumber) {
    Node parent("P");
    for (const auto& n : GetParam().added) parent.add<Node>(n);
    std::vector<std::string> got;
    for (const auto& c : parent.children()) got.push_back(c->name());
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SiblingNames,
                         ::testing::Values(NameCase{{"Car", "Car", "Car"}, {"Car", "Car2", "Car3"}},
                                           NameCase{{"Car2", "Car2"}, {"Car2", "Car3"}},
                                           NameCase{{"Car", "Car2", "Car"}, {"Car", "Car2", "Car3"}},
                                           NameCase{{"", ""}, {"Node", "Node2"}},
                                           NameCase{{"a/b", "x:y"}, {"a_b", "x_y"}},
                                           NameCase{{"7", "7"}, {"7", "Node8"}}),
                         [](const auto& info) {
                             // Test names within a suite must be unique, and the row index keeps
                             // them apart even if two rows reduce to the same text.
                             return test_util::case_name(added_names(info.param)) + "_" +
                                    std::to_string(info.index);
                         });

TEST(NodeNames, RenameRespectsSiblingsAndFreesTheOldName) {
    Node parent("P");
    Node* a = parent.add<Node>("A");
    Node* b = parent.add<Node>("B");
    b->set_name("A");
    // A rename goes through the same clash rule as an add: A is taken by its sibling, so B gets
    // A2.
    EXPECT_EQ(b->name(), "A2");
    a->set_name("C");
    EXPECT_EQ(parent.get_node("C"), a);
    // The old name must leave the lookup at once, or the rename of b back to A below would be
    // numbered again.
    EXPECT_EQ(parent.get_node("A"), nullptr);
    b->set_name("A");
    EXPECT_EQ(b->name(), "A");
    EXPECT_EQ(parent.get_node("A"), b);
}

TEST(NodeNames, NumberingStartsOverOnceThePlainNameIsFree) {
    Node parent("P");
    std::vector<Node*> cars;
    for (int i = 0; i < 3; ++i) cars.push_back(parent.add<Node>("Car"));
    // The returned owner is dropped, so Car2 is destroyed here and cars[1] must not be used
    // afterwards.
    parent.remove_child(cars[1]);
    // The names left are Car and Car3. The gap at 2 is not filled, and the count goes on from the
    // highest number given, which makes this one Car4.
    EXPECT_EQ(parent.add<Node>("Car")->name(), "Car4") << "deterministic, no reuse while \"Car\" is taken";
    while (parent.child_count() > 0) parent.remove_child(parent.child(0));
    EXPECT_EQ(parent.add<Node>("Car")->name(), "Car");
    EXPECT_EQ(parent.add<Node>("Car")->name(), "Car2");
    for (int i = 0; i < 3000; ++i) parent.add<Node>("Debris");  // stays fast with many of one name
    // The first Debris carries no number and the second is Debris2, so the last of 3000 is
    // Debris3000.
    EXPECT_EQ(parent.child(parent.child_count() - 1)->name(), "Debris3000");
}

TEST(NodePaths, LookupsFromAnywhere) {
    SceneTree tree;
    Node* match = tree.root()->add<Node>("Match");
    Node* car = match->add<Node>("Car");
    Node* car2 = match->add<Node>("Car");
    Node* wheel = car2->add<Node>("Wheel");
    EXPECT_EQ(car2->path(), "/root/Match/Car2");
    struct Case {
        const Node* from;
        std::string path;
        Node* expected;
    };
    // A leading slash starts at the root and must match the root's own name, so /other/Match finds
    // nothing. Climbing above the root, a missing name and an empty path give null, while a
    // doubled slash is skipped as if it were one.
    const std::vector<Case> cases{
        {tree.root(), "Match/Car", car}, {match, "Car2/Wheel", wheel}, {wheel, "../../Car", car},
        {wheel, "/root/Match", match},   {car, "./..", match},         {car, "/other/Match", nullptr},
        {car, "Missing", nullptr},       {tree.root(), "..", nullptr}, {car, "", nullptr},
        {match, "Car2//Wheel", wheel},
    };
    for (const auto& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.expected) << c.path;
    EXPECT_EQ(tree.root()->find_child("Wheel"), wheel);
    // With false the search stops at direct children, and Wheel sits two levels further down.
    EXPECT_EQ(tree.root()->find_child("Wheel", false), nullptr);
    // The search covers children and not the node it starts from; otherwise match, itself a Node,
    // would be the answer.
    EXPECT_EQ(match->find_child_of_type<Node>(false), car);
}

TEST(NodeTree, EnterReadyAndExitOrder) {
    std::vector<std::string> log;
    SceneTree tree;
    auto a = std::make_unique<LoggingNode>("A", &log);
    // The subtree is assembled outside any tree, so nothing is logged until its top is added to
    // the root. C is a child of B, and D is B's sibling.
    a->add<LoggingNode>("B", &log)->add<LoggingNode>("C", &log);
    a->add<LoggingNode>("D", &log);
    std::vector<std::string> added;
    tree.node_added.connect([&](Node* n) { added.push_back(n->name()); });
    Node* raw = tree.root()->add_child(std::move(a));
    // Entering runs from parent to child, and ready from child to parent, so a node's _ready can
    // count on its children being ready. The whole subtree has entered before the first ready.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D", "ready C", "ready B",
                                             "ready D", "ready A"}));
    EXPECT_EQ(added, (std::vector<std::string>{"A", "B", "C", "D"}));
    log.clear();
    std::unique_ptr<Node> back = tree.root()->remove_child(raw);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->is_inside_tree());
    EXPECT_FALSE(back->child(0)->is_inside_tree());
    // Children leave before their parent, but siblings keep their forward order: B's branch goes
    // before D. It is not the exact reverse of entering.
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit B", "exit D", "exit A"}));
    log.clear();
    tree.root()->add_child(std::move(back));
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D"}))
        << "ready runs once";
}

TEST(NodeTree, MoveChildReordersProcessing) {
    Node p("P");
    Node* a = p.add<Node>("A");
    Node* b = p.add<Node>("B");
    Node* c = p.add<Node>("C");
    p.move_child(c, 0);
    EXPECT_EQ(p.child(0), c);
    EXPECT_EQ(c->index_in_parent(), 0);
    // An index of -1 means the last place.
    p.move_child(c, -1);
    EXPECT_EQ(p.child(2), c);
    EXPECT_EQ(a->index_in_parent(), 0);
    EXPECT_EQ(b->index_in_parent(), 1);
    EXPECT_EQ(p.child(3), nullptr);
    // The grandchild belongs to a, so p refuses to remove it and returns null, leaving it where it
    // is.
    EXPECT_EQ(p.remove_child(a->add<Node>("Grandchild")), nullptr) << "only own children can be removed";
}

TEST(NodeTree, DeepChainsNeitherOverflowNorLeak) {
    SceneTree tree;
    Node* at = tree.root();
    // With 100000 levels, entering, searching or destroying by recursion would exhaust the call
    // stack, so those walks have to be iterative.
    for (int i = 0; i < 100000; ++i) at = at->add<Node>("N");
    EXPECT_TRUE(at->is_inside_tree());
    EXPECT_EQ(tree.root()->find_child("Missing"), nullptr);
    // Queueing the topmost N takes the entire chain with it on the next frame.
    tree.root()->child(0)->queue_free();
    tree.advance(1.0 / 60);
    EXPECT_EQ(tree.root()->child_count(), 0);
}

TEST(NodeGroups, InsertionOrderAndLeavingTheTree) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("A");
    Node* b = tree.root()->add<Node>("B");
    auto c_owned = std::make_unique<Node>("C");
    // C asks first but is listed last, since the group's order is that of joining inside the tree:
    // b, a, then c on its entry.
    c_owned->add_to_group("cars");  // outside the tree: joins on entry
    b->add_to_group("cars");
    a->add_to_group("cars");
    // A repeated add neither lists the node twice nor moves it.
    a->add_to_group("cars");
    Node* c = tree.root()->add_child(std::move(c_owned));
    EXPECT_EQ(tree.nodes_in_group("cars"), (std::vector<Node*>{b, a, c}));
    a->remove_from_group("cars");
    EXPECT_FALSE(a->is_in_group("cars"));
    std::unique_ptr<Node> gone = tree.root()->remove_child(b);
    // Leaving the tree takes b off the tree's list at once, although the node is still alive in
    // gone.
    EXPECT_EQ(tree.nodes_in_group("cars"), (std::vector<Node*>{c}));
    EXPECT_TRUE(gone->is_in_group("cars")) << "membership is kept for a later return";
    c->queue_free();
    tree.advance(0.01);
    EXPECT_TRUE(tree.nodes_in_group("cars").empty());
    EXPECT_EQ(tree.first_node_in_group("cars"), nullptr);
}

TEST(NodeGroups, CallGroupSurvivesFreesInsideTheCall) {
    SceneTree tree;
    std::vector<Node*> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(tree.root()->add<Node>("N"));
        nodes.back()->add_to_group("g");
    }
    std::vector<std::string> seen;
    tree.call_group("g", [&](Node* n) {
        seen.push_back(n->name());
        if (n == nodes[0]) tree.root()->remove_child(nodes[1]);  // destroyed right here
    });
    // The nodes are named N, N2 and N3. N2 dies while N is being called, so it is passed over, and
    // the call still reaches N3.
    EXPECT_EQ(seen, (std::vector<std::string>{"N", "N3"}));
}

// Walks the group itself and not a copied vector, so the tests using it also cover the group's own
// iterators.
std::vector<std::string> names_in(const NodeGroup& g) {
    std::vector<std::string> out;
    for (Node* n : g) out.push_back(n->name());
    return out;
}

// A walk over the group itself (no copy) while the frame's code changes the group under it: members
// destroyed or leaving are not met, nodes joining (enough to move the list in memory) are met at the end.
TEST(NodeGroups, LiveWalkFollowsChangesMadeDuringIt) {
    SceneTree tree;
    std::vector<Node*> nodes;
    for (const char* name : {"A", "B", "C", "D"}) {
        nodes.push_back(tree.root()->add<Node>(name));
        nodes.back()->add_to_group("g");
    }
    std::vector<std::string> seen;
    tree.add_hook(SceneTree::Hook::Process, [&](double) {
        // The hook runs in each frame, and this keeps the walk and its changes to the first one.
        if (!seen.empty()) return;
        for (Node* n : tree.group("g")) {
            seen.push_back(n->name());
            if (n->name() == "A") {
                tree.root()->remove_child(nodes[1]);  // B destroyed right here
                nodes[2]->remove_from_group("g");     // C leaves
                for (int i = 0; i < 40; ++i) tree.root()->add<Node>("New")->add_to_group("g");
            }
            if (n->name().starts_with("New")) n->add_to_group("other");  // a different group grows meanwhile
        }
    });
    tree.advance(1.0 / 60);
    // A and D are the survivors of the first four, and the 40 nodes added during the walk make 42.
    ASSERT_EQ(seen.size(), 42u);
    EXPECT_EQ(seen[0], "A");
    EXPECT_EQ(seen[1], "D");
    EXPECT_EQ(seen[2].substr(0, 3), "New");
    EXPECT_EQ(tree.group("g").size(), 42u);
    EXPECT_EQ(tree.group("other").size(), 40u);
}

// The reference from group() is the group for the tree's whole life: taken before any member, kept while
// the group empties and fills again, across frames that tidy it; order stays the order of joining.
TEST(NodeGroups, KeptReferenceFollowsTheGroup) {
    SceneTree tree;
    const NodeGroup& g = tree.group("cars");
    EXPECT_TRUE(g.empty());
    // An empty group gives null for its front, so callers can test the pointer without asking for
    // the size first.
    EXPECT_EQ(g.front(), nullptr);
    Node* a = tree.root()->add<Node>("A");
    Node* b = tree.root()->add<Node>("B");
    a->add_to_group("cars");
    b->add_to_group("cars");
    a->remove_from_group("cars");
    b->remove_from_group("cars");
    EXPECT_TRUE(g.empty()) << "a group that empties is still the same group";
    b->add_to_group("cars");
    a->add_to_group("cars");
    // Both left and came back in the opposite order, so the new order counts and the first joining
    // leaves no trace.
    EXPECT_EQ(names_in(g), (std::vector<std::string>{"B", "A"}));
    Node* c = tree.root()->add<Node>("C");
    c->add_to_group("cars");
    a->queue_free();
    EXPECT_EQ(g.size(), 3u) << "a queued node stays a member until the frame frees it";
    tree.advance(1.0 / 60);
    EXPECT_EQ(names_in(g), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(g.front(), b);
    // Leaving and rejoining within one frame must not revive the old place in the list: B moves
    // from first to last, and the tidying done by the next frame must keep it there.
    b->remove_from_group("cars");
    b->add_to_group("cars");  // rejoining puts it last, within the frame and after it
    EXPECT_EQ(names_in(g), (std::vector<std::string>{"C", "B"}));
    tree.advance(1.0 / 60);
    EXPECT_EQ(names_in(g), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(tree.nodes_in_group("cars"), (std::vector<Node*>{c, b}));
    EXPECT_EQ(tree.first_node_in_group("cars"), c);
}

TEST(NodeMeta, ValuesByName) {
    Node n;
    EXPECT_FALSE(n.has_meta("radius"));
    // The second argument comes back when the name is not set. Without one, as in the last check,
    // a missing name gives a null value.
    EXPECT_EQ(n.get_meta("radius", 2.5).as_real(), 2.5);
    n.set_meta("radius", 1.25);
    n.set_meta("kind", "shield");
    EXPECT_EQ(n.get_meta("radius").as_real(), 1.25);
    EXPECT_EQ(n.get_meta("kind").as_string(), "shield");
    n.remove_meta("kind");
    EXPECT_TRUE(n.get_meta("kind").is_null());
}

TEST(HeadlessRunner, StepsFramesWithAFixedDelta) {
    HeadlessRunner runner;
    runner.step(30);
    EXPECT_EQ(runner.tree.frame(), 30u);
    EXPECT_EQ(runner.tree.physics_frame(), 30u);
    // 30 frames of 1/60 s add up to half a second, compared with a few units of rounding allowed.
    EXPECT_DOUBLE_EQ(runner.tree.monotonic_seconds(), 0.5);
    int frames = 0;
    runner.tree.add_hook(SceneTree::Hook::FrameEnd, [&](double) { ++frames; });
    // The hook counts from here on, not from the 30 frames before. The count of exactly 5 shows
    // that the runner stops as soon as the condition holds, with 100 as the upper limit.
    EXPECT_TRUE(runner.step_until([&] { return frames == 5; }, 100));
    EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace eng
