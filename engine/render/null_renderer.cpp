/*
 * Keeps texture sizes in a map and counts draws without drawing. begin_frame zeroes the running
 * count, render_world and draw_canvas add to it, and end_frame publishes it, so the reported
 * figure stays that of the last finished frame while a new one is counted.
 */
#include "engine/render/null_renderer.h"

#include "engine/render/render_world.h"

namespace eng {

TextureId NullRenderer::create_texture(const TexturePixels& pixels, const TextureOptions&) {
    if (!pixels.valid()) return 0;
    // Ids start at 1, which leaves 0 free to mean failure.
    TextureId id = next_++;
    textures_[id] = {pixels.width, pixels.height};
    return id;
}

void NullRenderer::update_texture(TextureId id, int x, int y, const TexturePixels& px) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !px.valid()) return;
    if (x < 0 || y < 0 || x + px.width > it->second.width || y + px.height > it->second.height) return;
    ++updates_;
}

void NullRenderer::destroy_texture(TextureId id) {
    textures_.erase(id);
}

FrameSize NullRenderer::texture_size(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? FrameSize{} : it->second;
}

void NullRenderer::begin_frame(FrameSize) {
    draws_ = 0;
}

void NullRenderer::render_world(RenderWorld& world) {
    // Syncing comes first because the visibility tested below is copied from the owners.
    world.sync_all();
    CameraItem* cam = world.current_camera();
    if (!cam) return;
    // One draw per surface: a visible mesh with three surfaces adds 3.
    for (auto* m : world.meshes.items)
        if (m->visible && m->mesh && (m->layers & cam->cull_mask))
            draws_ += static_cast<int>(m->mesh->surfaces().size());
}

void NullRenderer::draw_canvas(const std::vector<CanvasBatch>& batches) {
    for (const auto& b : batches)
        if (!b.indices.empty()) ++draws_;
}

void NullRenderer::end_frame() {
    last_draws_ = draws_;
}

}  // namespace eng
