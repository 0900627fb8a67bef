// The fixed order in which handlers see each event. Stages run in enum order; an event consumed by a
// handler reaches no later handler. Within a stage, higher priority goes first, then the newest handler
// (the overlay opened last is on top). A handler is owned by a node: it is dropped once the node is freed
// and skipped while the node cannot process (so a handler pauses with its node); a null owner always runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/input_event.h"

namespace eng {

class Node;

enum class InputStage {
    Catcher,      // sees every event first
    Overlay,      // open overlays
    ScreenEarly,  // the current screen's early handlers
    Game,         // the game's own handler
    Controls,     // the interface controls
    Late,         // whatever nobody took
};

class InputPipeline {
  public:
    using Handler = std::function<bool(const InputEvent&)>;  // true: consumed

    int add_handler(const Node* owner, InputStage stage, Handler fn, int priority = 0);
    void remove_handler(int id);  // safe from inside a handler
    int handler_count() const;    // live ones

    // Runs the handlers of stages first..last (inclusive) in order; returns true when one consumed it.
    bool run(const InputEvent& event, InputStage first, InputStage last);

  private:
    struct Entry {
        int id;
        const Node* owner;
        std::weak_ptr<void> life;
        InputStage stage;
        int priority;
        std::shared_ptr<Handler> fn;
        bool removed = false;
    };
    bool alive(const Entry& e) const;

    std::vector<Entry> entries_;  // kept sorted: stage, priority desc, newest first
    int next_id_ = 1;
    int running_ = 0;
};

}  // namespace eng
