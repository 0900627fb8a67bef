/*
 * Picks the active camera and environment by scanning the lists in registration order, and
 * refreshes items from their owners.
 */
#include "engine/render/render_world.h"

namespace eng {

CameraItem* RenderWorld::current_camera() const {
    for (auto* c : cameras.items)
        if (c->current) return c;
    return cameras.items.empty() ? nullptr : cameras.items.front();
}

void RenderWorld::make_current(CameraItem* camera) {
    // Null, or a camera not listed here, clears every mark, and current_camera then falls back to
    // the first one.
    for (auto* c : cameras.items) c->current = (c == camera);
}

const Environment& RenderWorld::environment() const {
    for (auto* e : environments.items)
        if (e->visible) return e->environment;
    return default_environment_;
}

void RenderWorld::sync_all() {
    auto run = [](auto& list) {
        for (auto* item : list.items) item->sync();
    };
    run(meshes);
    run(directional_lights);
    run(omni_lights);
    run(cameras);
    run(environments);
    run(decals);
    run(particles);
    run(labels);
}

}  // namespace eng
