#include "engine/scene/signal.h"

#include <algorithm>

namespace eng::detail {

void SignalCore::disconnect(uint64_t id) {
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->alive = false;
            // During emission the snapshot holds the slot; erasing here is safe because the emitter
            // iterates its own copy.
            slots.erase(it);
            return;
        }
    }
}

void SignalCore::disconnect_all() {
    for (auto& s : slots) s->alive = false;
    slots.clear();
}

int SignalCore::live_count() const {
    return int(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s->callable(); }));
}

void SignalCore::prune() {
    needs_prune = false;
    std::erase_if(slots, [](const auto& s) { return !s->callable(); });
}

}  // namespace eng::detail

namespace eng {

void Connection::disconnect() {
    if (auto core = core_.lock()) core->disconnect(id_);
    core_.reset();
}

bool Connection::connected() const {
    auto core = core_.lock();
    if (!core) return false;
    for (const auto& s : core->slots)
        if (s->id == id_) return s->callable();
    return false;
}

}  // namespace eng
