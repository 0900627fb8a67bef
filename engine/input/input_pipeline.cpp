/*
 * Passes each event through a list of handlers until one returns true. The list stays sorted by
 * ascending stage, then by descending priority, and run walks the part between two stages.
 * Handlers may change the list or start another run, so removed entries are only marked while
 * running_ is above zero and are erased when the outermost run ends.
 */
#include "engine/input/input_pipeline.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

int InputPipeline::add_handler(const Node* owner, InputStage stage, Handler fn, int priority) {
    // An empty function is not registered, and 0 tells the caller so.
    if (!fn) return 0;
    const int id = next_id_++;
    Entry e{id,    owner,    owner ? owner->lifetime() : std::weak_ptr<void>{},
            stage, priority, std::make_shared<Handler>(std::move(fn))};
    // With priorities 5, 3, 3 in a stage, a new 3 goes right after the 5.
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& o) {
        if (o.stage != stage) return o.stage > stage;
        return o.priority <= priority;  // before equals: newest first
    });
    entries_.insert(pos, std::move(e));
    return id;
}

void InputPipeline::remove_handler(int id) {
    for (Entry& e : entries_) {
        if (e.id == id) e.removed = true;
    }
    if (running_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

// Must hold before owner is dereferenced, since the raw pointer may outlive its node. Handlers
// without an owner live until removed.
bool InputPipeline::alive(const Entry& e) const {
    return !e.removed && (!e.owner || !e.life.expired());
}

int InputPipeline::handler_count() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [this](const Entry& e) { return alive(e); }));
}

bool InputPipeline::run(const InputEvent& event, InputStage first, InputStage last) {
    // A snapshot by id: handlers may add or remove handlers, or free their owners, while we go.
    std::vector<int> order;
    for (const Entry& e : entries_) {
        if (e.stage >= first && e.stage <= last && alive(e)) order.push_back(e.id);
    }
    ++running_;
    bool consumed = false;
    for (int id : order) {
        // Looked up afresh each time because an earlier handler may have shifted the entries.
        // Handlers added during the run are not in the snapshot.
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || !alive(*it)) continue;
        // Skips the handler for this event but keeps it registered.
        if (it->owner && (!it->owner->can_process() || it->owner->is_queued_for_deletion())) continue;
        std::shared_ptr<Handler> fn = it->fn;  // survives its own removal
        if ((*fn)(event)) {
            consumed = true;
            break;
        }
    }
    --running_;
    if (running_ == 0) {
        std::erase_if(entries_, [this](const Entry& e) { return !alive(e); });
    }
    return consumed;
}

}  // namespace eng
