// Who drives a car: each kind of driver gives the car its command, the car takes exactly one command from
// its source each physics step and obeys it only while its controls are on and it is out of a pocket, a
// car without a source coasts, and a car whose source goes away mid-match lets go.
#include "game/match/car_input_source.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "fake_controls.h"
#include "game/match/ai_driver.h"
#include "game/match/car.h"
#include "game/match/human_car_input.h"
#include "match_fixture.h"

namespace pf {
void PrintTo(const CarCommand& c, std::ostream* os) {
    *os << "{steer " << c.steer << ", throttle " << c.throttle << ", boost " << c.boost << ", horn " << c.horn
        << "}";
}
}  // namespace pf

using pf::Car;
using pf::CarCommand;
using pf::test::FakeControls;

namespace {

// Plays its commands one per step, then repeats the last; counts how often it is asked.
struct ScriptedInput : pf::CarInputSource {
    std::vector<CarCommand> script;
    size_t asked = 0;
    explicit ScriptedInput(std::vector<CarCommand> s) : script(std::move(s)) {}
    CarCommand next_command(const Car&) override {
        const CarCommand c = script[std::min(asked, script.size() - 1)];
        ++asked;
        return c;
    }
};

// A human at made-up controls: the real reading of the car's device, with `humans` players at the screen.
struct RiggedHuman : pf::CarInputSource {
    FakeControls controls;
    int humans = 1;
    int touch_horn = 0;
    pf::HumanCarInput human{0};
    int horn_presses = 0;
    CarCommand next_command(const Car& car) override {
        const CarCommand c = human.read(controls, car.device, humans, touch_horn);
        horn_presses += c.horn;
        return c;
    }
};

struct Drivers : ::testing::Test {
    eng::HeadlessRunner run;
    void SetUp() override {
        auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
        top->add_shape(eng::Shape::box({22, 1, 13}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
    }
    // A car facing -z on the table, its controls on; `source` (if any) handed over before it enters.
    Car* car(bool human, std::unique_ptr<pf::CarInputSource> source = nullptr, int device = pf::DEVICE_ANY) {
        auto c = std::make_unique<Car>();
        c->setup("rally", human, 1);
        c->device = device;
        if (source) c->set_input_source(std::move(source));
        c->set_position({0, 0.2f, 0});
        Car* raw = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
        raw->controls_enabled = true;
        return raw;
    }
};

}  // namespace

TEST_F(Drivers, EachKindOfDriverGivesTheCarItsCommand) {
    using Hold = std::function<void(RiggedHuman&)>;
    struct Case {
        const char* name;
        int device;  // DEVICE_PUPPET: the computer drives
        int humans;
        Hold hold;  // what the human holds through every step
        CarCommand carried_out;
        int horn_presses;  // over the steps, with the horn (if any) held throughout
    };
    const int PC = pf::DEVICE_PUPPET;
    const Case cases[] = {
        {"keyboard of one of two players",
         pf::DEVICE_KEYBOARD,
         2,
         [](RiggedHuman& h) {
             h.controls.keys = {SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_H};
         },
         {1.0, 1.0, true, false},
         1},
        {"controller 1 beside a busy controller 0",
         1,
         2,
         [](RiggedHuman& h) {
             h.controls.axes[{1, eng::JOY_AXIS_LEFT_X}] = -0.5;
             h.controls.buttons[{1, eng::JOY_BUTTON_A}] = true;
             h.controls.buttons[{1, eng::JOY_BUTTON_B}] = true;
             h.controls.buttons[{1, eng::JOY_BUTTON_Y}] = true;
             h.controls.axes[{0, eng::JOY_AXIS_LEFT_X}] = 1.0;
             h.controls.buttons[{0, eng::JOY_BUTTON_X}] = true;
             h.controls.buttons[{0, eng::JOY_BUTTON_LEFT_SHOULDER}] = true;
         },
         {-0.5, 1.0, true, false},
         1},
        {"touch of one of two players, its horn pressed once",
         pf::DEVICE_TOUCH,
         2,
         [](RiggedHuman& h) {
             h.controls.t_steer = 0.3;
             h.controls.t_throttle = -1.0;
             h.controls.t_boost = true;
             h.touch_horn = 1;
         },
         {0.3, -1.0, true, false},
         1},
        {"keyboard player while the other player presses the touch horn",
         pf::DEVICE_KEYBOARD,
         2,
         [](RiggedHuman& h) { h.touch_horn = 1; },
         {},
         0},
        {"a single player drives with any control",
         0,
         1,
         [](RiggedHuman& h) {
             h.controls.actions = {{"accelerate", 1.0}, {"steer_right", 0.5}, {"horn", 1.0}};
             h.controls.t_steer = -0.8;
         },
         {-0.8, 1.0, false, false},
         1},
        {"computer driving for a goal straight ahead, boosting", PC, 0, nullptr, {0.0, 1.0, true, false}, 0},
    };
    for (const Case& k : cases) {
        Car* c = nullptr;
        RiggedHuman* human = nullptr;
        if (k.device == PC) {
            c = car(false);
            c->set_meta("mode_goal", eng::Vec3(0, 0, -6));
            c->set_meta("mode_boost", true);
            c->add<pf::AiDriver>(c, 1, 1.0, 7);
        } else {
            auto rig = std::make_unique<RiggedHuman>();
            human = rig.get();
            human->humans = k.humans;
            k.hold(*human);
            c = car(true, std::move(rig), k.device);
        }
        run.step(3);  // the computer decides after its car has moved, so its car obeys one step later
        const CarCommand got = c->current_command();
        EXPECT_NEAR(got.steer, k.carried_out.steer, 1e-3) << k.name;
        EXPECT_EQ(got.throttle, k.carried_out.throttle) << k.name;
        EXPECT_EQ(got.boost, k.carried_out.boost) << k.name;
        if (human) {
            EXPECT_EQ(human->horn_presses, k.horn_presses) << k.name;
        }
        EXPECT_EQ(c->emote() != nullptr, k.horn_presses > 0) << k.name << ": honked";
        c->queue_free();
        run.step(1);
    }
}

TEST_F(Drivers, ASourceIsAskedOncePerStepAndEachCommandIsCarriedOutInItsStep) {
    const std::vector<CarCommand> script = {{0.0, 1.0, false, false},
                                            {-1.0, 1.0, false, false},
                                            {1.0, -0.5, true, false},
                                            {0.25, 0.0, false, false}};
    auto owned = std::make_unique<ScriptedInput>(script);
    ScriptedInput* src = owned.get();
    Car* c = car(false, std::move(owned));
    EXPECT_EQ(c->input_source(), src);
    for (size_t i = 0; i < script.size(); ++i) {
        run.step(1);
        EXPECT_EQ(src->asked, i + 1);
        EXPECT_EQ(c->current_command(), script[i]) << "step " << i;
    }
}

TEST_F(Drivers, WithControlsOffOrInAPocketTheSourceIsStillAskedButNotObeyed) {
    auto owned = std::make_unique<ScriptedInput>(std::vector<CarCommand>{{1.0, 1.0, true, false}});
    ScriptedInput* src = owned.get();
    Car* c = car(false, std::move(owned));
    c->controls_enabled = false;
    run.step(3);
    EXPECT_EQ(src->asked, 3u) << "a source that counts presses sees every step";
    EXPECT_EQ(c->current_command(), CarCommand{}) << "controls off: neutral";

    c->controls_enabled = true;
    run.step(1);
    EXPECT_EQ(c->current_command(), (CarCommand{1.0, 1.0, true, false}));
    src->script = {{-1.0, -1.0, false, false}};
    c->fall_into_pocket(c->global_position());
    run.step(3);
    EXPECT_EQ(src->asked, 7u);
    EXPECT_EQ(c->current_command(), (CarCommand{1.0, 1.0, true, false}))
        << "in a pocket the last command stays";
}

// As after a goal: the controls go off and come back. The computer car moves off with a fresh decision,
// not with the one from before the stop.
TEST_F(Drivers, AComputerCarWhoseControlsComeBackStartsFromStanding) {
    Car* c = car(false);
    c->set_meta("mode_goal", eng::Vec3(0, 0, -6));
    c->add<pf::AiDriver>(c, 1, 1.0, 7);
    run.step(3);
    ASSERT_EQ(c->current_command().throttle, 1.0);
    c->controls_enabled = false;
    run.step(2);
    EXPECT_EQ(c->current_command(), CarCommand{});
    c->controls_enabled = true;
    run.step(1);
    EXPECT_EQ(c->current_command(), CarCommand{}) << "its first step back";
    run.step(1);
    EXPECT_EQ(c->current_command().throttle, 1.0);
}

TEST_F(Drivers, ACarWithNoSourceCoasts) {
    Car* c = car(false);
    EXPECT_EQ(c->input_source(), nullptr);
    run.step_seconds(0.3);
    c->set_linear_velocity({0, 0, -4});
    run.step_seconds(0.5);
    EXPECT_EQ(c->current_command(), CarCommand{});
    const double ahead = -c->linear_velocity().z;
    EXPECT_GT(ahead, 0.5) << "still rolling";
    EXPECT_LT(ahead, 4.0) << "with nothing pushing it on";
}

TEST_F(Drivers, TheSourceFollowsWhoDrives) {
    Car* human = car(true);
    EXPECT_NE(dynamic_cast<pf::HumanCarInput*>(human->input_source()), nullptr) << "its device";

    // A source handed over before the car arrives (as a car driven from another machine gets) is kept.
    auto owned = std::make_unique<ScriptedInput>(std::vector<CarCommand>{{}});
    pf::CarInputSource* given = owned.get();
    Car* remote = car(true, std::move(owned));
    EXPECT_EQ(remote->input_source(), given);

    // The computer taking over a human's car replaces the human's source.
    auto* ai = human->add<pf::AiDriver>(human, 1, 1.0, 3);
    EXPECT_EQ(human->input_source(), ai);
}

TEST(CarInputSourcesInAMatch, ACarWhoseDriverGoesAwayMidMatchLetsGoWhileTheOthersDriveOn) {
    pf::test::MatchWorld w;
    w.start();
    pf::Arena* a = w.arena();
    std::vector<Car*> computers;
    for (Car* c : a->cars)
        if (!c->is_player) computers.push_back(c);
    ASSERT_GE(computers.size(), 2u);
    Car* left = computers[0];
    for (int i = 0; i < 60 * 10 && !left->controls_enabled; ++i) w.run.step(1);
    ASSERT_TRUE(left->controls_enabled) << "the countdown ends";
    w.run.step_seconds(0.5);
    ASSERT_NE(left->current_command(), CarCommand{}) << "its driver drives it";

    left->find_child_of_type<pf::AiDriver>(false)->queue_free();
    w.run.step(2);
    EXPECT_EQ(left->input_source(), nullptr);
    EXPECT_EQ(left->current_command(), CarCommand{});
    w.run.step_seconds(1.0);
    EXPECT_EQ(left->current_command(), CarCommand{}) << "nothing drives it again";
    EXPECT_EQ(w.run.tree.current_screen_name(), pf::Arena::SCREEN);
    for (size_t i = 1; i < computers.size(); ++i) {
        if (computers[i]->alive) {
            EXPECT_NE(computers[i]->current_command(), CarCommand{}) << computers[i]->car_id;
        }
    }
}
