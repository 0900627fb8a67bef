/*
 * Decides which world a node draws into and registers each off-screen view with the tree's main
 * world while its node is inside the tree.
 */
#include "engine/render/sub_viewport.h"

#include "engine/render/render_node.h"
#include "engine/scene/scene_tree.h"

namespace eng {

RenderWorld* render_world_for(Node* node) {
    // The search starts at the parent, so a SubViewport passed in is not matched against itself.
    for (Node* p = node ? node->parent() : nullptr; p; p = p->parent()) {
        if (auto* v = dynamic_cast<SubViewport*>(p)) return &v->own_world();
    }
    if (!node || !node->tree()) return nullptr;
    return &node->tree()->ext<RenderWorld>();
}

SubViewport::SubViewport(std::string name) : Node(std::move(name)) {
    item_.world = &world_;
}

SubViewport::~SubViewport() {
    // After _exit_tree the pointer is null and this does nothing; otherwise it keeps the world
    // from holding a dangling item_.
    if (parent_world_) parent_world_->viewports.remove(&item_);
}

void SubViewport::_enter_tree() {
    // Views are drawn by the tree's main world (nested views register there too, drawn before it).
    parent_world_ = tree() ? &tree()->ext<RenderWorld>() : nullptr;
    if (parent_world_) parent_world_->viewports.add(&item_);
}

void SubViewport::_exit_tree() {
    if (parent_world_) parent_world_->viewports.remove(&item_);
    parent_world_ = nullptr;
}

}  // namespace eng
