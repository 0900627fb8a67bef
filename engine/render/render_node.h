// The glue between scene nodes and render items: a node owns one item, registers it with the render world
// of its place in the tree while inside, and copies its global placement into it before each frame.
#pragma once

#include "engine/render/render_world.h"
#include "engine/scene/node3d.h"

namespace eng {

// The world a node draws into: the nearest SubViewport above it, else the tree's own.
RenderWorld* render_world_for(Node* node);

template <class Item>
struct NodeItem : Item {
    const Node3D* owner = nullptr;
    void sync() override {
        if (!owner) return;
        this->transform = owner->global_transform();
        this->visible = owner->is_visible_in_tree();
    }
};

template <class Item>
class RenderNode3D : public Node3D {
  public:
    explicit RenderNode3D(std::string name) : Node3D(std::move(name)) { item_.owner = this; }
    ~RenderNode3D() override { leave(); }
    Item& item() { return item_; }
    const Item& item() const { return item_; }
    uint32_t layers() const { return item_.layers; }
    void set_layers(uint32_t layers) { item_.layers = layers; }

  protected:
    void _enter_tree() override {
        world_ = render_world_for(this);
        if (world_) world_->list<Item>().add(&item_);
        item_.sync();
    }
    void _exit_tree() override { leave(); }
    RenderWorld* world() const { return world_; }

  private:
    void leave() {
        if (world_) world_->list<Item>().remove(&item_);
        world_ = nullptr;
    }
    NodeItem<Item> item_;
    RenderWorld* world_ = nullptr;
};

}  // namespace eng
