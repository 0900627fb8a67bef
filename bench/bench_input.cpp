// Links pf_game. How many input events per second the pipeline delivers with a realistic set of
// handlers (one per stage) and actions (about twenty, each with keys, buttons and an axis).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"

namespace {

void BM_InputFlush(benchmark::State& state) {
    eng::SceneTree tree;
    eng::InputServer& in = eng::InputServer::of(tree);
    for (int a = 0; a < 20; ++a) {
        std::string name = "action_" + std::to_string(a);
        in.map().add_action(name, 0.25f);
        // SDL numbers the letter scancodes in sequence, so the 20 actions take A to T, the same
        // range the key events below draw from.
        in.map().action_add_event(name, eng::ActionInput::physical_key(SDL_SCANCODE_A + a));
        in.map().action_add_event(name, eng::ActionInput::joy_button(a % eng::JOY_BUTTON_COUNT));
        in.map().action_add_event(name, eng::ActionInput::joy_axis(a % eng::JOY_AXIS_COUNT, a % 2 ? 1 : -1));
    }
    eng::Node* owner = tree.root()->add<eng::Node>("Owner");
    // Runs up to and including Late, so a stage added after it would get no handler here.
    for (int s = 0; s <= int(eng::InputStage::Late); ++s) {
        // The axis events sent below use axes 0 to 5, so the handler returns false for them.
        in.add_handler(owner, eng::InputStage(s), [](const eng::InputEvent& e) { return e.axis == 99; });
    }
    const int per_frame = 256;
    int64_t events = 0;
    for (auto _ : state) {
        for (int i = 0; i < per_frame; ++i) {
            // Of the 256 events 86 are keys, 85 buttons and 85 axis moves.
            switch (i % 3) {
                case 0:
                    in.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_A + i % 20, (i / 3) % 2 == 0));
                    break;
                case 1:
                    in.parse_input_event(eng::InputEvent::joy_button(i % 4, i % 21, (i / 3) % 2 == 0));
                    break;
                default:
                    // Values run from -0.5 to about 0.36, on both sides of zero: i = 8 gives 1/7 -
                    // 0.5, about -0.36.
                    in.parse_input_event(eng::InputEvent::joy_axis(i % 4, i % 6, float(i % 7) / 7.0f - 0.5f));
            }
        }
        // Flushed once per batch inside the timed loop, so the rate covers both handing the events
        // in and delivering them.
        in.flush();
        events += per_frame;
    }
    state.counters["events_per_second"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InputFlush)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
