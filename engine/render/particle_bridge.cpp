/*
 * Mirrors emitters into render worlds as particle items. attach finds emitters through the tree's
 * signal and one walk, and add gives each an Item and registers it with the world it belongs to.
 * From then on the world's sync_all calls Item::sync, which copies the live particles, until
 * tree_exiting or the destructor takes the item out.
 */
#include "engine/render/particle_bridge.h"

#include <functional>

#include "engine/render/render_node.h"
#include "engine/scene/scene_tree.h"

namespace eng {

namespace {

void visit(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (int i = 0; i < n->child_count(); ++i) visit(n->child(i), fn);
}

}  // namespace

ParticleBridge::~ParticleBridge() {
    // Worlds hold raw pointers to the items, so they are unlisted before items_ frees them.
    for (auto& [e, entry] : items_) entry.second->particles.remove(entry.first.get());
}

MaterialRef ParticleBridge::default_material() {
    static MaterialRef m = [] {
        auto mat = std::make_shared<Material>();
        mat->shading = ShadingMode::Unshaded;
        mat->transparency = Transparency::AlphaBlend;
        mat->cull = CullMode::Disabled;
        return mat;
    }();
    return m;
}

void ParticleBridge::attach(SceneTree& tree) {
    if (tree_ == &tree) return;
    tree_ = &tree;
    // The world must outlive this bridge: extensions die in reverse order of creation.
    tree.ext<RenderWorld>();
    // The token expires with the bridge, so handlers that are still connected return before
    // touching this.
    std::weak_ptr<int> alive = alive_;
    tree.node_added.connect([this, alive](Node* n) {
        if (alive.expired()) return;
        if (auto* e = dynamic_cast<ParticleEmitter3D*>(n)) add(e);
    });
    // Emitters that entered before the connection are picked up here; add ignores one it already
    // has.
    visit(tree.root(), [this](Node* n) {
        if (auto* e = dynamic_cast<ParticleEmitter3D*>(n)) add(e);
    });
}

void ParticleBridge::add(ParticleEmitter3D* emitter) {
    if (items_.count(emitter)) return;
    RenderWorld* world = render_world_for(emitter);
    if (!world) return;
    auto item = std::make_unique<Item>();
    item->emitter = emitter;
    item->material = default_material();
    world->particles.add(item.get());
    items_[emitter] = {std::move(item), world};
    std::weak_ptr<int> alive = alive_;
    // The material goes with the item, so an emitter that enters the tree again starts from the
    // default one.
    emitter->tree_exiting.connect(emitter, [this, alive, emitter] {
        if (!alive.expired()) remove(emitter);
    });
}

void ParticleBridge::remove(const ParticleEmitter3D* emitter) {
    auto it = items_.find(emitter);
    if (it == items_.end()) return;
    it->second.second->particles.remove(it->second.first.get());
    items_.erase(it);
}

void ParticleBridge::set_material(const ParticleEmitter3D* emitter, MaterialRef material) {
    auto it = items_.find(emitter);
    if (it != items_.end()) it->second.first->material = material ? std::move(material) : default_material();
}

void ParticleBridge::Item::sync() {
    transform = emitter->global_transform();
    visible = emitter->is_visible_in_tree();
    layers = emitter->layers;
    cast_shadows = emitter->cast_shadows;
    local_coords = emitter->params().local_coords;
    // The mesh is rebuilt when the emitter points at different data, not on every frame. An
    // emitter that never had a mesh matches the null source, so the second branch supplies its
    // quad.
    if (emitter->mesh.get() != source) {
        source = emitter->mesh.get();
        mesh = source ? make_mesh(*source) : make_quad_mesh(Vec2(0.1f));
    } else if (!mesh) {
        mesh = make_quad_mesh(Vec2(0.1f));
    }
    const auto& live = emitter->particles();
    particles.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        particles[i].transform = live[i].to_mat4();
        particles[i].color = live[i].color;
    }
}

}  // namespace eng
