/*
 * Tests typed signals: connecting, emitting, disconnecting, and handlers tied to an owner node
 * that switch off once it is freed. The harder half changes things while an emission is running:
 * handlers disconnect others, free owners, connect more, or destroy the signal itself. The rule
 * checked throughout is that a handler removed before its turn is skipped and one added waits for
 * the next emission. The last tests join this to the scene tree, where nodes emit signals as they
 * enter, leave and die.
 */
#include "engine/scene/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

TEST(Signal, TypedArgumentsInConnectionOrder) {
    Signal<int, const std::string&> hit;
    std::vector<std::string> log;
    hit.connect([&](int n, const std::string& who) { log.push_back("a" + std::to_string(n) + who); });
    hit.connect([&](int n, const std::string& who) { log.push_back("b" + std::to_string(n) + who); });
    hit.emit(3, "Car");
    EXPECT_EQ(log, (std::vector<std::string>{"a3Car", "b3Car"}));
    EXPECT_EQ(hit.connection_count(), 2);
}

TEST(Signal, DisconnectByHandleIsIdempotent) {
    Signal<> s;
    int calls = 0;
    Connection c = s.connect([&] { ++calls; });
    EXPECT_TRUE(c.connected());
    // Three disconnects in a row, two through the signal and one through the handle. The later
    // ones find nothing left to do.
    s.disconnect(c);
    s.disconnect(c);
    c.disconnect();
    s.emit();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(s.connection_count(), 0);
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
    Connection c;
    {
        Signal<> s;
        // The handle outlives the signal, so it must notice that the signal is gone instead of
        // following a pointer to it.
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST(Signal, OwnedHandlersSwitchOffWhenTheOwnerIsFreed) {
    Signal<> s;
    int calls = 0;
    auto owner = std::make_unique<Node>("Owner");
    s.connect(owner.get(), [&] { ++calls; });
    s.emit();
    owner.reset();
    s.emit();
    EXPECT_EQ(calls, 1);
    // The handler of the dead owner is no longer counted, although nobody disconnected it.
    EXPECT_EQ(s.connection_count(), 0);
}

// What a handler does to the emission in progress, and who still gets called.
struct EmitCase {
    std::string name;
    // Receives the signal, the connections and the owners. Handler i uses index i in both vectors,
    // so an action can aim at an earlier or later handler.
    std::function<void(Signal<>&, std::vector<Connection>&, std::vector<std::unique_ptr<Node>>&)> second_does;
    std::vector<int> called;        // first emission
    std::vector<int> called_again;  // second emission
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const EmitCase& c, std::ostream* os) {
    *os << c.name;
}

class SignalDuringEmission : public ::testing::TestWithParam<EmitCase> {};

// The second handler of three performs the action, then the signal is emitted again to see what
// lasts. If that handler is still connected, the action runs twice, so each action must stand
// being repeated.
TEST_P(SignalDuringEmission, StaysSafe) {
    Signal<> s;
    std::vector<int> calls;
    std::vector<std::unique_ptr<Node>> owners;
    for (int i = 0; i < 3; ++i) owners.push_back(std::make_unique<Node>("N"));
    std::vector<Connection> conns;
    conns.push_back(s.connect(owners[0].get(), [&] { calls.push_back(0); }));
    conns.push_back(s.connect(owners[1].get(), [&] {
        calls.push_back(1);
        GetParam().second_does(s, conns, owners);
    }));
    conns.push_back(s.connect(owners[2].get(), [&] { calls.push_back(2); }));
    s.emit();
    EXPECT_EQ(calls, GetParam().called);
    calls.clear();
    s.emit();
    EXPECT_EQ(calls, GetParam().called_again);
}

// The two lists separate the running emission from the next. With FreesItsOwnOwner the second
// handler has already begun, so the first emission gives 0, 1, 2 and the next gives 0, 2. With
// FreesALaterOwner the third is skipped at once, giving 0, 1 both times.
INSTANTIATE_TEST_SUITE_P(
    Table, SignalDuringEmission,
    ::testing::Values(
        EmitCase{"FreesALaterOwner", [](auto&, auto&, auto& owners) { owners[2].reset(); }, {0, 1}, {0, 1}},
        EmitCase{
            "FreesItsOwnOwner", [](auto&, auto&, auto& owners) { owners[1].reset(); }, {0, 1, 2}, {0, 2}},
        EmitCase{"FreesAllOwners",
                 [](auto&, auto&, auto& owners) {
                     for (auto& o : owners) o.reset();
                 },
                 {0, 1},
                 {}},
        EmitCase{
            "DisconnectsItself", [](auto&, auto& conns, auto&) { conns[1].disconnect(); }, {0, 1, 2}, {0, 2}},
        EmitCase{"DisconnectsALaterOne",
                 [](auto& s, auto& conns, auto&) { s.disconnect(conns[2]); },
                 {0, 1},
                 {0, 1}},
        EmitCase{"ConnectsAnother",
                 [](auto& s, auto&, auto&) {
                     // Three connections exist on the first emission and four on the second, so
                     // the check adds just one. The new handler is empty and leaves no mark in the
                     // lists.
                     if (s.connection_count() == 3) s.connect([] {});
                 },
                 {0, 1, 2},
                 {0, 1, 2}},
        EmitCase{"DisconnectsAll", [](auto& s, auto&, auto&) { s.disconnect_all(); }, {0, 1}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Signal, HandlerThatDestroysTheSignalEndsTheEmission) {
    auto holder = std::make_unique<Node>("Holder");
    std::vector<int> calls;
    holder->renamed.connect([&] { calls.push_back(0); });
    holder->renamed.connect([&] {
        calls.push_back(1);
        holder.reset();  // destroys the very signal being emitted
    });
    holder->renamed.connect([&] { calls.push_back(2); });
    // set_name emits renamed and the node dies inside that call, so neither the emission nor
    // set_name may touch the node afterwards. The third handler dies with the signal and is not
    // called.
    holder->set_name("Other");
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

TEST(Signal, HandlerMayReconnectItselfWithoutRecursion) {
    Signal<int> s;
    int calls = 0;
    std::function<void(int)> again = [&](int) {
        ++calls;
        // The limit of 5 ends the test even if new connections were called at once, which would
        // otherwise never stop.
        if (calls < 5) s.connect(again);
    };
    s.connect(again);
    s.emit(0);
    EXPECT_EQ(calls, 1) << "new connections wait for the next emission";
    s.emit(0);
    // The first emission called one handler and left two connected. The second called both, so 1 +
    // 2 = 3.
    EXPECT_EQ(calls, 3);
}

// A node that tells the world when it dies: handlers of nodes dying with it must not run.
class Announcer : public Node {
  public:
    using Node::Node;
    // The destructor body runs before the members and the Node base are destroyed, so both the
    // signal and name() can still be used here.
    ~Announcer() override { dying.emit(name()); }
    Signal<const std::string&> dying;
};

TEST(Signal, EmittedFromADestructorSkipsHandlersOfNodesFreedTogether) {
    SceneTree tree;
    Node* group = tree.root()->add<Node>("Group");
    auto* announcer = group->add<Announcer>("Loud");
    Node* sibling = group->add<Node>("Sibling");
    Node* outsider = tree.root()->add<Node>("Outsider");
    std::vector<std::string> heard;
    // The sibling comes after the announcer in the same doomed group. Its handler must be off
    // before the announcer's destructor emits, whichever of the two is destroyed first.
    announcer->dying.connect(sibling, [&](const std::string& who) { heard.push_back("sibling:" + who); });
    announcer->dying.connect(outsider, [&](const std::string& who) { heard.push_back("outsider:" + who); });
    group->queue_free();
    group->queue_free();  // twice: still one free
    tree.advance(1.0 / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"outsider:Loud"}));
    EXPECT_EQ(tree.root()->child_count(), 1);
}

TEST(Signal, TreeSignalsFollowTheNode) {
    SceneTree tree;
    auto n = std::make_unique<Node>("N");
    std::vector<std::string> log;
    n->tree_entered.connect([&] { log.push_back("entered"); });
    n->ready_signal.connect([&] { log.push_back("ready"); });
    n->tree_exiting.connect([&] { log.push_back("exiting"); });
    n->tree_exited.connect([&] { log.push_back("exited"); });
    Node* raw = tree.root()->add_child(std::move(n));
    raw->queue_free();
    tree.advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"entered", "ready", "exiting", "exited"}));
}

TEST(Signal, ExitHandlerThatFreesItsOwnNodeIsSafe) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("A");
    a->add<Node>("B");
    // Queues the free while the node is already on its way out of the tree, so removal and
    // deletion overlap.
    a->tree_exiting.connect([&] { a->queue_free(); });
    std::unique_ptr<Node> back = tree.root()->remove_child(a);
    ASSERT_TRUE(back);
    tree.advance(0.01);  // the queued free finds the node outside the tree: its owner keeps it
    // The request stays on the node while it is outside, which is what lets the free go through
    // after it returns.
    EXPECT_TRUE(back->is_queued_for_deletion());
    tree.root()->add_child(std::move(back));
    tree.advance(0.01);  // back in: freed now
    EXPECT_EQ(tree.root()->child_count(), 0);
}

TEST(Signal, RemovingANodeAgainWhileItLeavesNotifiesOnce) {
    SceneTree tree;
    Node* a = tree.root()->add<Node>("A");
    int exits = 0, exited = 0;
    std::unique_ptr<Node> taken;
    a->tree_exiting.connect([&] {
        ++exits;
        // The nested removal completes first and hands over the ownership, so the outer call has
        // nothing left to return. It must not announce the exit again, or this handler would call
        // itself without end.
        taken = tree.root()->remove_child(a);
    });
    a->tree_exited.connect([&] { ++exited; });
    EXPECT_EQ(tree.root()->remove_child(a), nullptr) << "the handler took it";
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->is_inside_tree());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(tree.root()->child_count(), 0);
}

}  // namespace
}  // namespace eng
