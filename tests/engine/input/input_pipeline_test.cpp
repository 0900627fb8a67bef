/*
 * Checks the route of an event through InputServer. An event waits in a queue until tree.advance,
 * which passes it from stage to stage until a handler returns true. Consumption at Catcher,
 * Overlay or ScreenEarly also hides the event from the held state that the is_..._pressed queries
 * read; from Game on the state has already taken it in. Further tests cover events injected from
 * inside a handler, handlers tied to a node's life and pause, and the held state after focus loss
 * or a disconnect.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

// A tree with one handler per stage that records its name and consumes when told to.
class PipelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        in.map().add_action("boost", 0.25f);
        in.map().action_add_event("boost", ActionInput::physical_key(SDL_SCANCODE_SPACE));
        in.map().action_add_event("boost", ActionInput::joy_button(JOY_BUTTON_B));
        // The root holds the node; this is a plain pointer for registering handlers.
        owner = tree.root()->add<Node>("Owner");
    }
    // consume_at matters only when consume is true; otherwise the recorders let the event pass
    // through the six stages.
    void add_recorders(InputStage consume_at, bool consume) {
        // Listed in exactly the reverse of the delivery order, so a result in the right order
        // cannot come from the order of registration.
        const std::pair<InputStage, const char*> stages[] = {
            {InputStage::Late, "late"},       {InputStage::Controls, "controls"},
            {InputStage::Game, "game"},       {InputStage::ScreenEarly, "screen"},
            {InputStage::Overlay, "overlay"}, {InputStage::Catcher, "catcher"}};
        for (auto [stage, name] : stages) {
            std::string n = name;
            bool take = consume && stage == consume_at;
            // n and take are captured by value, because the handler runs long after this pass of
            // the loop has ended.
            in.add_handler(owner, stage, [this, n, take](const InputEvent&) {
                seen.push_back(n);
                return take;
            });
        }
    }
    void frame() { tree.advance(1.0 / 60); }

    SceneTree tree;
    InputServer& in = InputServer::of(tree);
    Node* owner = nullptr;
    std::vector<std::string> seen;
};

TEST_F(PipelineTest, StagesRunInFixedOrderWhateverTheRegistrationOrder) {
    add_recorders(InputStage::Late, false);
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_SPACE, true));
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"catcher", "overlay", "screen", "game", "controls", "late"}));
}

// The stage that consumes, the recorders that must have run by then, and whether the held state
// may show the event.
struct ConsumeCase {
    InputStage stage;
    std::vector<std::string> seen;
    bool reaches_state;
};

// Named after the stage that consumes: the last one that saw the event.
inline void PrintTo(const ConsumeCase& c, std::ostream* os) {
    *os << "consumed by " << c.seen.back();
}

class ConsumeAt : public PipelineTest, public ::testing::WithParamInterface<ConsumeCase> {};

TEST_P(ConsumeAt, ConsumedEventStopsThereAndEarlyConsumptionHidesItFromState) {
    const ConsumeCase& c = GetParam();
    // Each recorder is registered, but just the one at c.stage returns true. The stages behind it
    // must leave no entry in seen.
    add_recorders(c.stage, true);
    in.parse_input_event(InputEvent::joy_button(0, JOY_BUTTON_B, true));
    frame();
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(in.is_action_pressed("boost"), c.reaches_state);
    EXPECT_EQ(in.is_joy_button_pressed(0, JOY_BUTTON_B), c.reaches_state);
}

// The last value flips between ScreenEarly and Game: that is where the event enters the held
// state. Late has no case, as no stage follows it that could be skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsumeAt,
    ::testing::Values(ConsumeCase{InputStage::Catcher, {"catcher"}, false},
                      ConsumeCase{InputStage::Overlay, {"catcher", "overlay"}, false},
                      ConsumeCase{InputStage::ScreenEarly, {"catcher", "overlay", "screen"}, false},
                      ConsumeCase{InputStage::Game, {"catcher", "overlay", "screen", "game"}, true},
                      ConsumeCase{
                          InputStage::Controls, {"catcher", "overlay", "screen", "game", "controls"}, true}),
    [](const auto& info) { return "consumed_by_" + info.param.seen.back(); });

TEST_F(PipelineTest, InjectedControllerEventsCountForActionsFromTheNextFrame) {
    // No controller 100 was ever connected here; an injected event may name a device number of its
    // own choice.
    in.parse_input_event(InputEvent::joy_button(100, JOY_BUTTON_B, true).mark("pf_translated"));
    EXPECT_FALSE(in.is_action_pressed("boost")) << "injection takes effect at the next flush";
    frame();
    EXPECT_TRUE(in.is_action_pressed("boost"));
    EXPECT_TRUE(in.is_action_pressed("boost", 100));
    EXPECT_FALSE(in.is_action_pressed("boost", 0));
    EXPECT_TRUE(in.is_action_just_pressed("boost", 100));
    EXPECT_TRUE(in.is_joy_button_pressed(100, JOY_BUTTON_B));
    // No event arrives in this frame. The held press stays, while the one-frame flag goes.
    frame();
    EXPECT_TRUE(in.is_action_pressed("boost"));
    EXPECT_FALSE(in.is_action_just_pressed("boost")) << "just pressed lasts one frame";
    in.parse_input_event(InputEvent::joy_button(100, JOY_BUTTON_B, false));
    frame();
    EXPECT_FALSE(in.is_action_pressed("boost"));
    EXPECT_TRUE(in.is_action_just_released("boost", 100));
}

TEST_F(PipelineTest, CatcherCanSwapAnEventForAnInjectedOneWithinTheSameFlush) {
    // Raw button 1 becomes a marked A press, the way a controller layer remaps buttons.
    in.add_handler(owner, InputStage::Catcher, [this](const InputEvent& e) {
        // Marked events pass, so the press injected below is not translated again when it comes
        // through Catcher itself.
        if (e.type != InputEvent::Type::JoyButton || e.has_mark("pf_translated") || e.button != 1)
            return false;
        // Queued while the queue is being delivered. A single frame() must still bring it through,
        // which is why the checks follow without a second one.
        in.parse_input_event(InputEvent::joy_button(e.device, JOY_BUTTON_A, e.pressed).mark("pf_translated"));
        return true;
    });
    in.parse_input_event(InputEvent::joy_button(0, 1, true));
    frame();
    EXPECT_TRUE(in.is_joy_button_pressed(0, JOY_BUTTON_A));
    // The original event was consumed at Catcher, so the held state knows only its replacement.
    EXPECT_FALSE(in.is_joy_button_pressed(0, 1));
    EXPECT_FALSE(in.is_action_pressed("boost"));
}

TEST_F(PipelineTest, HandlerThatKeepsInjectingCannotHangTheFrame) {
    in.add_handler(owner, InputStage::Catcher, [this](const InputEvent& e) {
        // Each delivery queues a copy, so the queue cannot run dry on its own and the flush has to
        // stop after a bounded number of events.
        in.parse_input_event(e);
        return true;
    });
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, true));
    frame();
    // An event consumed is replaced by one new event, so exactly one is left waiting when the
    // frame gives up.
    EXPECT_EQ(in.queued_count(), 1);
}

TEST_F(PipelineTest, HandlersLeaveWithTheirOwnerAndPauseWithIt) {
    int calls = 0;
    Node* paused_owner = tree.root()->add<Node>("Pausable");
    paused_owner->process_mode = ProcessMode::Pausable;
    // The comma operator counts the call and then returns false, so the event is not consumed.
    in.add_handler(paused_owner, InputStage::Game, [&](const InputEvent&) { return ++calls, false; });
    tree.paused = true;
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, true));
    frame();
    EXPECT_EQ(calls, 0) << "a handler pauses with its node";
    tree.paused = false;
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, false));
    frame();
    // The count is 1, not 2: the event from the paused frame is not delivered later.
    EXPECT_EQ(calls, 1);
    // The node is only marked here; the following frame removes it and its handler with it.
    paused_owner->queue_free();
    frame();
    EXPECT_EQ(in.pipeline().handler_count(), 0);
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, true));
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(PipelineTest, HandlerMayFreeItsOwnerAndOthersDuringDelivery) {
    Node* a = tree.root()->add<Node>("A");
    Node* b = tree.root()->add<Node>("B");
    int b_calls = 0;
    // Registered at Late, behind Game, so it is still due for this very event when its owner is
    // destroyed.
    in.add_handler(b, InputStage::Late, [&](const InputEvent&) { return ++b_calls, false; });
    // This handler destroys the owner of a later handler and then its own while it is still
    // running. Delivery must cope with entries that vanish under it and must not call the one for
    // b.
    in.add_handler(a, InputStage::Game, [&](const InputEvent&) {
        tree.root()->remove_child(b);  // destroyed at once
        tree.root()->remove_child(a);
        return false;
    });
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, true));
    frame();
    EXPECT_EQ(b_calls, 0);
    EXPECT_EQ(in.pipeline().handler_count(), 0);
}

TEST_F(PipelineTest, NewestHandlerOfAStageGoesFirstUnlessPriorityDecides) {
    std::vector<int> order;
    in.add_handler(owner, InputStage::Overlay, [&](const InputEvent&) { return order.push_back(1), false; });
    in.add_handler(owner, InputStage::Overlay, [&](const InputEvent&) { return order.push_back(2), false; });
    // Registered last, it would run first by the newest-first rule, but its priority of -5 puts it
    // behind the two with the default.
    in.add_handler(
        owner, InputStage::Overlay, [&](const InputEvent&) { return order.push_back(3), false; }, -5);
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_A, true));
    frame();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(PipelineTest, FocusLossReleasesHeldKeys) {
    in.parse_input_event(InputEvent::key(SDL_SCANCODE_SPACE, true));
    frame();
    ASSERT_TRUE(in.is_key_pressed(SDL_SCANCODE_SPACE));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Once focus is gone the key's release goes to another window, so without a reaction to this
    // event Space would stay held for good.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.feed_sdl_event(e);
    frame();
    EXPECT_FALSE(in.is_key_pressed(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(in.is_action_pressed("boost"));
    EXPECT_TRUE(in.is_action_just_released("boost"));
}

TEST_F(PipelineTest, DisconnectDropsThatControllersHeldState) {
    in.parse_input_event(InputEvent::joy_button(1, JOY_BUTTON_B, true));
    in.parse_input_event(InputEvent::joy_axis(1, JOY_AXIS_LEFT_X, 0.8f));
    frame();
    std::vector<std::pair<int, bool>> changes;
    // Connected after the first frame, so the list can hold nothing but the change that follows.
    in.joy_connection_changed.connect([&](int d, bool c) { changes.push_back({d, c}); });
    in.parse_input_event(InputEvent::joy_connection(1, false));
    frame();
    // No release of button or axis is sent; the disconnect alone has to clear what controller 1
    // held.
    EXPECT_FALSE(in.is_action_pressed("boost"));
    EXPECT_EQ(in.get_joy_axis(1, JOY_AXIS_LEFT_X), 0.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, false}}));
}

}  // namespace
}  // namespace eng
